/*
 * Adds a touch component of its own in init and routes its touch end to tapped, which finishes the
 * rotation at once and then disables this component.
 */
#include "common/components/TouchAccleRoteComponent.h"

DYN_IMPLEMENT_CLASS(TouchAccleRoteComponent)

TouchAccleRoteComponent* TouchAccleRoteComponent::create() {
    return dynCreateWithInit<TouchAccleRoteComponent>();
}

bool TouchAccleRoteComponent::init() {
    if (!AccleRoteComponent::init()) return false;
    _touch = TouchNodeComponent::create();
    if (!_touch) return false;
    _touch->setSwallowTouches(false);
    _touch->addListners(ComponentTouchEnd, [this](ZoComponent*, OperateListner*) { tapped(); });
    addComponent(_touch);
    return true;
}

void TouchAccleRoteComponent::tapped() {
    // Touch goes off before the event is sent; the component itself stays enabled until the
    // listeners have run.
    _touch->setEnabled(false);
    if (eng::Node* owner = getOwner()) owner->setRotation(_endRote);
    dispatcherEvent(ACCLE_ROTE_END);
    setEnabled(false);
}
