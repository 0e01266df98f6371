// Toasting the bread: a toaster arcs in, then a plate with two slices of bread. The player
// drags both slices into the toaster's slots, pushes its slider past 70 %, and the bread toasts
// for ten seconds while the progress bar fills, smoke rises and the oven hums; then the toast
// pops up, the toaster jumps with a celebration and the food's next step follows.
#pragma once

#include "common/frame/BaseStepLayer.h"

class OperateListner;
class ZoComponent;

class ToastBakeLayer : public BaseStepLayer {
    DYN_DECLARE_CLASS(ToastBakeLayer)

public:
    static constexpr const char* kFile = "Toast/BakeLayer.csb";
    static constexpr const char* kFlyInSound = "sound/general/ingredients_fly_in.mp3";
    static constexpr const char* kOvenSound = "sound/oven_work.mp3";
    static constexpr const char* kDingSound = "sound/ding.mp3";
    static constexpr const char* kToastFrame = "Toast/PNG/toast_1/machine_toast%d.png";
    static constexpr int kToastFrames = 4;
    static constexpr float kSecondsPerFrame = 2.5f; // ten seconds of toasting in all
    // The slider starts the toasting above this percent.
    static constexpr int kSliderThreshold = 70;
    // The toaster's slots lie above its own rectangle: the drop area is moved up by this much.
    static constexpr float kDropRaise = 140;

    static ToastBakeLayer* create() { return dynCreateWithInit<ToastBakeLayer>(); }
    static eng::Scene* createScene() { return createStepScene<ToastBakeLayer>(); }

    bool init() override;
    void onEnterTransitionDidFinish() override;
    void touchEnd(eng::ui::Widget*) override {}

    // A slice was released over the toaster.
    void moveEnd(ZoComponent* component, OperateListner* listener);
    // Starts the toasting: the progress bar slides in, then ten seconds of toasting.
    void bake();

    const eng::Rect& getDropRect() const { return _dropRect; }
    int getSlicesPlaced() const { return _slicesPlaced; }

protected:
    ToastBakeLayer() = default;
    void bringPlate();
    void plateArrived();
    void sliceLanded();
    void startSlider();
    void toast();
    void popUp();
    void finish();

    eng::Rect _dropRect;
    int _slicesPlaced = 0;
};
