// Turns the device's acceleration into component events: samples that change
// by less than the change interval are dropped, the rest go to
// dispatcherAccelEvent, which subclasses give a meaning. Steps switch the
// accelerometer on themselves.
#pragma once

#include "common/components/ZoComponent.h"

#include "engine/events/Event.h"

class AccleComponent : public ZoComponent {
    DYN_DECLARE_CLASS(AccleComponent)

    static AccleComponent* create();

    virtual float getMagnification() const { return _magnification; }
    virtual void setMagnification(float m) { _magnification = m; }
    virtual const eng::Vec3& getChangeInterval() const { return _changeInterval; }
    virtual void setChangeInterval(const eng::Vec3& interval) { _changeInterval = interval; }
    virtual void accelEvent(eng::Acceleration* acceleration, eng::Event* event);
    virtual void dispatcherAccelEvent(eng::Acceleration* acceleration, eng::Event* event) {}
    eng::EventListener* createLis() override;

    const eng::Vec3& getLastSample() const { return _lastSample; }

protected:
    AccleComponent() = default;
    float _magnification = 1;
    eng::Vec3 _changeInterval{0.025f, 0, 0};
    eng::Vec3 _lastSample;
};
