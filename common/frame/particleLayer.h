// The celebration overlay a step adds on top of itself when a task is done:
// the particle document covering the visible area, with its sound.
#pragma once

#include "common/frame/BaseStepLayer.h"

class particleLayer : public BaseStepLayer {
public:
    static constexpr const char* kFile = "particleLayer.csb";
    static particleLayer* create();
    bool init() override;
    void touchEnd(eng::ui::Widget*) override {}

protected:
    particleLayer() { _btnNames.clear(); }
};
