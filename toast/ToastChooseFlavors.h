// Colouring the toast spread: a bowl of plain spread flies in and five colour bottles rock in.
// One after the other, in any order, a bottle is dragged to the bowl, tilted (or tapped) to pour
// a drop of its colour, and sent away; the spoon comes and the player stirs until the colour is
// mixed in over three pictures. Between colours the bowl goes out and comes back plain; after the
// fifth the food's next step follows.
#pragma once

#include "common/make/BaseMakeLayer.h"

#include <string>
#include <vector>

namespace eng {
class GridNode;
}
class TimerChangeComponent;

class ToastChooseFlavors : public BaseMakeLayer {
public:
    static constexpr const char* kFile = "Toast/ChooseFlavors.csb";
    static constexpr const char* kDropPicture = "Toast/PNG/toast_4/bowl_foodcoloring_%s.png";
    static constexpr const char* kMixPicture = "Toast/PNG/toast_4/bowl_mix_%s%d.png";
    static constexpr const char* kFlyInSound = "sound/general/ingredients_fly_in.mp3";
    static constexpr const char* kMixedSound = "sound/general/draw_success.mp3";
    static constexpr const char* kMixedParticles = "particles/decorateParticle.plist";
    static constexpr int kColours = 5;
    static constexpr float kMixSecondsPerPicture = 1.4f;
    // From the start of a pour to its end: the drop falls for 1 s of it.
    static constexpr float kPourSeconds = 1.4f;
    // A bottle's nozzle tip (fractions of its size, a tenth below its top middle, where the drop
    // of colour leaves it): what the player brings over the bowl, the pourer's check point.
    static constexpr eng::Vec2 kBottleSpout{0.5f, 0.9f};

    static ToastChooseFlavors* create() { return dynFinishCreate(new (std::nothrow) ToastChooseFlavors()); }
    static eng::Scene* createScene() { return createStepScene<ToastChooseFlavors>(); }

    bool init() override;
    void onEnterTransitionDidFinish() override;
    void startFall(ZoComponent* component, OperateListner* listener) override;
    void fallEnd(ZoComponent* component, OperateListner* listener) override;
    // The colour is mixed in (the picture change's "FrameChangeeEnd").
    void timerLisEnd(ZoComponent* component, OperateListner* listener);

    int getPouredColours() const { return _pouredColours; }
    const std::vector<std::string>& getColourNames() const { return _colourNames; }
    eng::GridNode* getWobbleGrid() const { return _wobbleGrid; }

protected:
    ToastChooseFlavors() = default;
    eng::Node* node(const std::string& name) const { return _studioLayer->getNodeByName(name); }

    // Entry.
    void showBottle(int k);
    // Every bottle still in the scene but `except` takes a pourer's drag, or none does.
    void enableBottles(bool enabled, const eng::Node* except = nullptr);
    // A bottle poured: the spoon comes in and the stirring is set up.
    void bringSpoon(const std::string& colour);
    void prepareStirring(const std::string& colour);
    // After each colour.
    void afterColour();
    void bringPlainBowl();

    eng::Node* _spoon = nullptr;
    eng::GridNode* _wobbleGrid = nullptr; // in the tree, holding "mixLayer"
    int _pouredColours = 0;
    std::vector<std::string> _colourNames{"green", "blue", "yellow", "red", "purple"};
    // A bottle has reached the bowl and its colour is not yet mixed in and the bowl back.
    bool _colourInProgress = false;
};
