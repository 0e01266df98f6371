// What both eat steps share: the food arrives while the whole input is off, the finished food
// brings the next and eat-again buttons, the camera opens the album pop-up, eat-again opens the
// step afresh with the same picture, and next goes on as the food's flow says (its first making
// step again, through the advertisement overlay). Each food's step builds and eats its own food.
#pragma once

#include "common/frame/BaseStepLayer.h"

#include <string>

class BaseEatLayer : public BaseStepLayer {
public:
    static constexpr const char* kMusic = "sound/start page.mp3";
    static constexpr const char* kCameraSound = "sound/camera.mp3";
    static constexpr const char* kFlyInSound = "sound/general/ingredients_fly_in.mp3";
    static constexpr float kSlideSeconds = 1.1f;

    // The picture of the finished food the step before saved (HandOverPicture).
    static std::string handOverPath();

    // Builds the food and starts its arrival.
    virtual void initFood() = 0;
    // The food is eaten: next slides in from the right, eat-again (unless already shown) from the top.
    virtual void checkEnd();
    // The camera: a photo of the step without its buttons ("uiLayer"), shown in the album pop-up.
    void saveAbumle();

    const eng::Vec2& getEatAgainPosition() const { return _eatAgainPosition; }

    // The base behaviour, the music, the input off while the food arrives, the eat-again place noted.
    void onEnterTransitionDidFinish() override;
    // A step left while its food was still arriving gives the input back.
    void onExitTransitionDidStart() override;
    // The camera, eat-again and next; other buttons do nothing.
    void touchEnd(eng::ui::Widget* widget) override;

protected:
    BaseEatLayer() = default;
    // The engine's whole input dispatch (touches and keys).
    void setInputOn(bool on);
    // The hand presses on the food, over and over, until the player first touches it (stopPrompt).
    void showEatPrompt(eng::Node* food, float holdSeconds);

    eng::Vec2 _eatAgainPosition;

private:
    bool _inputOff = false;
};
