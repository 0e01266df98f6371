/*
 * Turns a stored file, loop flag and volume into engine effects and tracks the latest one by id.
 * play() sets _effectId and _effectLoops together, and pause(), resume() and stop() act on that
 * id. Removal and destruction consult _effectLoops, so a loop ends with its component.
 */
#include "engine/audio/AudioComponent.h"

#include "engine/audio/AudioEngine.h"

#include <algorithm>

namespace eng {

AudioComponent::AudioComponent() : _effectId(AudioEngine::INVALID_ID) {
    _name = kName;
}

AudioComponent::~AudioComponent() {
    // hasInstance() is asked first because getInstance() would create an engine, and open a
    // backend, just to stop a sound.
    if (_effectLoops && AudioEngine::hasInstance()) AudioEngine::getInstance()->stopEffect(_effectId);
}

AudioComponent* AudioComponent::create() {
    auto* c = new AudioComponent();
    c->autorelease();
    return c;
}

AudioComponent* AudioComponent::create(const std::string& file, bool loop, float volume) {
    AudioComponent* c = create();
    c->setFile(file);
    c->setLoop(loop);
    c->setVolume(volume);
    return c;
}

void AudioComponent::setVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
}

int AudioComponent::play() {
    AudioEngine* audio = AudioEngine::getInstance();
    // Tests how the earlier effect was started, not _loop, which setLoop() may have changed since.
    if (_effectLoops) stop();
    _effectId = audio->playEffect(_file, _loop, 1.0f, 0.0f, _volume);
    _effectLoops = _loop && _effectId != AudioEngine::INVALID_ID;
    return _effectId;
}

void AudioComponent::stop() {
    if (_effectId == AudioEngine::INVALID_ID) return;
    AudioEngine::getInstance()->stopEffect(_effectId);
    _effectId = AudioEngine::INVALID_ID;
    _effectLoops = false;
}

void AudioComponent::pause() {
    if (_effectId != AudioEngine::INVALID_ID) AudioEngine::getInstance()->pauseEffect(_effectId);
}

void AudioComponent::resume() {
    if (_effectId != AudioEngine::INVALID_ID) AudioEngine::getInstance()->resumeEffect(_effectId);
}

void AudioComponent::onRemove() {
    if (_effectLoops) stop();
}

AudioComponent* AudioComponent::clone() const {
    // The running effect's id is not carried over, so the clone starts with nothing to stop.
    AudioComponent* c = create(_file, _loop, _volume);
    c->setName(getName());
    return c;
}

} // namespace eng
