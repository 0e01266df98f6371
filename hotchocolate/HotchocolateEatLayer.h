// The hot chocolate's eat step: the decorated cup jumps in; while the player holds a finger on
// the cup the drink, made from the picture the decoration saved, sinks inside the cup with the
// drinking sound, and lifting the finger pauses it. When it has sunk all the way it vanishes and
// next and eat-again come. Back returns to the decoration below this scene as it was left.
#pragma once

#include "common/components/TouchNodeComponent.h"
#include "common/eating/BaseEatLayer.h"
#include "common/eating/ShadeSprite.h"

#include <vector>

class HotchocolateEatLayer : public BaseEatLayer {
public:
    static constexpr const char* kFile = "Hotchocolate/EatLayer.csb";
    static constexpr const char* kSecondFlyInSound = "sound/ingredients_fly_in.mp3";
    static constexpr float kFoodDelay = 0.5f;
    // The cup's arrival: from 250 left of and 400 below its place, grown by 1.25, in one jump.
    static constexpr float kJumpSeconds = 1.4f;
    static constexpr float kJumpHeight = 350;
    static constexpr float kJumpFromX = 250, kJumpFromY = 400;
    static constexpr float kArrivalScale = 1.25f;
    // How far the drink sinks (at the default 30 points a second, about 13.2 s of holding).
    static constexpr float kDrinkDistance = 395;
    // The strip above the cup that widens the drink's outline, so that what stands above the rim
    // stays visible as it sinks: 100 wider than the cup on either side and 406 high.
    static constexpr float kOutlineMargin = 100;
    static constexpr float kOutlineHeight = 406;
    // The decoration saves "eatContainer" widened by 75 on either side and raised by 300.
    static constexpr float kHandOverWider = 150, kHandOverTaller = 300;
    // How long the hand prompt keeps pressing the cup each time: drinking is holding.
    static constexpr float kPromptHold = 0.9f;

    static HotchocolateEatLayer* create() {
        return dynFinishCreate(new (std::nothrow) HotchocolateEatLayer());
    }
    static eng::Scene* createScene() { return createStepScene<HotchocolateEatLayer>(); }

    bool init() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void touchEnd(eng::ui::Widget* widget) override;
    void initFood() override;

    const std::vector<eng::RefPtr<Mip::ShadeSprite>>& getDrinks() const { return _drinks; }

protected:
    HotchocolateEatLayer() = default;
    void slideInButtons();
    void jumpCupIn();
    void listenToSips();
    void makeDrink();
    // The drink of the hand-over picture; without a readable one, the cup's own chocolate alone.
    Mip::ShadeSprite* newDrink(const eng::Size& container) const;
    void widenOutline(Mip::ShadeSprite* drink);
    void sinkCupWith(Mip::ShadeSprite* drink);
    void drunk(Mip::ShadeSprite* drink);
    void backToDecoration();

    struct ButtonPlace {
        eng::Node* node; // part of the tree
        eng::Vec2 place;
        int side;
    };
    // The buttons that slide in at the entry, from their sides to their places.
    std::vector<ButtonPlace> _buttonPlaces;
    std::vector<eng::RefPtr<Mip::ShadeSprite>> _drinks;
    eng::RefPtr<TouchNodeComponent> _sip;
};
