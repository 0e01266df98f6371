// The silent backend: plays nothing and records the calls with their arguments,
// so tests (and machines without a sound device) see exactly what the game
// asked for. An effect ends after its sound's length in game time, as a played
// one does (a loop plays until stopped; a file of unknown length ends at once),
// and only the latest kMaxCalls calls are kept, so long runs stay small.
#pragma once

#include "engine/audio/AudioBackend.h"

#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace eng {

class RecordingAudioBackend : public AudioBackend {
public:
    enum class Op {
        PreloadEffect,
        UnloadEffect,
        PlayEffect,
        PauseEffect,
        ResumeEffect,
        StopEffect,
        SetEffectVolume,
        PreloadMusic,
        PlayMusic,
        StopMusic,
        PauseMusic,
        ResumeMusic,
        SetMusicVolume,
    };
    struct Call {
        Op op{};
        int id = -1;      // effects only
        std::string path; // preload, unload and play
        bool loop = false;
        float pitch = 1, pan = 0, volume = 1;
    };
    enum class State { Playing, Paused };
    static constexpr std::size_t kMaxCalls = 4096;

    RecordingAudioBackend();
    const char* name() const override { return "silent"; }

    bool preloadEffect(const std::string& fullPath) override;
    void unloadEffect(const std::string& fullPath) override;
    bool playEffect(int id, const std::string& fullPath, bool loop, float pitch, float pan,
                    float volume) override;
    void pauseEffect(int id) override;
    void resumeEffect(int id) override;
    void stopEffect(int id) override;
    void setEffectVolume(int id, float volume) override;
    bool isEffectActive(int id) const override;

    bool preloadMusic(const std::string& fullPath) override;
    bool playMusic(const std::string& fullPath, bool loop, float volume) override;
    void stopMusic(bool releaseData) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;
    bool isMusicPlaying() const override { return !_music.empty() && !_musicPaused; }

    // ---- what tests look at ---------------------------------------------
    // The latest calls, oldest first (at most kMaxCalls).
    const std::deque<Call>& calls() const { return _calls; }
    void clearCalls() { _calls.clear(); }
    // The calls of one kind, in order.
    std::vector<Call> callsOf(Op op) const;
    // Ends an effect as if its sound had reached its end.
    void finishEffect(int id) { _effects.erase(id); }
    // State of an active effect; absent ids are not active.
    bool effectState(int id, State& state) const;
    std::size_t activeEffectCount() const;
    // Where game time is read (seconds); by default the director's clock.
    void setClock(std::function<double()> now) { _now = std::move(now); }
    const std::string& currentMusic() const { return _music; }
    bool isMusicPaused() const { return _musicPaused; }
    float musicVolume() const { return _musicVolume; }
    const std::set<std::string>& preloadedEffects() const { return _preloaded; }

private:
    struct Effect {
        State state = State::Playing;
        bool loop = false;
        double left = 0;  // seconds of sound still to play
        double since = 0; // game time it last started playing
    };
    void record(Call call);
    bool hasEnded(const Effect& e) const;
    // Forgets effects that reached their end.
    void pruneEnded();

    std::deque<Call> _calls;
    std::map<int, Effect> _effects;
    std::function<double()> _now;
    std::set<std::string> _preloaded;
    std::string _music;
    bool _musicPaused = false;
    float _musicVolume = 1;
};

} // namespace eng
