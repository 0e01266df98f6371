// Spooning the toast spread: the big bowl of mixed spread arcs in, then a small bowl and a spoon.
// Five times the player scoops with a stroke down and to the left in the big bowl (its mixture
// sinks a little each time) and empties the spoon into the small bowl, which sparkles, leaves and
// comes back empty. After the fifth the spoon leaves, a celebration plays and the step hands over
// to colouring through the advertisement overlay.
#pragma once

#include "common/frame/BaseStepLayer.h"

class OperateListner;
class TouchMoveComponent;
class ZoComponent;

class ToastPourInBowl : public BaseStepLayer {
    DYN_DECLARE_CLASS(ToastPourInBowl)

public:
    static constexpr const char* kFile = "Toast/PourInBowl.csb";
    static constexpr const char* kFlyInSound = "sound/general/ingredients_fly_in.mp3";
    static constexpr const char* kAddSound = "sound/add.mp3";
    static constexpr const char* kSuccessSound = "sound/general/draw_success.mp3";
    static constexpr const char* kSparkle = "particles/decorateParticle.plist";
    static constexpr int kSpoonfuls = 5;
    // How far the big bowl's mixture sinks with each scoop.
    static constexpr float kSink = 25;

    static ToastPourInBowl* create() { return dynCreateWithInit<ToastPourInBowl>(); }
    static eng::Scene* createScene() { return createStepScene<ToastPourInBowl>(); }

    bool init() override;
    void onEnterTransitionDidFinish() override;
    void touchEnd(eng::ui::Widget*) override {}

    // A move of the spoon while it waits to scoop.
    void get(ZoComponent* component, OperateListner* listener);
    // The full spoon released over the small bowl.
    void put(ZoComponent* component, OperateListner* listener);

    int getSpoonfuls() const { return _spoonfuls; }

protected:
    ToastPourInBowl() = default;
    void clipMixture();
    void bringSmallBowlAndSpoon();
    void startScooping();
    void startCarrying();
    void emptySpoon();
    void spoonfulPlaced();
    void sendSmallBowlAround();
    void finish();

    int _spoonfuls = 0;
};
