// Reacts to touches on its owner without moving it: began, each move with the
// touch location, a stand after 0.4 s of a still finger, and an end inside the
// owner or a cancel when lifted outside it.
#pragma once

#include "common/components/TouchComponent.h"

class TouchNodeComponent : public TouchComponent {
    DYN_DECLARE_CLASS(TouchNodeComponent)

    static TouchNodeComponent* create();

    virtual const eng::Vec2& getLocationPoint() const { return _locationPoint; }
    virtual void setLocationPoint(const eng::Vec2& point) { _locationPoint = point; }

    bool touchBeganLis(eng::Touch* touch, eng::Event* event) override;
    void touchMoveLis(eng::Touch* touch, eng::Event* event) override;
    void touchEndLis(eng::Touch* touch, eng::Event* event) override;
    void touchCanceLis(eng::Touch* touch, eng::Event* event) override;

protected:
    TouchNodeComponent() = default;
    eng::Vec2 _locationPoint;
};
