// The silent backend: plays nothing and records every call with its arguments,
// so tests (and machines without a sound device) see exactly what the game
// asked for. Effects stay active until stopped or until finishEffect() ends
// them, since a silent device cannot know how long a sound lasts.
#pragma once

#include "engine/audio/AudioBackend.h"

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

    const char* name() const override { return "silent"; }

    bool preloadEffect(const std::string& fullPath) override;
    void unloadEffect(const std::string& fullPath) override;
    bool playEffect(int id, const std::string& fullPath, bool loop, float pitch, float pan,
                    float volume) override;
    void pauseEffect(int id) override;
    void resumeEffect(int id) override;
    void stopEffect(int id) override;
    void setEffectVolume(int id, float volume) override;
    bool isEffectActive(int id) const override { return _effects.count(id) != 0; }

    bool preloadMusic(const std::string& fullPath) override;
    bool playMusic(const std::string& fullPath, bool loop, float volume) override;
    void stopMusic(bool releaseData) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;
    bool isMusicPlaying() const override { return !_music.empty() && !_musicPaused; }

    // ---- what tests look at ---------------------------------------------
    const std::vector<Call>& calls() const { return _calls; }
    void clearCalls() { _calls.clear(); }
    // The calls of one kind, in order.
    std::vector<Call> callsOf(Op op) const;
    // Ends an effect as if its sound had reached its end.
    void finishEffect(int id) { _effects.erase(id); }
    // State of an active effect; absent ids are not active.
    bool effectState(int id, State& state) const;
    std::size_t activeEffectCount() const { return _effects.size(); }
    const std::string& currentMusic() const { return _music; }
    bool isMusicPaused() const { return _musicPaused; }
    float musicVolume() const { return _musicVolume; }
    const std::set<std::string>& preloadedEffects() const { return _preloaded; }

private:
    void record(Call call) { _calls.push_back(std::move(call)); }

    std::vector<Call> _calls;
    std::map<int, State> _effects;
    std::set<std::string> _preloaded;
    std::string _music;
    bool _musicPaused = false;
    float _musicVolume = 1;
};

} // namespace eng
