// The base of touch components: a one-touch-at-a-time listener registered
// against the anchor node, whose four handlers call the four touch operations.
#pragma once

#include "common/components/ZoComponent.h"

#include "engine/events/Event.h"

#include <vector>

class TouchComponent : public ZoComponent {
    DYN_DECLARE_CLASS(TouchComponent)

    static TouchComponent* create();

    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return _swallowTouches; }
    // Whether `point` (world), converted into the node's space, lies in (0, 0)..content size.
    static bool isPointInNode(const eng::Node* node, const eng::Vec2& point);
    // Whether `point` (world) falls on what the node shows, as a finger sees it: within a fingertip
    // of what its picture or a visible picture inside it draws; for a node that shows no picture of
    // its own, anywhere in its box. The clear parts of a picture are not the node.
    static bool isPointOnPicture(const eng::Node* node, const eng::Vec2& point);
    // The parts of what the node shows that a finger takes it by (as isPointOnPicture sees them), as
    // boxes in the world: the cells of about kDrawnCell points where its picture and the visible
    // pictures inside it draw anything, or, for a node that shows no picture of its own, its box.
    static std::vector<eng::Rect> drawnPartsInWorld(const eng::Node* node);
    static constexpr float kDrawnCell = 8.0f;
    // How far from what is drawn a finger still touches it, in points.
    static constexpr float kFingertip = 12.0f;

    virtual bool isCotain(eng::Touch* touch) { return true; }
    virtual bool touchBeganLis(eng::Touch* touch, eng::Event* event) { return isCotain(touch); }
    virtual void touchMoveLis(eng::Touch* touch, eng::Event* event) {}
    virtual void touchEndLis(eng::Touch* touch, eng::Event* event) {}
    virtual void touchCanceLis(eng::Touch* touch, eng::Event* event) {}
    eng::EventListener* createLis() override;
    void onAdd() override { ZoComponent::onAdd(); }

    // A finger stands when it stays within this many points of one place for this long.
    static constexpr float kStandDistance = 4.0f;
    static constexpr float kStandDelay = 0.4f;

protected:
    TouchComponent() = default;
    // The finger is at `location` (world): a stand ("ComponentTouchMoveStand") is reported once it
    // has stayed within kStandDistance of where the wait began for kStandDelay; a finger that goes
    // farther starts the wait anew from where it is. Judged by the distance over the wait, not
    // move by move, so a finger moving slowly in many small steps is never taken for still.
    void watchStand(const eng::Vec2& location);
    // No stand is reported for the moves so far.
    void stopWatchingStand();
    void standCheck(float dt);

    bool _swallowTouches = true;
    bool _standWatched = false;
    eng::Vec2 _standFrom;
};
