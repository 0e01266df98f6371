#include "common/frame/Navigation.h"

#include "common/frame/AdLoadingLayerBase.h"
#include "common/frame/BaseStepLayer.h"
#include "common/registry/DynObject.h"

#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"

using namespace eng;

namespace Navigation {

namespace {
// A picture of a quarter of a megapixel or more (a megabyte).
constexpr std::size_t kLargePicturePixels = 256 * 1024;
} // namespace

void perform(const SceneChange& change, Scene* scene) {
    if (!scene) return;
    Director* director = Director::getInstance();
    if (change.isFromRoot()) director->popToRootScene();
    Scene* next = scene;
    switch (change.kind()) {
    case SceneChange::Kind::Plain:
        break;
    case SceneChange::Kind::PageTurn:
        next = TransitionPageTurn::create(change.seconds(), scene, false);
        break;
    case SceneChange::Kind::Fade:
        next = TransitionFade::create(change.seconds(), scene, Color3B::WHITE);
        break;
    }
    if (change.isPushed())
        director->pushScene(next);
    else
        director->replaceScene(next);
}

void go(const SceneChange& change, SceneMaker make, std::function<void()> before) {
    auto changeNow = [change, make = std::move(make), before = std::move(before)] {
        if (before) before();
        // A change to a new stack ends the scenes hidden below this one first.
        if (change.isFromRoot()) Director::getInstance()->dropScenesBelowRunning();
        // The large pictures the screen being left no longer shows go before the next one loads
        // its own; small ones the next screen may show again stay until its transition has ended.
        TextureCache::getInstance()->removeUnusedTextures(kLargePicturePixels);
        if (make) perform(change, make());
    };
    if (!change.isThroughOverlay()) {
        changeNow();
        return;
    }
    AdLoadingLayerBase::loadingDoneCallback = [changeNow] {
        // The slot is emptied first; this action keeps its own copy of what it does.
        auto keep = changeNow;
        AdLoadingLayerBase::loadingDoneCallback = nullptr;
        keep();
    };
    AdLoadingLayerBase::requestGameOverlay();
}

Scene* sceneOfClass(const std::string& className) {
    DynObject* object = DynObject::createDynObject(className);
    auto* step = dynamic_cast<BaseStepLayer*>(object);
    if (!step) {
        if (object && !dynamic_cast<Ref*>(object)) delete object; // a bare registry object
        return nullptr;
    }
    Scene* scene = Scene::create();
    scene->addChild(step);
    return scene;
}

void openOverlay() {
    AdLoadingLayerBase::requestGameOverlay();
}

} // namespace Navigation
