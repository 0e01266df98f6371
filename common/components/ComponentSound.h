// The sound of an interaction component: the audio component named "Audio" on
// the owner's descendant node named "Audio", which a scene document supplies.
// Only the calls components make of it are wrapped here.
#pragma once

#include "engine/base/Ref.h"

#include <memory>
#include <string>

namespace eng {
class Node;
class AudioComponent;
} // namespace eng

class ComponentSound {
public:
    // The sound found under `owner`, or nullptr when there is no "Audio" node carrying one.
    static std::unique_ptr<ComponentSound> find(eng::Node* owner);
    explicit ComponentSound(eng::AudioComponent* audio);
    ~ComponentSound();

    bool isLoop() const;
    // Starts the effect and returns its id.
    int play();
    // These ignore the id -1 (no effect).
    void stop(int id);
    void pause(int id);
    void resume(int id);
    void setFile(const std::string& path);

private:
    eng::RefPtr<eng::AudioComponent> _audio;
};
