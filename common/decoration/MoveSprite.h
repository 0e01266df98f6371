// An item picture the finger can drag: freely, only inside a limit, or anywhere but
// flying back to its resting place (in 0.2 s) when dropped with its check point outside
// the limit. It is raised while dragged and refuses touches while it flies back.
#pragma once

#include "common/components/ZoPolygon.h"
#include "common/decoration/EventSprite.h"

namespace Mip {

enum MoveSpriteType {
    // Dropped with the check point outside the limit, it flies back to its origin.
    MOVE_SPRITE_BACK = 0,
    // Free dragging; no limit.
    MOVE_SPRITE_FREE = 1,
    // It cannot be dragged with its check point out of the limit.
    MOVE_SPRITE_IN_LIMIT = 2,
};

class MoveSprite : public EventSprite {
public:
    static constexpr float kBackSeconds = 0.2f;
    static constexpr int kDragZOrder = 500;

    static MoveSprite* create(const std::string& path);
    static MoveSprite* createWithSpriteFrame(eng::SpriteFrame* frame);
    static MoveSprite* createWithNoCache(const std::string& path);
    static MoveSprite* createWithTex(eng::Texture* texture);

    void setMoveType(MoveSpriteType type) { _moveType = type; }
    MoveSpriteType getMoveType() const { return _moveType; }
    // Where the item may be dropped (world coordinates); retained.
    void setRect(ZoPolygon* limit) { _limit = limit; }
    ZoPolygon* getRect() const { return _limit.get(); }
    // The check point lies in the limit; false without a limit.
    bool isInLimitRect() const;
    // Flies back to the origin in 0.2 s; the back callback hears of the arrival.
    void moveBack();
    void backEnd();
    bool isBackDone() const { return _backDone; }
    void setOrnPoint(const eng::Vec2& point) { _origin = point; }
    const eng::Vec2& getOrnPoint() const { return _origin; }
    // The check point, in fractions of the item's size.
    void setTargetAnPoint(const eng::Vec2& point) { _targetAnchor = point; }
    void setBrintToTop(bool top) { _bringToTop = top; }
    eng::Vec2 getCheckPointInPoints() const;
    // Places the item so that its check point lands on the world point.
    void setPositionWithTarget(const eng::Vec2& worldPoint);

    void setLockMove(bool lock) override;
    // True while a touch holds the item unlocked: the item follows the finger.
    bool isRequsetMove() const override { return _following; }
    void savePosition() override { _origin = getPosition(); }

protected:
    MoveSprite() = default;
    bool touchBegan(eng::Touch* touch, eng::Event* event) override;
    void touchMoved(eng::Touch* touch, eng::Event* event) override;
    void touchEnded(eng::Touch* touch, eng::Event* event) override;
    void touchCancelled(eng::Touch* touch, eng::Event* event) override;
    void flyBack(float dt);
    void endTouch();

    eng::RefPtr<ZoPolygon> _limit;
    eng::Vec2 _origin;
    eng::Vec2 _lastPoint;
    MoveSpriteType _moveType = MOVE_SPRITE_FREE;
    eng::Vec2 _targetAnchor{0.5f, 0.5f};
    bool _bringToTop = true;
    int _savedZOrder = 0;
    bool _firstTouch = true;
    bool _backDone = true;
    eng::Vec2 _backDelta;
    float _backElapsed = 0;
    bool _touching = false;
    bool _following = false;
};

} // namespace Mip
