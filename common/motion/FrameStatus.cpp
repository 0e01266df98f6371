/*
 * Picks the key frames of one named node out of a timeline and turns each into an action towards
 * its value. The timeline has to be set first; searchFrame then collects copies of the frames, and
 * createAction runs their actions side by side.
 */
#include "common/motion/FrameStatus.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Node.h"

#include <cmath>
#include <new>

FrameStatus* FrameStatus::create(const std::string& nodeName) {
    auto* f = new (std::nothrow) FrameStatus();
    if (!f) return nullptr;
    f->_nodeName = nodeName;
    // The caller must retain the object to keep it beyond the autorelease.
    f->autorelease();
    return f;
}

std::vector<FrameStatus::Frame> FrameStatus::searchFrame(const std::string& animation) const {
    std::vector<Frame> out;
    if (!_searchAction) return out;
    const eng::doc::AnimationInfo* info = _searchAction->getAnimationInfo(animation);
    if (!info) return out;
    for (const auto& track : _searchAction->getTimelines()) {
        // Matching is by name alone, so tracks of several nodes with the same name are all
        // collected.
        if (!track->getNode() || track->getNode()->getName() != _nodeName) continue;
        if (const eng::doc::KeyFrame* k = track->getFrame(info->startIndex))
            out.push_back({track->getProperty(), *k});
    }
    return out;
}

eng::FiniteTimeAction* FrameStatus::createAction(float duration, const std::string& animation) const {
    std::vector<eng::FiniteTimeAction*> actions;
    for (const Frame& f : searchFrame(animation)) {
        const eng::Vec2& v = f.frame.vec;
        switch (f.property) {
        case eng::doc::TrackProperty::Position:
            actions.push_back(eng::MoveTo::create(duration, v));
            break;
        case eng::doc::TrackProperty::Rotation:
            actions.push_back(eng::RotateTo::create(duration, f.frame.number));
            break;
        case eng::doc::TrackProperty::Scale:
            actions.push_back(eng::ScaleTo::create(duration, v.x, v.y));
            break;
        case eng::doc::TrackProperty::Skew:
            // A skew with (nearly) equal angles is a rotation.
            if (std::fabs(v.x - v.y) < 1.0f)
                actions.push_back(eng::RotateTo::create(duration, v.x));
            else
                actions.push_back(eng::SkewTo::create(duration, v.x, v.y));
            break;
        default:
            break;
        }
    }
    // Also reached when frames were found but none had a property handled above.
    if (actions.empty()) return nullptr;
    return eng::Spawn::create(actions);
}

// searchFrame passes over tracks without a node, so build the actions from this timeline before
// calling this.
void FrameStatus::remove() {
    if (!_searchAction) return;
    for (const auto& track : _searchAction->getTimelines())
        if (track->getNode() && track->getNode()->getName() == _nodeName) track->setNode(nullptr);
}
