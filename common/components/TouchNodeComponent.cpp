/*
 * Turns touch callbacks into named events for listeners. A touch is claimed only when it starts
 * inside the owner, and where it is lifted decides between an end and a cancel.
 */
#include "common/components/TouchNodeComponent.h"

DYN_IMPLEMENT_CLASS(TouchNodeComponent)

TouchNodeComponent* TouchNodeComponent::create() {
    return dynCreateWithInit<TouchNodeComponent>();
}

bool TouchNodeComponent::touchBeganLis(eng::Touch* touch, eng::Event*) {
    // A refused touch is not claimed, so its moves and its end do not come here either.
    if (!isPointInNode(getOwner(), touch->getLocation())) return false;
    _locationPoint = touch->getLocation();
    dispatcherEvent(ComponentTouchBegan);
    return true;
}

void TouchNodeComponent::touchMoveLis(eng::Touch* touch, eng::Event*) {
    dispatcherEventWithData(ComponentTouchMove, DynAny(touch->getLocation()));
    watchStand(touch->getLocation());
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
