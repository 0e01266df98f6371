// The first screen: the loading artwork for 6 s, then the home screen with a
// page turn. At that moment it installs the shared handlers every later
// screen uses: "btn_more" (more games), "btn_home" and the back key (the
// start-over dialog).
#pragma once

#include "common/frame/BaseStepLayer.h"
#include "common/frame/Navigation.h"

class MyDialog;

class LoadingLayer : public BaseStepLayer {
public:
    static constexpr const char* kStartOverText = "Do you want to start over with a new game?";
    static constexpr float kLoadingSeconds = 6.0f;

    static LoadingLayer* create();
    bool init() override;
    void enCallBack();
    // The shared handlers every later screen uses: "btn_more", "btn_home" and the back key.
    static void installSharedHandlers();

    // The start-over dialog on the running scene; yes goes home through the overlay.
    static void showStartOverDialog();
    // The way home: the scene stack dropped to its root and a page turn of 1.2 s to a new home screen.
    static SceneChange homeChange() { return SceneChange::pageTurn(1.2f).fromRoot(); }
    static void goHome();

protected:
    LoadingLayer() = default;
};
