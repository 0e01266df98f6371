// A sound attached to a node, as scene documents put one on each node named
// "Audio": a file, a loop flag and a volume, played through the AudioEngine.
// It keeps the id of the effect it started so the owner can pause, resume or
// stop that very effect. A looping effect stops when the component is removed,
// since nothing else holds its id; a one-shot is left to finish.
#pragma once

#include "engine/scene/Component.h"

#include <string>

namespace eng {

class AudioComponent : public Component {
public:
    static constexpr const char* kName = "Audio";

    static AudioComponent* create();
    static AudioComponent* create(const std::string& file, bool loop = false, float volume = 1.0f);
    ~AudioComponent() override;

    const std::string& getFile() const { return _file; }
    void setFile(const std::string& file) { _file = file; }
    bool isLoop() const { return _loop; }
    AudioComponent* clone() const override;
    void setLoop(bool loop) { _loop = loop; }
    float getVolume() const { return _volume; }
    void setVolume(float volume);

    // Starts the file as a new effect and keeps its id (AudioEngine::INVALID_ID when
    // the file is missing). A loop started earlier is stopped first, so one component
    // never leaves a loop behind that nobody can stop.
    int play();
    void stop();
    void pause();
    void resume();
    // The id of the effect last started and not stopped since, or AudioEngine::INVALID_ID.
    int getEffectId() const { return _effectId; }

    void onRemove() override;

private:
    AudioComponent();

    std::string _file;
    bool _loop = false;
    float _volume = 1;
    int _effectId;
    bool _effectLoops = false; // whether the effect behind _effectId was started looping
};

} // namespace eng
