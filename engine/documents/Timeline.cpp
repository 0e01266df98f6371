// Frame stepping and value interpolation of the timeline player. Time is kept
// as a fractional frame so that tweens move smoothly at any tick rate.
#include "engine/documents/Timeline.h"

#include "engine/documents/NodePicture.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace eng::doc {
namespace {

// Ticks of 1/60 s summed in double must land on the frame they reach.
constexpr double kFrameEpsilon = 1e-6;

// `t` is not clamped: 10 to 20 gives 12.5 at 0.25 and 21 at 1.1, so an ease that overshoots
// carries through.
float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

} // namespace

TimelineTrack* TimelineTrack::create(std::shared_ptr<const TrackData> data, Node* node, bool retainNode) {
    auto* t = new TimelineTrack();
    t->_data = std::move(data);
    t->_node = node;
    if (retainNode) t->_keep = node;
    t->autorelease();
    return t;
}

// Retains whatever it is given, so handing it the node that owns the timeline would form the cycle
// that create avoids with retainNode.
void TimelineTrack::setNode(Node* node) {
    _node = node;
    _keep = node;
}

const KeyFrame* TimelineTrack::getFrame(int index) const {
    for (const KeyFrame& k : _data->frames)
        if (k.index == index) return &k;
    return nullptr;
}

// Key frames must be sorted by index for the binary search. With keys at 0, 10 and 30, frame 15
// finds 30 as next and 10 as the key in force, giving t = (15 - 10) / (30 - 10) = 0.25 before
// easing.
void TimelineTrack::apply(double frame) const {
    if (!_node) return;
    const auto& frames = _data->frames;
    auto next = std::upper_bound(frames.begin(), frames.end(), frame + kFrameEpsilon,
                                 [](double f, const KeyFrame& k) { return f < k.index; });
    if (next == frames.begin()) return;
    const KeyFrame& k = *std::prev(next);
    float t = 0;
    const KeyFrame* to = nullptr;
    // `to` stays null after the last key or when tweening is off, and the key's own value is held.
    // The division cannot be by zero, as the search puts the next index above the current one.
    if (next != frames.end() && k.tween) {
        to = &*next;
        t = applyEase(k.ease, static_cast<float>((frame - k.index) / (to->index - k.index)));
    }
    auto vec = [&] { return to ? Vec2::lerp(k.vec, to->vec, t) : k.vec; };
    auto num = [&] { return to ? lerp(k.number, to->number, t) : k.number; };
    switch (_data->property) {
    case TrackProperty::Position:
        _node->setPosition(vec());
        break;
    case TrackProperty::Rotation:
        _node->setRotation(num());
        break;
    case TrackProperty::Scale: {
        const Vec2 s = vec();
        _node->setScaleX(s.x);
        _node->setScaleY(s.y);
        break;
    }
    case TrackProperty::Skew: {
        const Vec2 s = vec();
        _node->setSkewX(s.x);
        _node->setSkewY(s.y);
        break;
    }
    case TrackProperty::Opacity:
        // An overshooting ease can leave 0 to 255; without the clamp 260 would wrap to 4 in a
        // byte.
        _node->setOpacity(static_cast<std::uint8_t>(std::clamp(std::lround(num()), 0L, 255L)));
        break;
    case TrackProperty::Visible:
        _node->setVisible(k.flag);
        break;
    case TrackProperty::Picture:
        setNodePicture(_node, k.picture);
        break;
    }
}

Timeline* Timeline::create(const TimelineSpec& spec) {
    auto* t = new Timeline();
    t->_fps = spec.fps;
    t->_animations = spec.animations;
    t->autorelease();
    return t;
}

void Timeline::addTrack(TimelineTrack* track) {
    if (track) _tracks.emplace_back(track);
}

const AnimationInfo* Timeline::getAnimationInfo(const std::string& name) const {
    for (const AnimationInfo& a : _animations)
        if (a.name == name) return &a;
    return nullptr;
}

bool Timeline::play(const std::string& name, bool loop) {
    const AnimationInfo* info = getAnimationInfo(name);
    if (!info) return false;
    gotoFrameAndPlay(info->startIndex, info->endIndex, loop);
    return true;
}

// Clamps the range to 0 ≤ start ≤ end, so 5 to 3 becomes 5 to 5, and shows the start frame at once
// instead of at the next step.
void Timeline::gotoFrameAndPlay(int startIndex, int endIndex, bool loop) {
    _start = std::max(0, startIndex);
    _end = std::max(_start, endIndex);
    _loop = loop;
    _frame = _start;
    _playing = true;
    applyFrame(_frame);
}

// Range and loop flag stay as they were, so resume() plays on towards the old end.
void Timeline::gotoFrameAndPause(int index) {
    _frame = std::max(0, index);
    _playing = false;
    applyFrame(_frame);
}

// The epsilon makes a summed 11.9999999 report 12 rather than 11.
int Timeline::getCurrentFrame() const {
    return static_cast<int>(std::floor(_frame + kFrameEpsilon));
}

int Timeline::getDuration() const {
    int last = 0;
    for (const auto& t : _tracks)
        if (!t->getFrames().empty()) last = std::max(last, t->getFrames().back().index);
    for (const AnimationInfo& a : _animations)
        last = std::max(last, a.endIndex);
    return last;
}

void Timeline::removeNode(Node* node) {
    if (!node) return;
    for (const auto& t : _tracks)
        if (t->getNode() == node) t->setNode(nullptr);
}

// The copy shares key frames and target nodes but has tracks of its own, so detaching in one
// leaves the other bound. Playhead, range and callback are not copied: it starts paused at frame
// 0.
Timeline* Timeline::clone() const {
    auto* t = new Timeline();
    t->_fps = _fps;
    t->_animations = _animations;
    for (const auto& track : _tracks)
        t->_tracks.emplace_back(TimelineTrack::create(track->_data, track->_node, track->_keep != nullptr));
    t->_speed = _speed;
    t->autorelease();
    return t;
}

void Timeline::startWithTarget(Node* target) {
    Action::startWithTarget(target);
}

bool Timeline::step(double dt) {
    if (!_playing) return false;
    _frame += dt * _fps * _speed;
    if (_frame + kFrameEpsilon < _end) {
        applyFrame(_frame);
        return false;
    }
    // Reached the end: its values exactly, then wrap or stop.
    applyFrame(_end);
    if (_loop && _end > _start) {
        const double span = _end - _start;
        // With a range of 10 to 20, reaching 23 wraps to 10 + 3 = 13, shown at the next step. The
        // max covers an end reached through the epsilon, with _frame still a hair below _end.
        _frame = _start + std::fmod(std::max(0.0, _frame - _end), span);
    } else {
        // A looped range of a single frame stays playing, so its callback runs at every step.
        _frame = _end;
        if (!_loop) _playing = false;
    }
    // The callback may replace itself or start another animation: call a copy.
    if (_lastFrame) {
        auto callback = _lastFrame;
        callback();
    }
    return false;
}

void Timeline::applyFrame(double frame) {
    // Tracks may be detached or the tree changed by picture swaps: walk a snapshot.
    const auto tracks = _tracks;
    for (const auto& t : tracks)
        t->apply(frame);
}

} // namespace eng::doc
