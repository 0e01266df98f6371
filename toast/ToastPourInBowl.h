// Spooning the toast spread: the big bowl of mixed spread arcs in, then a small bowl and a spoon.
// Five times the player scoops with a stroke down and to the left in the big bowl (its mixture
// sinks a little each time) and empties the spoon into the small bowl, which sparkles, leaves and
// comes back empty. After the fifth the spoon leaves, a celebration plays and the food's next step
// follows.
#pragma once

#include "common/spoon/SpoonStepLayer.h"

class ToastPourInBowl : public SpoonStepLayer {
    DYN_DECLARE_CLASS(ToastPourInBowl)

public:
    static constexpr const char* kFile = "Toast/PourInBowl.csb";
    static constexpr const char* kFlyInSound = "sound/general/ingredients_fly_in.mp3";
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

    int getSpoonfuls() const { return _spoonfuls; }

protected:
    ToastPourInBowl() = default;
    void clipMixture();
    void bringSmallBowlAndSpoon();
    // The big bowl's mixture sinks as the spoon fills.
    void scooping(int) override;
    eng::Node* carryPromptTarget() const override { return _studioLayer->getNodeByName("smallbowl"); }
    void moveToDrop(int) override;
    // The portion lands in the small bowl.
    void dropped(int) override;
    void spoonfulPlaced();
    void sendSmallBowlAround();
    void finish();

    int _spoonfuls = 0;
};
