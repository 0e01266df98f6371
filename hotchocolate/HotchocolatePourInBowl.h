// Sharing the mixture out: three times the player scoops with a stroke down and to the left in the
// big bowl, whose mixture sinks, and empties the spoon into a small bowl still empty; then the
// bowls jump into a row, the step celebrates and turns the page to the colour step.
#pragma once

#include "common/components/OperateListner.h"
#include "common/components/ZoPolygon.h"
#include "common/frame/BaseStepLayer.h"

#include <vector>

class TouchMoveComponent;
class ZoComponent;

class HotchocolatePourInBowl : public BaseStepLayer {
    DYN_DECLARE_CLASS(HotchocolatePourInBowl)

public:
    static constexpr const char* kFile = "Hotchocolate/PourInBowl.csb";
    static constexpr const char* kFlyInSound = "sound/general/ingredients_fly_in.mp3";
    static constexpr const char* kPourSound = "sound/add.mp3";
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

    // A move of the spoon while scooping: scoops on a stroke down and to the left inside the big bowl.
    void get(ZoComponent* component, OperateListner* listener);
    // The full spoon released over small bowl k (the payload).
    void put(ZoComponent* component, OperateListner* listener);

    int getFilledBowls() const { return _filledBowls; }
    ZoPolygon* getSmallBowlTarget(int i) const { return _smallBowlTargets.at(i).get(); }

protected:
    HotchocolatePourInBowl() = default;

    // Set-up: the big bowl's mixture redrawn inside its own outline so that it can sink.
    void clipBigBowlMixture();
    // Entry: small bowl i arcs in from the lower right; after the last one, the spoon.
    void bringInBowl(int i);
    void bringInSpoon();
    // Waiting for a scooping stroke, with the hand showing one at the spoon.
    void startScooping();
    void scoop();
    // Waiting for the full spoon to be released over an empty small bowl.
    void startCarrying();
    void pourInto(int k);
    void bowlFilled(int k);
    // After the third bowl: the spoon and the big bowl leave, the bowls jump into a row.
    void finale();
    void goToColours();

    eng::Node* smallBowl(int i) const;
    eng::Node* sceneNode(const char* name) const { return _studioLayer->getNodeByName(name); }
    void removeSpoonDrag();

    int _filledBowls = 0;
    std::vector<eng::RefPtr<ZoPolygon>> _smallBowlTargets;
};
