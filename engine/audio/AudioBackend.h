// What the audio engine asks of a sound device. The engine owns ids, volumes
// and the mute switch and hands a backend only resolved paths and the final
// volume of each sound; a backend plays, or records, exactly what it is told.
#pragma once

#include <string>

namespace eng {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;

    // Effects. `id` is chosen by the engine and never reused. `volume` is in 0..1,
    // `pan` in -1 (left) .. 1 (right), `pitch` 1 for the recorded speed.
    virtual bool preloadEffect(const std::string& fullPath) = 0;
    virtual void unloadEffect(const std::string& fullPath) = 0;
    virtual bool playEffect(int id, const std::string& fullPath, bool loop, float pitch, float pan,
                            float volume) = 0;
    virtual void pauseEffect(int id) = 0;
    virtual void resumeEffect(int id) = 0;
    virtual void stopEffect(int id) = 0;
    virtual void setEffectVolume(int id, float volume) = 0;
    // False once the effect has ended by itself or was stopped.
    virtual bool isEffectActive(int id) const = 0;

    // Background music: one stream at a time.
    virtual bool preloadMusic(const std::string& fullPath) = 0;
    virtual bool playMusic(const std::string& fullPath, bool loop, float volume) = 0;
    virtual void stopMusic(bool releaseData) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void setMusicVolume(float volume) = 0;
    // Playing and not paused.
    virtual bool isMusicPlaying() const = 0;
};

} // namespace eng
