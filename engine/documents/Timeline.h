// The player of a document's timeline: an action run by the document's root
// that applies key-frame tracks (plain TrackData) to the nodes they belong to.
// It plays named animations once or looped, goes to a frame and pauses, and calls
// a last-frame callback. It never finishes on its own, like a timeline in an editor.
#pragma once

#include "engine/actions/Action.h"
#include "engine/documents/SceneData.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng::doc {

// One property track bound to its target node. The key frames are shared plain data.
class TimelineTrack : public Ref {
public:
    // `retainNode` is false only for the node the timeline runs on (which owns the
    // timeline's run), so that no reference cycle forms.
    static TimelineTrack* create(std::shared_ptr<const TrackData> data, Node* node, bool retainNode = true);

    // The node this track drives; nullptr once detached.
    Node* getNode() const { return _node; }
    // Binds the track to another node (retained), or detaches it with nullptr.
    void setNode(Node* node);
    TrackProperty getProperty() const { return _data->property; }
    const std::vector<KeyFrame>& getFrames() const { return _data->frames; }
    // The key frame at exactly `index`, or nullptr.
    const KeyFrame* getFrame(int index) const;
    // Applies the track's value at a (possibly fractional) frame; leaves the node alone
    // before the first key frame.
    void apply(double frame) const;
    std::shared_ptr<const TrackData> data() const { return _data; }

private:
    TimelineTrack() = default;
    std::shared_ptr<const TrackData> _data;
    Node* _node = nullptr;
    RefPtr<Node> _keep; // keeps the target alive, except the timeline's own target (no cycle)
    friend class Timeline;
};

class Timeline : public Action {
public:
    static Timeline* create(const TimelineSpec& spec);

    void addTrack(TimelineTrack* track);
    const std::vector<RefPtr<TimelineTrack>>& getTimelines() const { return _tracks; }

    // ---- animations -----------------------------------------------------
    bool isAnimationInfoExists(const std::string& name) const { return getAnimationInfo(name) != nullptr; }
    const AnimationInfo* getAnimationInfo(const std::string& name) const;
    const std::vector<AnimationInfo>& getAnimationInfos() const { return _animations; }
    // Plays the named animation from its start frame; false (and nothing changes) if unknown.
    bool play(const std::string& name, bool loop);
    void gotoFrameAndPlay(int startIndex, int endIndex, bool loop);
    void gotoFrameAndPlay(int startIndex, bool loop) { gotoFrameAndPlay(startIndex, getDuration(), loop); }
    // Applies `index` and stops playing there.
    void gotoFrameAndPause(int index);
    void pause() { _playing = false; }
    void resume() { _playing = true; }
    bool isPlaying() const { return _playing; }
    bool isLooping() const { return _loop; }

    int getCurrentFrame() const;
    int getStartFrame() const { return _start; }
    int getEndFrame() const { return _end; }
    // The last key-frame index of any track, or the last animation end if later.
    int getDuration() const;
    float getFrameRate() const { return _fps; }
    void setTimeSpeed(float speed) { _speed = speed; }

    // Called each time a played range reaches its end frame (once when not looping).
    void setLastFrameCallFunc(std::function<void()> callback) { _lastFrame = std::move(callback); }
    void clearLastFrameCallFunc() { _lastFrame = nullptr; }
    bool hasLastFrameCallFunc() const { return static_cast<bool>(_lastFrame); }

    // Detaches `node` from every track, so the timeline no longer drives it.
    void removeNode(Node* node);

    // ---- action ---------------------------------------------------------
    Timeline* clone() const override;
    void startWithTarget(Node* target) override;
    bool isDone() const override { return false; }
    bool step(double dt) override;

private:
    Timeline() = default;
    void applyFrame(double frame);

    float _fps = 60;
    std::vector<AnimationInfo> _animations;
    std::vector<RefPtr<TimelineTrack>> _tracks;
    double _frame = 0;
    int _start = 0, _end = 0;
    bool _playing = false, _loop = false;
    float _speed = 1;
    std::function<void()> _lastFrame;
};

} // namespace eng::doc
