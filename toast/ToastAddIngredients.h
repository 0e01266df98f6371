// The toast's second step, the spread: a bowl flies in, cream cheese and marshmallow fluff rock
// in from the sides; each is dragged over the bowl and tilted (or tapped) to pour: a dollop of
// cream cheese flies into the bowl, the fluff flows in with its stream. The spoon stirs until the
// spread is done, the bowl jumps with a celebration and the page turns to spooning.
#pragma once

#include "common/make/BaseMakeLayer.h"

class ToastAddIngredients : public BaseMakeLayer {
    DYN_DECLARE_CLASS(ToastAddIngredients)

public:
    static constexpr const char* kFile = "Toast/AddIngredients.csb";
    static constexpr const char* kMixPicture = "Toast/PNG/toast_2/bowl_mix%d.png";
    static constexpr const char* kFluffFallPicture = "Toast/PNG/toast_2/marshmallowfluff_fall.png";
    static constexpr const char* kFlyInSound = "sound/general/ingredients_fly_in.mp3";
    static constexpr const char* kPouredSound = "sound/general/loading_3.mp3";

    static ToastAddIngredients* create() { return dynCreateWithInit<ToastAddIngredients>(); }
    static eng::Scene* createScene() { return createStepScene<ToastAddIngredients>(); }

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
    ToastAddIngredients() = default;
    void bringIngredients();
    void pourFluff(DragFall* fall, eng::Node* jar, eng::Node* inBowl);
    void jumpAndMoveOn();

    std::vector<std::string> _ingredients{"creamcheese", "marshmallowfluff"};
};
