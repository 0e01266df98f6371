#include "common/components/AccleRoteComponent.h"

DYN_IMPLEMENT_CLASS(AccleRoteComponent)

AccleRoteComponent* AccleRoteComponent::create() {
    return dynCreateWithInit<AccleRoteComponent>();
}

bool AccleRoteComponent::init() {
    if (!AccleComponent::init()) return false;
    _magnification = 90;
    return true;
}

void AccleRoteComponent::dispatcherAccelEvent(eng::Acceleration* acceleration, eng::Event*) {
    eng::Node* owner = getOwner();
    if (!isEnabled() || !owner) return;
    if (_originalRote == kUnread) _originalRote = owner->getRotation();
    _direction = _originalRote <= _endRote ? 1 : 0;
    dispatcherRote(_originalRote + _magnification * static_cast<float>(acceleration->x));
}

void AccleRoteComponent::dispatcherRote(float r) {
    eng::Node* owner = getOwner();
    if (!owner) return;
    const float previous = owner->getRotation();
    owner->setRotation(r);
    // Measured along the way from the start angle to the end angle.
    const float sign = _direction == 1 ? 1.0f : -1.0f;
    const float travelled = (r - _originalRote) * sign;
    const float span = (_endRote - _originalRote) * sign;
    if (travelled < 0) {
        owner->setRotation(_originalRote);
        return;
    }
    if (travelled >= span) {
        owner->setRotation(_endRote);
        if (_lastEvent != ACCLE_ROTE_END) {
            _lastEvent = ACCLE_ROTE_END;
            dispatcherEvent(ACCLE_ROTE_END);
        } else {
            dispatcherEvent(ACCLE_ROTE_NULL);
        }
        return;
    }
    if (_lastEvent == ACCLE_ROTE_END) {
        if (span - travelled < _backThreshold) {
            owner->setRotation(previous); // holds at the end
        } else {
            _lastEvent = ACCLE_ROTE_BACK;
            dispatcherEvent(ACCLE_ROTE_BACK);
        }
    } else {
        dispatcherEvent(ACCLE_ROTE_NULL);
    }
}
