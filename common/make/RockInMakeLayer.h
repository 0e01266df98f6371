// The make steps whose two or more containers rock in from the sides and are poured one by one
// (the cream, the toast spread): the bowl flies in; 0.6 s later the containers set off 0.35 s
// apart, the first from the left and the others from the right; the hand shows the way to the
// bowl once the last has landed. 0.6 s after each pour the container leaves, and 0.3 s after it
// a bell rings. A step adds what its pours look like (pourInto, with the dollop and the run-out
// here) and its ending (mixEnd).
#pragma once

#include "common/make/BaseMakeLayer.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace eng {
class FiniteTimeAction;
}

class RockInMakeLayer : public BaseMakeLayer {
public:
    static constexpr const char* kFlyInSound = "sound/general/ingredients_fly_in.mp3";
    static constexpr const char* kPouredSound = "sound/general/loading_3.mp3";

    void onEnterTransitionDidFinish() override;
    // Nothing: the standard buttons are the frame's, and nothing here wiggles.
    void touchEnd(eng::ui::Widget*) override {}
    // A container starts to pour: the step's own pour of it (pourInto) into its in-bowl node
    // (the container's name followed by "Inbowl").
    void startFall(ZoComponent* component, OperateListner* listener) override;
    void fallEnd(ZoComponent* component, OperateListner* listener) override;

    // Makes the container a pourer and rocks it in after `delay` from `direction`.
    void showThing(const std::string& name, float delay, int direction);

    const std::vector<std::string>& getIngredients() const { return _ingredients; }

protected:
    explicit RockInMakeLayer(std::vector<std::string> ingredients) : _ingredients(std::move(ingredients)) {}
    // The step's set-up after the base's: the document loaded (`optional` names it may lack), the
    // bowl, its rim, the spoon and the containers hidden until they come, the stirring pictures
    // made from `mixPicture` (a format taking the picture's number, 0 to 2), the standard buttons
    // sized.
    bool loadMakeStep(const std::string& file, std::initializer_list<std::string> optional,
                      const char* mixPicture);
    void bringIngredients();
    // What the pour of this container looks like; it ends the pour when it is over.
    virtual void pourInto(DragFall* fall, eng::Node* container, eng::Node* inBowl) = 0;

    // The pours the steps share; each switches input off at its start and ends the pour (fires
    // "FallThingfallEnd") at its end.
    // A dollop: a copy of the in-bowl picture flies from the middle of the container into the
    // bowl behind its rim, growing and turning upright (0.9 s); there the in-bowl picture takes
    // its place and wobbles. `inside` (what the container showed inside it) is hidden as it leaves.
    void throwDollop(DragFall* fall, eng::Node* container, eng::Node* inBowl, const std::string& inside);
    // A container running out into the bowl: after 0.2 s its "fallEnd" fades in and its "inner"
    // slides out while what it fills (the in-bowl node, or the container itself without one) fades
    // in and grows to full size over 2.2 s; then `after`.
    void runOut(DragFall* fall, eng::Node* container, eng::Node* inBowl,
                std::vector<eng::FiniteTimeAction*> after = {});

    std::vector<std::string> _ingredients;
};
