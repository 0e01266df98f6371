// Drags the owner with the finger: freely, onto targets (springing back to its
// origin when dropped elsewhere), restricted to targets, or tracking which
// target its check point is in. Reports each stage as a component event.
#pragma once

#include "common/components/TouchComponent.h"
#include "common/components/ZoPolygon.h"

#include <optional>
#include <vector>

enum MoveComponentType {
    // Drop inside a target is reported; elsewhere the node springs back to its origin.
    MOVE_TO_TARGET = 0,
    // The node follows the finger only while its check point (or polygon) stays in a target.
    MOVE_IN_TARGET = 1,
    // The node follows the finger and reports the target its check point is in.
    MOVE_TRACK_TARGET = 2,
    // The node follows the finger; no target test.
    MOVE_FREE = 3,
};

class TouchMoveComponent : public TouchComponent {
    DYN_DECLARE_CLASS(TouchMoveComponent)

    // The z-order a dragged node is raised to, and the tag of its return action.
    static constexpr int kDragZOrder = 500;
    static constexpr int kBackActionTag = 999;
    // The points of a freely moved piece that always stay on the screen, across and up.
    static constexpr float kKeptOnScreen = 40;

    static TouchMoveComponent* create();

    virtual bool getBrintTop() const { return _brintTop; }
    virtual void setBrintTop(bool top) { _brintTop = top; }
    virtual MoveComponentType getMoveType() const { return _moveType; }
    virtual void setMoveType(MoveComponentType type) { _moveType = type; }
    virtual ZoPolygon* getCheckPolygon() const { return _checkPolygon.get(); }
    virtual void setCheckPolygon(ZoPolygon* polygon) { _checkPolygon = polygon; }
    virtual const eng::Vec2& getCheckPoint() const { return _checkPoint; }
    virtual void setCheckPoint(const eng::Vec2& point) { _checkPoint = point; }
    virtual const eng::Vec2& getLocationPoint() const { return _locationPoint; }
    virtual void setLocationPoint(const eng::Vec2& point) { _locationPoint = point; }
    // While not following, the finger's moves leave the owner where it is (an action is moving
    // it) and report nothing; the touch goes on, and once following again the owner comes back
    // under the finger where the finger took it (closing the gap over a few moves, however far the
    // finger went meanwhile) and is dragged on from there.
    void setFollowing(bool following);
    bool isFollowing() const { return _following; }
    // The check point in world coordinates if the owner stood at `position` (parent space).
    virtual eng::Vec2 getCheckPointInPoints(const eng::Vec2& position) const;
    virtual void backToStart();
    // A per-frame return to the origin; nothing schedules it.
    virtual void moveBackSchedle(float dt);
    virtual void bakeToStartEnd(float dt);

    bool isCotain(eng::Touch* touch) override;
    bool touchBeganLis(eng::Touch* touch, eng::Event* event) override;
    void touchMoveLis(eng::Touch* touch, eng::Event* event) override;
    void touchEndLis(eng::Touch* touch, eng::Event* event) override;
    void touchCanceLis(eng::Touch* touch, eng::Event* event) override;

    void setTarget(ZoPolygon* polygon);
    void setTargets(const std::vector<ZoPolygon*>& polygons);
    void removeTargets(int index);
    void removeTargets(ZoPolygon* polygon);
    std::vector<ZoPolygon*> getTargets() const;
    // Index of the first target containing `point`, -1 for none.
    int getTargetIndex(const eng::Vec2& point) const;
    bool checkInlimit() const;
    void setOrnagnalPos(const eng::Vec2& point) { _origin = point; }
    eng::Vec2 getOrnagnalPos() const { return _origin.value_or(eng::Vec2{}); }
    int getOldZorder() const { return _oldZorder.value_or(0); }
    bool isTouching() const { return _touching; }
    const eng::Vec2& getBackOffset() const { return _backOffset; }

protected:
    TouchMoveComponent() = default;
    // The touch location in the owner's parent space (the location itself without a parent).
    eng::Vec2 inParentSpace(const eng::Vec2& world) const;
    void raiseOwner();
    void restoreZOrder();
    eng::Vec2 keptOnScreen(eng::Vec2 position) const;
    void moveRestricted(eng::Touch* touch, const eng::Vec2& delta);
    // Where the owner goes instead of `candidate` while it comes back under the finger.
    eng::Vec2 regripped(const eng::Vec2& candidate, const eng::Vec2& finger);

    bool _brintTop = true;
    MoveComponentType _moveType = MOVE_FREE;
    eng::RefPtr<ZoPolygon> _checkPolygon;
    eng::Vec2 _checkPoint{0.5f, 0.5f};
    eng::Vec2 _locationPoint;
    std::optional<int> _oldZorder;
    std::optional<eng::Vec2> _origin;
    bool _touching = false;
    bool _following = true;
    eng::Vec2 _grip;      // the point of the owner the finger took as the touch began (its own space)
    bool _regrip = false; // following again during the touch: on its way back under the finger
    float _backTime = 0;
    eng::Vec2 _backOffset;
    std::vector<eng::RefPtr<ZoPolygon>> _targets;
};
