// Mixing the toast spread: a bowl flies in, cream cheese and marshmallow fluff rock
// in from the sides; each is dragged over the bowl and tilted (or tapped) to pour: a dollop of
// cream cheese flies into the bowl, the fluff flows in with its stream. The spoon stirs until the
// spread is done, the bowl jumps with a celebration and the food's next step follows.
#pragma once

#include "common/make/RockInMakeLayer.h"

class ToastAddIngredients : public RockInMakeLayer {
    DYN_DECLARE_CLASS(ToastAddIngredients)

public:
    static constexpr const char* kFile = "Toast/AddIngredients.csb";
    static constexpr const char* kMixPicture = "Toast/PNG/toast_2/bowl_mix%d.png";
    static constexpr const char* kFluffFallPicture = "Toast/PNG/toast_2/marshmallowfluff_fall.png";

    static ToastAddIngredients* create() { return dynCreateWithInit<ToastAddIngredients>(); }
    static eng::Scene* createScene() { return createStepScene<ToastAddIngredients>(); }

    bool init() override;
    void mixEnd(ZoComponent* component, OperateListner* listener) override;

protected:
    ToastAddIngredients() : RockInMakeLayer({"creamcheese", "marshmallowfluff"}) {}
    // The cream cheese's dollop, or the fluff.
    void pourInto(DragFall* fall, eng::Node* container, eng::Node* inBowl) override;
    void pourFluff(DragFall* fall, eng::Node* jar, eng::Node* inBowl);
    void jumpAndMoveOn();
};
