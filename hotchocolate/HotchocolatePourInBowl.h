// Sharing the mixture out: three times the player scoops with a stroke down and to the left in the
// big bowl, whose mixture sinks, and empties the spoon into a small bowl still empty; then the
// bowls jump into a row, the step celebrates and the food's next step follows.
#pragma once

#include "common/spoon/SpoonStepLayer.h"

#include <vector>

class HotchocolatePourInBowl : public SpoonStepLayer {
    DYN_DECLARE_CLASS(HotchocolatePourInBowl)

public:
    static constexpr const char* kFile = "Hotchocolate/PourInBowl.csb";
    static constexpr const char* kFlyInSound = "sound/general/ingredients_fly_in.mp3";
    static constexpr const char* kSuccessSound = "sound/general/draw_success.mp3";
    static constexpr const char* kSparkle = "particles/decorateParticle.plist";
    static constexpr int kBowls = 3;
    // How far the big bowl's mixture sinks with each scoop.
    static constexpr float kSinkPerScoop = 25;

    static HotchocolatePourInBowl* create() { return dynCreateWithInit<HotchocolatePourInBowl>(); }
    static eng::Scene* createScene() { return createStepScene<HotchocolatePourInBowl>(); }

    bool init() override;
    void onEnterTransitionDidFinish() override;
    void touchEnd(eng::ui::Widget*) override {}

    int getFilledBowls() const { return _filledBowls; }
    ZoPolygon* getSmallBowlTarget(int i) const { return _places.at(i).get(); }

protected:
    HotchocolatePourInBowl() = default;

    // Set-up: the big bowl's mixture redrawn inside its own outline so that it can sink.
    void clipBigBowlMixture();
    // Entry: small bowl i arcs in from the lower right; after the last one, the spoon.
    void bringInBowl(int i);
    void bringInSpoon();
    // The big bowl's mixture sinks as the spoon fills.
    void scooping(int) override;
    // The hand shows the way to the first small bowl until it is filled.
    eng::Node* carryPromptTarget() const override;
    eng::Node* carryHintTarget() const override;
    void moveToDrop(int k) override;
    // The portion lands in small bowl k (filled, it takes no more).
    void dropped(int k) override;
    void bowlFilled(int k);
    // After the third bowl: the spoon and the big bowl leave, the bowls jump into a row.
    void finale();
    // The celebration, then the flow's next step.
    void celebrateAndMoveOn();

    eng::Node* smallBowl(int i) const;
    eng::Node* sceneNode(const char* name) const { return _studioLayer->getNodeByName(name); }

    int _filledBowls = 0;
    std::vector<bool> _filled = std::vector<bool>(kBowls); // small bowl k has its portion
};
