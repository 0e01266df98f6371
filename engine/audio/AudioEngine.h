// Sound effects with ids and one background music, over a backend chosen at
// first use: the SDL2_mixer device, or the silent recording backend when no
// device opens, when SDL_AUDIODRIVER=dummy or MELLOWMUG_AUDIO=silent, or when
// useSilentBackend() was called. A process-wide instance (like the director):
// sounds outlive scenes, and the music keeps playing across scene changes.
// Volumes and mute are kept here; the backend only hears final volumes.
#pragma once

#include "engine/audio/AudioBackend.h"

#include <map>
#include <memory>
#include <set>
#include <string>

namespace eng {

class RecordingAudioBackend;

class AudioEngine {
public:
    static constexpr int INVALID_ID = -1;

    static AudioEngine* getInstance();
    static bool hasInstance();
    // Stops every sound and closes the device; the next getInstance() opens it again.
    static void destroyInstance();
    // Makes every later instance silent and switches a live one over now.
    // useSilentBackend(false) lets the next instance try the device again.
    static void useSilentBackend(bool silent = true);
    // Replaces the backend (tests of other backends); stops every sound first.
    void setBackend(std::unique_ptr<AudioBackend> backend);

    const char* getBackendName() const { return _backend->name(); }
    // The recording backend when it is the one in use, else nullptr.
    RecordingAudioBackend* getRecorder() const;

    // ---- effects --------------------------------------------------------
    // Plays a resource found through FileUtils' search paths (or an absolute path).
    // Returns the effect's id, or INVALID_ID when the file is missing, cannot be played or would
    // decode to more than kMaxEffectBytes (SoundFile.h); a missing or too long file is logged
    // once per path, and a missing one is kept in getMissingFiles().
    int playEffect(const std::string& path, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                   float gain = 1.0f);
    void pauseEffect(int id);
    void resumeEffect(int id);
    void stopEffect(int id);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    // Playing or paused, and not yet ended.
    bool isEffectActive(int id);
    // The looped effects playing or paused now, with the files they play.
    std::map<int, std::string> activeLoops() const;
    bool isEffectPaused(int id) const;
    // 0..1, applied to playing effects at once and to every later one.
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return _effectsVolume; }
    void preloadEffect(const std::string& path);
    void unloadEffect(const std::string& path);

    // ---- background music -----------------------------------------------
    void preloadBackgroundMusic(const std::string& path);
    void playBackgroundMusic(const std::string& path, bool loop = true);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    // Playing and not paused.
    bool isBackgroundMusicPlaying() const;
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return _musicVolume; }

    // ---- mute -----------------------------------------------------------
    // Every volume handed to the backend becomes 0; calls still go through (and are recorded).
    void setMute(bool mute);
    bool isMute() const { return _mute; }

    const std::set<std::string>& getMissingFiles() const { return _missing; }

private:
    struct Effect {
        std::string path;
        float gain = 1;
        bool paused = false;
        bool loop = false;
    };

    AudioEngine();
    ~AudioEngine();
    // The full path of a resource, or "" after logging a missing one.
    std::string resolve(const std::string& path);
    // The full path of an effect that may be decoded, or "" after logging why not (once per file).
    std::string resolveEffect(const std::string& path);
    float effectVolume(const Effect& e) const { return _mute ? 0.0f : _effectsVolume * e.gain; }
    float musicVolume() const { return _mute ? 0.0f : _musicVolume; }
    // Forgets effects the backend reports as ended.
    void pruneEnded();
    void applyVolumes();

    std::unique_ptr<AudioBackend> _backend;
    std::map<int, Effect> _effects;
    std::set<std::string> _missing;
    std::set<std::string> _tooLong;
    int _nextId = 1;
    float _effectsVolume = 1;
    float _musicVolume = 1;
    bool _mute = false;
};

} // namespace eng
