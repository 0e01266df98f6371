// Pouring into the cup: the cup flies in, then the pot, which lands already in its pouring place
// and pose, so the player only tilts the device (or taps the pot) to pour. The stream falls from
// the pot's lip, the pot rises as it empties, the chocolate slides out of the pot inside its
// outline while the chocolate in the cup rises inside the cup's; 1.2 s after the pour the food's next
// step follows. No stirring: the document has no spoon.
#pragma once

#include "common/make/BaseMakeLayer.h"

class HotchocolatePourInCup : public BaseMakeLayer {
    DYN_DECLARE_CLASS(HotchocolatePourInCup)

public:
    static constexpr const char* kFile = "Hotchocolate/PourInCup.csb";
    static constexpr const char* kFlyInSound = "sound/general/ingredients_fly_in.mp3";
    // The stream's two pictures, swapped while it falls.
    static constexpr const char* kStreamPictures[] = {"Hotchocolate/PNG/fall/0.png",
                                                      "Hotchocolate/PNG/fall/1.png"};
    static constexpr float kPourSeconds = 4.0f;
    // How far the pot rises while it empties.
    static constexpr float kPotRise = 120.0f;
    // After the pour the step waits this long before the flow's next step replaces it.
    static constexpr float kNextAfter = 1.2f;

    static HotchocolatePourInCup* create() { return dynCreateWithInit<HotchocolatePourInCup>(); }
    static eng::Scene* createScene() { return createStepScene<HotchocolatePourInCup>(); }

    bool init() override;
    void onEnterTransitionDidFinish() override;
    // Nothing: the standard buttons are the frame's, and nothing here wiggles.
    void touchEnd(eng::ui::Widget*) override {}
    void startFall(ZoComponent* component, OperateListner* listener) override;
    void fallEnd(ZoComponent* component, OperateListner* listener) override;

protected:
    HotchocolatePourInCup() = default;
    // The chocolate in the cup, below the cup's outline until the pour fills it.
    eng::Node* cupChocolate() const;
    void emptyTheCup();
    void bringPot();
    // The pot is a pourer standing in "limit" from the start: it takes its pouring pose as if
    // it had been dragged there.
    void potLanded(eng::Node* pot);
    void startStream();
};
