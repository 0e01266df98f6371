#include "screens/LoadingLayer.h"

#include "common/frame/MyDialog.h"
#include "screens/HomeLayer.h"
#include "screens/LoadingAnimation.h"
#include "screens/Zo_adLoadingLayer.h"

#include "engine/scene/Director.h"
#include "engine/scene/Transition.h"

using namespace eng;

LoadingLayer* LoadingLayer::create() {
    return dynFinishCreate(new (std::nothrow) LoadingLayer());
}

bool LoadingLayer::init() {
    if (!BaseStepLayer::init()) return false;
    _studioLayer = StudioLayer::create(LoadingAnimation::kFile);
    if (!_studioLayer) return false;
    addChild(_studioLayer.get());
    LoadingAnimation::start(this, _studioLayer.get());
    scheduleOnce([this](float) { enCallBack(); }, kLoadingSeconds, "loading.done");
    return true;
}

void LoadingLayer::enCallBack() {
    Scene* scene = Scene::create();
    if (HomeLayer* home = HomeLayer::create()) scene->addChild(home);
    Director::getInstance()->replaceScene(TransitionPageTurn::create(1.2f, scene, false));
    insertBtnClick("btn_more", [](ui::Widget*) { WuSystemFunction().showMoreGame(); });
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
        if (result != 0) return;
        AdLoadingLayerBase::loadingDoneCallback = [] { goHome(); };
        Zo_adLoadingLayer::show();
    });
    scene->addChild(dialog);
}

void LoadingLayer::goHome() {
    Director* director = Director::getInstance();
    director->popToRootScene();
    AdLoadingLayerBase::loadingDoneCallback = nullptr;
    Scene* scene = Scene::create();
    if (HomeLayer* home = HomeLayer::create()) scene->addChild(home);
    director->replaceScene(TransitionPageTurn::create(1.2f, scene, false));
}
