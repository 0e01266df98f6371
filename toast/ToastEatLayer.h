// The toast's eat step: the toast with its spread and the sprinkles the step before saved flies
// in along an arc; each tap bites a hole into it while the share that is gone is measured twice
// a second. When more than 86 % is gone, next and eat-again come and what is left crumbles away.
#pragma once

#include "common/eating/BaseEatLayer.h"
#include "common/eating/CheckEatPercent.h"
#include "common/eating/EatSprite.h"

#include <vector>

class ToastEatLayer : public BaseEatLayer {
public:
    static constexpr const char* kFile = "Toast/EatLayer.csb";
    static constexpr const char* kBitePicture = "PNG/eat.png";
    static constexpr const char* kBiteParticles = "biting.plist";
    static constexpr const char* kBiteSound = "sound/eat 2.mp3";
    // The smooth spread under the sprinkles, and the plain bread that shows around each bite.
    static constexpr const char* kSpreadPicture = "Toast/PNG/toast_6/toast_mix2.png";
    static constexpr const char* kBreadPicture = "Toast/PNG/toast_6/toast.png";
    static constexpr float kCheckInterval = 0.5f;
    // The toast counts as eaten when more than this share is gone.
    static constexpr float kEatenShare = 0.86f;
    static constexpr float kFlySeconds = 1.25f;
    // How long what is left of the eaten toast takes to crumble away.
    static constexpr float kCrumbleSeconds = 0.8f;
    // A tap is a short press of the hand prompt.
    static constexpr float kPromptHold = 0.1f;

    static ToastEatLayer* create() { return dynFinishCreate(new (std::nothrow) ToastEatLayer()); }
    static eng::Scene* createScene() { return createStepScene<ToastEatLayer>(); }

    bool init() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void initFood() override;
    void checkEnd() override;
    // A measurement of the eaten share (after the toast has landed).
    void eaten(float share);

    CheckEatPercent* getChecker() const { return _checker.get(); }
    const std::vector<eng::RefPtr<EatSprite>>& getEatSprites() const { return _eatSprites; }

protected:
    ToastEatLayer() { _btnNames = {"btn_home", "btn_camer"}; }
    EatSprite* makeToast(eng::Node* container);
    void flyIn(eng::Node* container);
    void landed(eng::Node* container);

    eng::RefPtr<CheckEatPercent> _checker;
    std::vector<eng::RefPtr<EatSprite>> _eatSprites;
};
