#include "common/components/AccleComponent.h"

#include "engine/events/EventListener.h"

#include <cmath>

DYN_IMPLEMENT_CLASS(AccleComponent)

AccleComponent* AccleComponent::create() {
    return dynCreateWithInit<AccleComponent>();
}

eng::EventListener* AccleComponent::createLis() {
    auto* l = eng::EventListenerAcceleration::create([this](eng::Acceleration* a, eng::Event* e) {
        eng::RefPtr<ZoComponent> keep(this);
        accelEvent(a, e);
    });
    _dispatcher->addEventListenerWithSceneGraphPriority(l, _anchorNode);
    return l;
}

void AccleComponent::accelEvent(eng::Acceleration* acceleration, eng::Event* event) {
    const eng::Vec3 sample{static_cast<float>(acceleration->x), static_cast<float>(acceleration->y),
                           static_cast<float>(acceleration->z)};
    const eng::Vec3 d = sample - _lastSample;
    if (std::fabs(d.x) < _changeInterval.x || std::fabs(d.y) < _changeInterval.y ||
        !(std::fabs(d.z) > _changeInterval.z))
        return;
    _lastSample = sample;
    dispatcherAccelEvent(acceleration, event);
}
