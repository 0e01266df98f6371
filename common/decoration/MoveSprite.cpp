// The fly-back is stepped every frame rather than run as an action, so that the item can
// change parents on arrival (the strip takes it back from its drag layer) without a
// running action of its own in the way.
#include "common/decoration/MoveSprite.h"

namespace Mip {
namespace {

const char* const kBackKey = "Mip.MoveSprite.back";

// A node without a parent is positioned in world coordinates directly.
eng::Vec2 inParentSpace(const eng::Node* node, const eng::Vec2& world) {
    return node->getParent() ? node->getParent()->convertToNodeSpace(world) : world;
}

} // namespace

MoveSprite* MoveSprite::create(const std::string& path) {
    return fromFile(new MoveSprite(), path);
}

MoveSprite* MoveSprite::createWithSpriteFrame(eng::SpriteFrame* frame) {
    return fromFrame(new MoveSprite(), frame);
}

MoveSprite* MoveSprite::createWithNoCache(const std::string& path) {
    return fromTexture(new MoveSprite(), uncachedTexture(path));
}

MoveSprite* MoveSprite::createWithTex(eng::Texture* texture) {
    return fromTexture(new MoveSprite(), texture);
}

eng::Vec2 MoveSprite::getCheckPointInPoints() const {
    const eng::Size& size = getContentSize();
    return convertToWorldSpace({_targetAnchor.x * size.width, _targetAnchor.y * size.height});
}

bool MoveSprite::isInLimitRect() const {
    // Without a limit the answer is false, so a MOVE_SPRITE_BACK item then flies back from every
    // drop and a MOVE_SPRITE_IN_LIMIT item cannot be dragged.
    return _limit && _limit->containsPoint(getCheckPointInPoints());
}

void MoveSprite::setPositionWithTarget(const eng::Vec2& worldPoint) {
    const eng::Vec2 now = inParentSpace(this, getCheckPointInPoints());
    // Shifting by the gap between the two points, both in the parent's space, keeps the result
    // right for any anchor, scale or rotation of the item.
    setPosition(getPosition() + inParentSpace(this, worldPoint) - now);
}

void MoveSprite::setLockMove(bool lock) {
    EventSprite::setLockMove(lock);
    // Only a touch in progress is affected; locking between touches is read by the next
    // touchBegan.
    if (_touching) _following = !lock;
}

bool MoveSprite::touchBegan(eng::Touch* touch, eng::Event* event) {
    if (!_backDone || !EventSprite::touchBegan(touch, event)) return false;
    _touching = true;
    _following = !_lockMove;
    // Starting from the item's position, not the finger's, makes the first move put the position
    // on the finger: an item at (100, 100) touched at (110, 105) goes there.
    _lastPoint = getPosition();
    if (_bringToTop) {
        // Saved once only: an item dropped in place keeps order 500, and a later touch must not
        // save that as its resting order.
        if (_firstTouch) _savedZOrder = getLocalZOrder();
        _firstTouch = false;
        setLocalZOrder(kDragZOrder);
    }
    return true;
}

void MoveSprite::touchMoved(eng::Touch* touch, eng::Event*) {
    if (_lockMove) return;
    const eng::Vec2 p = inParentSpace(this, touch->getLocation());
    const eng::Vec2 before = getPosition();
    setPosition(before + p - _lastPoint);
    if (_moveType == MOVE_SPRITE_IN_LIMIT && !isInLimitRect()) {
        // _lastPoint is left alone, so the next move is measured from the last accepted point and
        // the item rejoins the finger.
        setPosition(before);
        return;
    }
    _lastPoint = p;
    tell(_moved, touch);
}

void MoveSprite::touchEnded(eng::Touch* touch, eng::Event* event) {
    if (_moveType == MOVE_SPRITE_BACK && !isInLimitRect()) {
        // The drop is reported as cancelled, and the ended callback is not called.
        touchCancelled(touch, event);
        return;
    }
    EventSprite::touchEnded(touch, event);
    endTouch();
}

void MoveSprite::touchCancelled(eng::Touch* touch, eng::Event* event) {
    // Flies back for every move type. The flight is started first, so isBackDone is already false
    // in the cancelled callback.
    moveBack();
    EventSprite::touchCancelled(touch, event);
    endTouch();
}

void MoveSprite::endTouch() {
    _touching = false;
    _following = false;
}

void MoveSprite::moveBack() {
    _backDone = false;
    _backDelta = _origin - getPosition();
    _backElapsed = 0;
    schedule([this](float dt) { flyBack(dt); }, 0, kBackKey);
}

void MoveSprite::flyBack(float dt) {
    _backElapsed += dt;
    // Each frame covers its share of the way: a frame of 0.05 s moves a quarter of _backDelta.
    setPosition(getPosition() + _backDelta * (dt / kBackSeconds));
    // Whole ticks add up to a hair under the time; the last one arrives.
    if (_backElapsed < kBackSeconds - 1e-4f) return;
    // The back callback may drop the last other reference to the item, and backEnd still needs it.
    eng::RefPtr<MoveSprite> keep(this);
    unschedule(kBackKey);
    // Removes the rounding error or the overshoot of a long last frame.
    setPosition(_origin);
    // Told before backEnd, so during the callback the item still refuses touches and is still
    // raised.
    tellBack();
    backEnd();
}

void MoveSprite::backEnd() {
    // An item never raised by a touch has no saved order, so its present one is kept.
    if (_bringToTop && !_firstTouch) setLocalZOrder(_savedZOrder);
    _backDone = true;
}

} // namespace Mip
