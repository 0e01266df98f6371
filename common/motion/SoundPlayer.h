// Sound effects and the background music for every screen, with fixed volumes.
// The name of the current music survives scene changes, so asking again for the
// music that is playing does not restart it.
#pragma once

#include <string>

class SoundPlayer {
public:
    static SoundPlayer* getInstance();

    void playEffect(const std::string& file);
    // The engine's effect id, to stop the loop later.
    int playEffectLoop(const std::string& file);
    void stopEffectLoop(int id);
    void playBackGroundMusic(const std::string& file);

    const std::string& getCurrentMusic() const { return _music; }
    float getEffectVolume() const { return _effectVolume; }
    float getMusicVolume() const { return _musicVolume; }
    // Forgets the current music (the audio engine was restarted: tests).
    void forgetMusic() { _music.clear(); }

private:
    SoundPlayer() = default;
    std::string _music;
    float _effectVolume = 1.0f;
    float _musicVolume = 0.8f;
};
