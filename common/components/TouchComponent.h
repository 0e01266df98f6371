// The base of touch components: a one-touch-at-a-time listener registered
// against the anchor node, whose four handlers call the four touch operations.
#pragma once

#include "common/components/ZoComponent.h"

#include "engine/events/Event.h"

class TouchComponent : public ZoComponent {
    DYN_DECLARE_CLASS(TouchComponent)

    static TouchComponent* create();

    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return _swallowTouches; }
    // Whether `point` (world), converted into the node's space, lies in (0, 0)..content size.
    static bool isPointInNode(const eng::Node* node, const eng::Vec2& point);

    virtual bool isCotain(eng::Touch* touch) { return true; }
    virtual bool touchBeganLis(eng::Touch* touch, eng::Event* event) { return isCotain(touch); }
    virtual void touchMoveLis(eng::Touch* touch, eng::Event* event) {}
    virtual void touchEndLis(eng::Touch* touch, eng::Event* event) {}
    virtual void touchCanceLis(eng::Touch* touch, eng::Event* event) {}
    eng::EventListener* createLis() override;
    void onAdd() override { ZoComponent::onAdd(); }

protected:
    TouchComponent() = default;
    bool _swallowTouches = true;
};
