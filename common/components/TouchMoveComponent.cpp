#include "common/components/TouchMoveComponent.h"

#include "common/components/PolygonHelp.h"
#include "common/motion/NodeHelper.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"

#include <algorithm>

DYN_IMPLEMENT_CLASS(TouchMoveComponent)

namespace {
constexpr float kBackTime = 0.2f;
constexpr float kBackElasticPeriod = 0.3f;
} // namespace

TouchMoveComponent* TouchMoveComponent::create() {
    return dynCreateWithInit<TouchMoveComponent>();
}

// ---- targets ---------------------------------------------------------------

void TouchMoveComponent::setTarget(ZoPolygon* polygon) {
    _targets.clear();
    if (polygon) _targets.emplace_back(polygon);
}

void TouchMoveComponent::setTargets(const std::vector<ZoPolygon*>& polygons) {
    _targets.clear();
    for (ZoPolygon* p : polygons)
        if (p) _targets.emplace_back(p);
}

void TouchMoveComponent::removeTargets(int index) {
    if (index < 0 || index >= static_cast<int>(_targets.size())) return;
    _targets.erase(_targets.begin() + index);
}

void TouchMoveComponent::removeTargets(ZoPolygon* polygon) {
    auto it = std::find(_targets.begin(), _targets.end(), polygon);
    if (it != _targets.end()) _targets.erase(it);
}

std::vector<ZoPolygon*> TouchMoveComponent::getTargets() const {
    std::vector<ZoPolygon*> out;
    for (auto& t : _targets)
        out.push_back(t.get());
    return out;
}

int TouchMoveComponent::getTargetIndex(const eng::Vec2& point) const {
    for (std::size_t i = 0; i < _targets.size(); ++i)
        if (_targets[i]->containsPoint(point)) return static_cast<int>(i);
    return -1;
}

eng::Vec2 TouchMoveComponent::getCheckPointInPoints(const eng::Vec2& position) const {
    const eng::Node* owner = getOwner();
    if (!owner) return {};
    const eng::Size& size = owner->getContentSize();
    const eng::Vec2 world =
        owner->convertToWorldSpace({_checkPoint.x * size.width, _checkPoint.y * size.height});
    return world + position - owner->getPosition();
}

bool TouchMoveComponent::checkInlimit() const {
    if (!getOwner()) return false;
    return getTargetIndex(getCheckPointInPoints(getOwner()->getPosition())) >= 0;
}

// ---- drawing order ---------------------------------------------------------

void TouchMoveComponent::raiseOwner() {
    eng::Node* owner = getOwner();
    if (owner->getParent())
        owner->getParent()->reorderChild(owner, kDragZOrder);
    else
        owner->setLocalZOrder(kDragZOrder);
}

void TouchMoveComponent::restoreZOrder() {
    if (!_oldZorder) return;
    eng::Node* owner = getOwner();
    if (owner) {
        if (owner->getParent())
            owner->getParent()->reorderChild(owner, *_oldZorder);
        else
            owner->setLocalZOrder(*_oldZorder);
    }
    _oldZorder.reset();
}

eng::Vec2 TouchMoveComponent::inParentSpace(const eng::Vec2& world) const {
    const eng::Node* parent = getOwner()->getParent();
    return parent ? parent->convertToNodeSpace(world) : world;
}

// ---- touches ---------------------------------------------------------------

// A tool is taken where its picture is drawn, wherever that is inside its box or out of it.
bool TouchMoveComponent::isCotain(eng::Touch* touch) {
    return isPointOnPicture(getOwner(), touch->getLocation());
}

void TouchMoveComponent::setFollowing(bool following) {
    if (following && !_following && _touching) _regrip = true;
    _following = following;
}

bool TouchMoveComponent::touchBeganLis(eng::Touch* touch, eng::Event*) {
    if (!isCotain(touch)) return false;
    _touching = true;
    _grip = getOwner()->convertToNodeSpace(touch->getLocation());
    _regrip = false;
    _backTime = 0;
    _locationPoint = touch->getLocation();
    dispatcherEvent(ComponentTouchBegan);
    return true;
}

void TouchMoveComponent::touchMoveLis(eng::Touch* touch, eng::Event*) {
    eng::Node* owner = getOwner();
    if (!owner) return;
    if (!_following) {
        _locationPoint = touch->getLocation();
        return;
    }
    if (_brintTop && !_oldZorder) {
        _oldZorder = owner->getLocalZOrder();
        raiseOwner();
    }
    if (!_origin) _origin = owner->getPosition();

    const eng::Vec2 movement =
        inParentSpace(touch->getLocation()) - inParentSpace(touch->getPreviousLocation());
    eng::Vec2 candidate = owner->getPosition() + movement;
    if (_regrip) candidate = regripped(candidate, touch->getLocation());
    if (_moveType == MOVE_FREE) candidate = keptOnScreen(candidate);
    watchStand(touch->getLocation());
    _locationPoint = touch->getLocation();

    const eng::Vec2 delta = touch->getDelta();
    switch (_moveType) {
    case MOVE_TO_TARGET:
    case MOVE_FREE:
        if (_brintTop && owner->getLocalZOrder() != kDragZOrder) raiseOwner();
        owner->setPosition(candidate);
        dispatcherEventWithData(ComponentTouchMove, DynAny(delta));
        break;
    case MOVE_IN_TARGET:
        moveRestricted(touch, delta);
        break;
    case MOVE_TRACK_TARGET: {
        const eng::Vec2 to = inParentSpace(touch->getLocation());
        owner->setPosition(to);
        dispatcherEventWithData(ComponentTouchMoveInRect, DynAny(getTargetIndex(getCheckPointInPoints(to))));
        break;
    }
    }
}

// Half of what is left of the way back at each move, then exactly where the finger holds it: a
// hand taking up again what it let do its work (a spoon that dug while the finger went on).
eng::Vec2 TouchMoveComponent::regripped(const eng::Vec2& candidate, const eng::Vec2& finger) {
    constexpr float kSnap = 2.0f; // points
    const eng::Node* owner = getOwner();
    // The point taken, were the owner at the candidate, and how far the finger is from it (the
    // owner may have turned while it did its work: the point is where its picture is now).
    const eng::Vec2 taken =
        inParentSpace(owner->convertToWorldSpace(_grip)) + (candidate - owner->getPosition());
    const eng::Vec2 gap = inParentSpace(finger) - taken;
    if (gap.length() <= kSnap) {
        _regrip = false;
        return candidate + gap;
    }
    return candidate + gap * 0.5f;
}

// A piece moved freely is never lost past the screen's edge: at least kKeptOnScreen points of it
// (or all of it, when smaller) stay on the visible area, so that there is always some of it to take
// hold of again.
eng::Vec2 TouchMoveComponent::keptOnScreen(eng::Vec2 position) const {
    eng::Node* owner = getOwner();
    eng::Node* parent = owner ? owner->getParent() : nullptr;
    if (!parent) return position;
    eng::Director* director = eng::Director::getInstance();
    const eng::Rect screen{director->getVisibleOrigin(), director->getVisibleSize()};
    // The piece's box in the world where `position` would put it.
    const eng::Vec2 world = parent->convertToWorldSpace(position);
    eng::Rect box = NodeHelper::getNodeRectInWorld(owner);
    box.origin += world - parent->convertToWorldSpace(owner->getPosition());
    const float keepX = std::min(kKeptOnScreen, box.size.width),
                keepY = std::min(kKeptOnScreen, box.size.height);
    eng::Vec2 back{0, 0};
    if (box.getMaxX() < screen.getMinX() + keepX) back.x = screen.getMinX() + keepX - box.getMaxX();
    if (box.getMinX() > screen.getMaxX() - keepX) back.x = screen.getMaxX() - keepX - box.getMinX();
    if (box.getMaxY() < screen.getMinY() + keepY) back.y = screen.getMinY() + keepY - box.getMaxY();
    if (box.getMinY() > screen.getMaxY() - keepY) back.y = screen.getMaxY() - keepY - box.getMinY();
    if (back == eng::Vec2{0, 0}) return position;
    return parent->convertToNodeSpace(world + back);
}

// The anchor jumps under the finger, but only while the check point (or every
// point of the check polygon) stays inside a target.
void TouchMoveComponent::moveRestricted(eng::Touch* touch, const eng::Vec2& delta) {
    eng::Node* owner = getOwner();
    const eng::Vec2 candidate = inParentSpace(touch->getLocation());
    int target = -1;
    if (!_checkPolygon) {
        target = getTargetIndex(getCheckPointInPoints(candidate));
    } else {
        const eng::Vec2 shift = owner->convertToNodeSpace(touch->getLocation());
        std::vector<eng::Vec2> moved;
        for (const eng::Vec2& p : _checkPolygon->getPolygonPoits())
            moved.push_back(owner->convertToWorldSpace(p + shift));
        for (std::size_t i = 0; i < _targets.size() && target < 0; ++i)
            if (PolygonHelp::isPolygonInPolygon(moved, _targets[i]->getPolygonPoits()))
                target = static_cast<int>(i);
    }
    if (target >= 0) {
        owner->setPosition(candidate);
        dispatcherEventWithData(ComponentTouchMove, DynAny(delta));
    }
    dispatcherEventWithData(ComponentTouchMoveALL, DynAny(delta));
}

void TouchMoveComponent::touchEndLis(eng::Touch*, eng::Event*) {
    _touching = false;
    stopWatchingStand();
    if (!getOwner()) return;
    switch (_moveType) {
    case MOVE_TO_TARGET: {
        const int index = getTargetIndex(getCheckPointInPoints(getOwner()->getPosition()));
        if (index < 0) {
            backToStart();
            return;
        }
        _oldZorder.reset(); // a successful drop stays raised
        dispatcherEventWithData(ComponentTouchEnd, DynAny(index));
        break;
    }
    case MOVE_TRACK_TARGET: {
        const int index = getTargetIndex(getCheckPointInPoints(getOwner()->getPosition()));
        if (index >= 0) _oldZorder.reset();
        dispatcherEventWithData(ComponentTouchEnd, DynAny(index));
        break;
    }
    case MOVE_IN_TARGET:
    case MOVE_FREE:
        _oldZorder.reset();
        dispatcherEvent(ComponentTouchEnd);
        break;
    }
}

void TouchMoveComponent::touchCanceLis(eng::Touch*, eng::Event*) {
    _touching = false;
    stopWatchingStand();
    if (_moveType == MOVE_TO_TARGET) {
        backToStart();
        return;
    }
    restoreZOrder();
    dispatcherEvent(ComponentTouchCancle);
}

// ---- the return to the origin
// ------------------------------------------------

void TouchMoveComponent::backToStart() {
    eng::Node* owner = getOwner();
    if (!_origin || !owner) return;
    _backOffset = *_origin - owner->getPosition();
    owner->stopActionByTag(kBackActionTag);
    eng::Action* back = eng::Sequence::create(
        {eng::EaseElasticOut::create(eng::MoveTo::create(kBackTime, *_origin), kBackElasticPeriod),
         eng::CallFunc::create([] {})});
    back->setTag(kBackActionTag);
    owner->runAction(back);
    unSchedule(zo_selector(TouchMoveComponent::bakeToStartEnd));
    scheduleOnce(zo_selector(TouchMoveComponent::bakeToStartEnd), kBackTime);
}

void TouchMoveComponent::bakeToStartEnd(float) {
    restoreZOrder();
    if (getOwner() && _origin) getOwner()->setPosition(*_origin);
    dispatcherEvent(ComponentTouchCancle);
}

void TouchMoveComponent::moveBackSchedle(float dt) {
    eng::Node* owner = getOwner();
    if (!owner || !_origin) return;
    // Covers the back offset in the back time, then ends like the action's
    // return.
    _backTime += dt;
    const float t = std::min(1.0f, _backTime / kBackTime);
    owner->setPosition(*_origin - _backOffset * (1.0f - t));
    if (t >= 1.0f) {
        unSchedule(zo_selector(TouchMoveComponent::moveBackSchedle));
        bakeToStartEnd(0);
    }
}
