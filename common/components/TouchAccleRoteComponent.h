// The tilt to rotation of AccleRoteComponent, with a tap on the owner as a
// shortcut: a tap puts the owner at the end angle and reports "ACCLE_ROTE_END".
#pragma once

#include "common/components/AccleRoteComponent.h"
#include "common/components/TouchNodeComponent.h"

class TouchAccleRoteComponent : public AccleRoteComponent {
    DYN_DECLARE_CLASS(TouchAccleRoteComponent)

    static TouchAccleRoteComponent* create();
    bool init() override;

    TouchNodeComponent* getTouchComponent() const { return _touch.get(); }

protected:
    TouchAccleRoteComponent() = default;
    void tapped();

    eng::RefPtr<TouchNodeComponent> _touch;
};
