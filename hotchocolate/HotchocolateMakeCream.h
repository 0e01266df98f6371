// The hot chocolate's cream: a bowl flies in, sugar and cream cheese rock in from the sides; each
// is dragged over the bowl and tilted (or tapped) to pour: the sugar runs out of its bag, a dollop
// of cream cheese flies into the bowl. The spoon stirs until the cream is done, then the food's
// next step follows.
#pragma once

#include "common/make/RockInMakeLayer.h"

class HotchocolateMakeCream : public RockInMakeLayer {
    DYN_DECLARE_CLASS(HotchocolateMakeCream)

public:
    static constexpr const char* kFile = "Hotchocolate/MakeCream.csb";
    static constexpr const char* kMixPicture = "Hotchocolate/PNG/chocolate_2/bowl_mix%d.png";
    static constexpr const char* kSugarFallPicture = "Hotchocolate/PNG/chocolate_2/sugar_fall.png";

    static HotchocolateMakeCream* create() { return dynCreateWithInit<HotchocolateMakeCream>(); }
    static eng::Scene* createScene() { return createStepScene<HotchocolateMakeCream>(); }

    bool init() override;
    void mixEnd(ZoComponent* component, OperateListner* listener) override;

protected:
    HotchocolateMakeCream() : RockInMakeLayer({"sugar", "creamcheese"}) {}
    // The cream cheese's dollop, or the sugar.
    void pourInto(DragFall* fall, eng::Node* container, eng::Node* inBowl) override;
    void pourSugar(DragFall* fall, eng::Node* bag, eng::Node* inBowl);
};
