/*
 * Passes sounds to the audio engine, setting the volume before each start, and remembers the
 * music's name to avoid needless restarts.
 */
#include "common/motion/SoundPlayer.h"

#include "engine/audio/AudioEngine.h"

SoundPlayer* SoundPlayer::getInstance() {
    static SoundPlayer* instance = new SoundPlayer(); // lives until the process ends
    return instance;
}

void SoundPlayer::playEffect(const std::string& file) {
    eng::AudioEngine* audio = eng::AudioEngine::getInstance();
    audio->setEffectsVolume(_effectVolume);
    audio->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

int SoundPlayer::playEffectLoop(const std::string& file) {
    eng::AudioEngine* audio = eng::AudioEngine::getInstance();
    audio->setEffectsVolume(_effectVolume);
    // Keep the id: stopEffectLoop needs it to end the loop.
    return audio->playEffect(file, true, 1.0f, 0.0f, 1.0f);
}

void SoundPlayer::stopEffectLoop(int id) {
    eng::AudioEngine::getInstance()->stopEffect(id);
}

void SoundPlayer::playBackGroundMusic(const std::string& file) {
    // Compares with the last name requested, not with what the engine is playing; after
    // forgetMusic the same file starts anew.
    if (file == _music) return;
    _music = file;
    eng::AudioEngine* audio = eng::AudioEngine::getInstance();
    audio->stopBackgroundMusic();
    audio->setBackgroundMusicVolume(_musicVolume);
    audio->playBackgroundMusic(file, true);
}
