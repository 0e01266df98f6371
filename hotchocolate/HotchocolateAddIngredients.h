// The hot chocolate's pot: the player turns the stove's knob, the fire lights and four
// ingredients fly in; each is dragged over the pot and tilted (or tapped) to pour, with its own
// animation in the pot; then the spoon stirs until the contents are done, the pot jumps and
// the food's next step follows.
#pragma once

#include "common/make/BaseMakeLayer.h"

class HotchocolateAddIngredients : public BaseMakeLayer {
    DYN_DECLARE_CLASS(HotchocolateAddIngredients)

public:
    static constexpr const char* kFile = "Hotchocolate/AddIngredients.csb";
    // The sheet that holds the stove's flame pictures.
    static constexpr const char* kFireSheet = "Hotchocolate/stove.plist";
    static constexpr const char* kFireSound = "sound/fire.mp3";
    static constexpr const char* kFlyInSound = "sound/ingredients_fly_in.mp3";
    static constexpr const char* kGeneralFlyInSound = "sound/general/ingredients_fly_in.mp3";
    static constexpr float kMixDelayPerUnit = 3.4f;

    static HotchocolateAddIngredients* create() { return dynCreateWithInit<HotchocolateAddIngredients>(); }
    static eng::Scene* createScene() { return createStepScene<HotchocolateAddIngredients>(); }

    bool init() override;
    void onEnterTransitionDidFinish() override;
    void touchEnd(eng::ui::Widget* widget) override;
    void startFall(ZoComponent* component, OperateListner* listener) override;
    void fallEnd(ZoComponent* component, OperateListner* listener) override;
    void showSpoon() override;
    void mixEnd(ZoComponent* component, OperateListner* listener) override;

    // Makes the container a pourer and flies it in after `delay` from `direction`.
    void showThing(const std::string& name, float delay, int direction);

    const std::vector<std::string>& getIngredients() const { return _ingredients; }

protected:
    HotchocolateAddIngredients() = default;
    void promptKnob();
    void lightFire();
    void promptPouring();
    // The ingredient's own way into the pot, on its in-pot picture.
    eng::FiniteTimeAction* inPotAnimation(const std::string& name, eng::Node* container, eng::Node* inPot);
    void jumpAndMoveOn();

    std::vector<std::string> _ingredients{"whitechocolatechips", "vanilla", "milk", "sprinkle"};
};
