/*
 * Plays, pauses and stops the sound held by the audio component of a node named "Audio" somewhere
 * below an owner. find() looks that component up and wraps it, and the other methods pass straight
 * through to it. Which half is built depends on whether the engine has the component's header:
 * without it find() returns null and the methods do nothing.
 */
#include "common/ComponentSound.h"

#include "engine/scene/Node.h"

#if __has_include("engine/audio/AudioComponent.h")
#include "engine/audio/AudioComponent.h"
#define MM_HAVE_AUDIO_COMPONENT 1
#else
// Until the engine has audio components no node can carry one, so every
// component is silent, as it is for a scene without an "Audio" node.
namespace eng {
class AudioComponent : public Ref {};
} // namespace eng
#define MM_HAVE_AUDIO_COMPONENT 0
#endif

// Null for a null owner, a missing "Audio" node or a component of another type, so callers must
// check before playing.
std::unique_ptr<ComponentSound> ComponentSound::find(eng::Node* owner) {
#if MM_HAVE_AUDIO_COMPONENT
    if (!owner) return nullptr;
    eng::Node* node = owner->findChildByNameRecursive("Audio");
    if (!node) return nullptr;
    auto* audio = dynamic_cast<eng::AudioComponent*>(node->getComponent("Audio"));
    if (!audio) return nullptr;
    return std::make_unique<ComponentSound>(audio);
#else
    return nullptr;
#endif
}

ComponentSound::ComponentSound(eng::AudioComponent* audio) : _audio(audio) {}
ComponentSound::~ComponentSound() = default;

#if MM_HAVE_AUDIO_COMPONENT
bool ComponentSound::isLoop() const {
    return _audio->isLoop();
}
int ComponentSound::play() {
    return _audio->playEffect();
}
void ComponentSound::stop(int id) {
    // An id of -1 stands for no sound, as play() returns in the silent build.
    if (id != -1) _audio->stopEffect(id);
}
void ComponentSound::pause(int id) {
    if (id != -1) _audio->pauseEffect(id);
}
void ComponentSound::resume(int id) {
    if (id != -1) _audio->resumeEffect(id);
}
void ComponentSound::setFile(const std::string& path) {
    _audio->setFile(path);
}
#else
bool ComponentSound::isLoop() const {
    return false;
}
int ComponentSound::play() {
    return -1;
}
void ComponentSound::stop(int) {}
void ComponentSound::pause(int) {}
void ComponentSound::resume(int) {}
void ComponentSound::setFile(const std::string&) {}
#endif
