#include "common/components/ComponentSound.h"

#include "engine/audio/AudioComponent.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Node.h"

std::unique_ptr<ComponentSound> ComponentSound::find(eng::Node* owner) {
    if (!owner) return nullptr;
    eng::Node* node = owner->findChildByNameRecursive("Audio");
    if (!node) return nullptr;
    auto* audio = dynamic_cast<eng::AudioComponent*>(node->getComponent(eng::AudioComponent::kName));
    if (!audio) return nullptr;
    return std::make_unique<ComponentSound>(audio);
}

ComponentSound::ComponentSound(eng::AudioComponent* audio) : _audio(audio) {}
ComponentSound::~ComponentSound() = default;

bool ComponentSound::isLoop() const {
    return _audio->isLoop();
}

int ComponentSound::play() {
    return _audio->play();
}

// The audio component acts on the effect it started last; an older id goes to the engine.
void ComponentSound::stop(int id) {
    if (id == eng::AudioEngine::INVALID_ID) return;
    if (id == _audio->getEffectId())
        _audio->stop();
    else
        eng::AudioEngine::getInstance()->stopEffect(id);
}

void ComponentSound::pause(int id) {
    if (id != eng::AudioEngine::INVALID_ID) eng::AudioEngine::getInstance()->pauseEffect(id);
}

void ComponentSound::resume(int id) {
    if (id != eng::AudioEngine::INVALID_ID) eng::AudioEngine::getInstance()->resumeEffect(id);
}

void ComponentSound::setFile(const std::string& path) {
    _audio->setFile(path);
}
