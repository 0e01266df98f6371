// The game's title page: two food pictures arc in, the logo spins into place
// with its glow and particles, the play and more-games buttons arrive, over the
// title music. Play goes, through the overlay, to the next-layer setting's screen.
#pragma once

#include "screens/BaseHomeLayer.h"

class HomeLayer : public BaseHomeLayer {
public:
    static constexpr const char* kFile = "HomeLayer.csb";
    static constexpr const char* kMusic = "sound/start page.mp3";
    static constexpr const char* kFlyInSound = "sound/general/ingredients_fly_in.mp3";
    static constexpr const char* kLogoSound = "sound/general/award stick_in.mp3";

    static HomeLayer* create();
    static eng::Scene* createScene() { return createStepScene<HomeLayer>(); }
    bool init() override;
    void playClick() override;
    void showAdsCallBack() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;

protected:
    HomeLayer() = default;
    void showSecondFood();
    void showLogo();
    void showButtons();
};
