#include "common/components/TouchNodeComponent.h"

DYN_IMPLEMENT_CLASS(TouchNodeComponent)

namespace {
// A finger that moves no more than this between two moves stands still.
constexpr float kStandDistance = 4.0f;
constexpr float kStandDelay = 0.4f;
} // namespace

TouchNodeComponent* TouchNodeComponent::create() {
    return dynCreateWithInit<TouchNodeComponent>();
}

bool TouchNodeComponent::touchBeganLis(eng::Touch* touch, eng::Event*) {
    if (!isPointInNode(getOwner(), touch->getLocation())) return false;
    _locationPoint = touch->getLocation();
    dispatcherEvent(ComponentTouchBegan);
    return true;
}

void TouchNodeComponent::touchMoveLis(eng::Touch* touch, eng::Event*) {
    _moved = touch->getDelta().length() > kStandDistance;
    dispatcherEventWithData(ComponentTouchMove, DynAny(touch->getLocation()));
    if (!_moved)
        scheduleOnce(zo_selector(TouchNodeComponent::checkTouchMove), kStandDelay);
    else
        unSchedule(zo_selector(TouchNodeComponent::checkTouchMove));
}

void TouchNodeComponent::checkTouchMove(float) {
    if (!_moved) dispatcherEvent(ComponentTouchMoveStand);
}

void TouchNodeComponent::touchEndLis(eng::Touch* touch, eng::Event*) {
    // A pending stand check is left to run.
    if (isPointInNode(getOwner(), touch->getLocation()))
        dispatcherEventWithData(ComponentTouchEnd, DynAny(touch->getLocation()));
    else
        dispatcherEvent(ComponentTouchCancle);
}

void TouchNodeComponent::touchCanceLis(eng::Touch*, eng::Event*) {
    dispatcherEvent(ComponentTouchCancle);
}
