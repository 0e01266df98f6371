/*
 * Shows the loading artwork for a fixed time, then changes to the home screen and installs the
 * handlers that later screens share. init starts the artwork and a one-shot timer, whose end calls
 * enCallBack. The handlers capture nothing and look up the running scene when they are used, so
 * they do not depend on this screen staying alive.
 */
#include "screens/LoadingLayer.h"

#include "common/frame/MyDialog.h"
#include "common/frame/ParentalGate.h"
#include "screens/HomeLayer.h"
#include "screens/LoadingAnimation.h"

#include "engine/scene/Director.h"

using namespace eng;

LoadingLayer* LoadingLayer::create() {
    return dynFinishCreate(new (std::nothrow) LoadingLayer());
}

bool LoadingLayer::init() {
    if (!BaseStepLayer::init()) return false;
    if (!loadStudio(LoadingAnimation::kFile)) return false;
    LoadingAnimation::start(this, _studioLayer.get());
    scheduleOnce([this](float) { enCallBack(); }, kLoadingSeconds, "loading.done");
    return true;
}

void LoadingLayer::enCallBack() {
    Navigation::go<HomeLayer>(SceneChange::pageTurn(1.2f));
    installSharedHandlers();
}

void LoadingLayer::installSharedHandlers() {
    insertBtnClick("btn_more",
                   [](ui::Widget*) { ParentalGate::ask([] { WuSystemFunction().showMoreGame(); }); });
    insertBtnClick("btn_home", [](ui::Widget*) { showStartOverDialog(); });
    keyBack = [] {
        showStartOverDialog();
        return true;
    };
}

void LoadingLayer::showStartOverDialog() {
    Scene* scene = Director::getInstance()->getRunningScene();
    MyDialog* dialog = MyDialog::create(kStartOverText, MyDialog::twoBtnPath);
    if (!scene || !dialog) return;
    dialog->setCallback([](MyDialog*, int result) {
        // Only result 0 starts over, the same answer that quits in the home screen's exit dialog.
        if (result == 0) Navigation::go<HomeLayer>(homeChange().throughOverlay());
    });
    scene->addChild(dialog);
}

void LoadingLayer::goHome() {
    Navigation::go<HomeLayer>(homeChange());
}
