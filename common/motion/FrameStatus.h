// Reads the key frames of one node (by name) at an animation's start frame from
// a scene document's timeline, and turns them into actions that take the node
// into that pose.
#pragma once

#include "engine/actions/Action.h"
#include "engine/documents/Timeline.h"

#include <map>
#include <string>
#include <vector>

class FrameStatus : public eng::Ref {
public:
    // One key frame of the node with the property of its track.
    struct Frame {
        eng::doc::TrackProperty property;
        eng::doc::KeyFrame frame;
    };

    static FrameStatus* create(const std::string& nodeName);

    virtual eng::doc::Timeline* getSearchAction() const { return _searchAction.get(); }
    virtual void setSearchAction(eng::doc::Timeline* action) { _searchAction = action; }

    const std::string& getNodeName() const { return _nodeName; }
    // The node's key frames at the start frame of `animation`; empty without a search
    // action or without that animation.
    std::vector<Frame> searchFrame(const std::string& animation) const;
    // The key frames as actions of `duration`, run together; nullptr when none gave one.
    eng::FiniteTimeAction* createAction(float duration, const std::string& animation) const;
    // Detaches the node's key frames from it, so the timeline no longer drives it.
    void remove();

private:
    FrameStatus() = default;
    eng::RefPtr<eng::doc::Timeline> _searchAction;
    std::string _nodeName;
    std::map<std::string, std::vector<Frame>> _cache; // not used by the operations
};
