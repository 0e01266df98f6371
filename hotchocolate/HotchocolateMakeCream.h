// The second hot chocolate step, the cream: a bowl flies in, sugar and cream cheese rock in from
// the sides; each is dragged over the bowl and tilted (or tapped) to pour: the sugar runs out of
// its bag, a dollop of cream cheese flies into the bowl. The spoon stirs until the cream is done,
// then the spooning step follows through the advertisement overlay.
#pragma once

#include "common/make/BaseMakeLayer.h"

class HotchocolateMakeCream : public BaseMakeLayer {
    DYN_DECLARE_CLASS(HotchocolateMakeCream)

public:
    static constexpr const char* kFile = "Hotchocolate/MakeCream.csb";
    static constexpr const char* kFlyInSound = "sound/general/ingredients_fly_in.mp3";
    static constexpr const char* kPouredSound = "sound/general/loading_3.mp3";
    static constexpr const char* kSugarFallPicture = "Hotchocolate/PNG/chocolate_2/sugar_fall.png";

    static HotchocolateMakeCream* create() { return dynCreateWithInit<HotchocolateMakeCream>(); }
    static eng::Scene* createScene() { return createStepScene<HotchocolateMakeCream>(); }

    bool init() override;
    void onEnterTransitionDidFinish() override;
    // Nothing: the standard buttons are the frame's, and nothing here wiggles.
    void touchEnd(eng::ui::Widget*) override {}
    void startFall(ZoComponent* component, OperateListner* listener) override;
    void fallEnd(ZoComponent* component, OperateListner* listener) override;
    void mixEnd(ZoComponent* component, OperateListner* listener) override;

    // Makes the container a pourer and rocks it in after `delay` from `direction`.
    void showThing(const std::string& name, float delay, int direction);

    const std::vector<std::string>& getIngredients() const { return _ingredients; }

protected:
    HotchocolateMakeCream() = default;
    void bringIngredients();
    void pourSugar(DragFall* fall, eng::Node* bag, eng::Node* inBowl);

    std::vector<std::string> _ingredients{"sugar", "creamcheese"};
};
