// The first screen: the loading artwork for 6 s, then the home screen with a
// page turn. At that moment it installs the shared handlers every later
// screen uses: "btn_more" (more games), "btn_home" and the back key (the
// start-over dialog).
#pragma once

#include "common/frame/BaseStepLayer.h"

class MyDialog;

class LoadingLayer : public BaseStepLayer {
public:
    static constexpr const char* kStartOverText = "Do you want to start over with a new game?";
    static constexpr float kLoadingSeconds = 6.0f;

    static LoadingLayer* create();
    bool init() override;
    void enCallBack();

    // The start-over dialog on the running scene; yes goes home through the overlay.
    static void showStartOverDialog();
    // Drops the scene stack to its root and turns the page to a new home screen.
    static void goHome();

protected:
    LoadingLayer() = default;
};
