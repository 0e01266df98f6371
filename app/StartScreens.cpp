#include "app/StartScreens.h"

#include "common/frame/BaseStepLayer.h"
#include "common/frame/Navigation.h"
#include "hotchocolate/HotchocolateChooseRainbowFlavors.h"
#include "hotchocolate/HotchocolateDecorationLayer.h"
#include "hotchocolate/HotchocolateEatLayer.h"
#include "screens/HomeLayer.h"
#include "screens/LoadingLayer.h"
#include "toast/ToastChooseFlavors.h"
#include "toast/ToastEatLayer.h"

#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

struct StartScreen {
    const char* name;
    eng::Scene* (*make)();
    // The shared handlers the loading screen installs are in place (every screen after it).
    bool sharedHandlers = true;
};

// The screens that are not in the class registry.
const StartScreen kUnregistered[] = {
    {"LoadingLayer", createStepScene<LoadingLayer>, false},
    {"HomeLayer", HomeLayer::createScene},
    {"HotchocolateChooseRainbowFlavors", HotchocolateChooseRainbowFlavors::createScene},
    {"HotchocolateDecorationLayer", HotchocolateDecorationLayer::createScene},
    {"HotchocolateEatLayer", HotchocolateEatLayer::createScene},
    {"ToastEatLayer", ToastEatLayer::createScene},
    {"ToastChooseFlavors", ToastChooseFlavors::createScene},
};

const StartScreen* findUnregistered(const std::string& name) {
    for (const StartScreen& s : kUnregistered)
        if (name == s.name) return &s;
    return nullptr;
}

// The screens that show the food as the step before them left it: they read the hand-over picture
// from the writable folder. Started directly, each gets its food's sample of that picture.
struct HandOverReader {
    const char* name;
    const char* sample; // a resource
};
constexpr const char* kToastSample = "Toast/handover_sample.png";
const HandOverReader kHandOverReaders[] = {
    {"ToastAddSpinkleLayer", kToastSample},
    {"ToastEatLayer", "Toast/eat_handover_sample.png"},
    {"HotchocolateEatLayer", "Hotchocolate/handover_sample.png"},
};

// Screens the game pushes over the scene of the step before them. Started directly, each opens
// over the first of these scenes that can be made: that step's own, else a stand-in of the same
// food while that step is not built (going back then shows the stand-in).
struct PushedOver {
    const char* name;
    std::vector<const char*> below;
};
const PushedOver kPushedOver[] = {
    {"HotchocolateEatLayer", {"HotchocolateDecorationLayer", "HotchocolateAddIngredients"}},
};

bool isRegisteredStep(const std::string& name) {
    const auto& steps = BaseStepLayer::registeredSteps();
    return std::binary_search(steps.begin(), steps.end(), name);
}

// A new scene of a screen that can be started; nullptr for an unknown name.
eng::Scene* sceneOf(const std::string& name) {
    if (const StartScreen* entry = findUnregistered(name)) return entry->make();
    return isRegisteredStep(name) ? Navigation::sceneOfClass(name) : nullptr;
}

eng::Scene* sceneBelow(const std::string& name) {
    for (const PushedOver& p : kPushedOver)
        if (name == p.name)
            for (const char* below : p.below)
                if (eng::Scene* scene = sceneOf(below)) return scene;
    return nullptr;
}

} // namespace

namespace StartScreens {

std::vector<std::string> names() {
    std::vector<std::string> all = BaseStepLayer::registeredSteps();
    for (const StartScreen& s : kUnregistered)
        all.push_back(s.name);
    std::sort(all.begin(), all.end());
    return all;
}

bool isKnown(const std::string& className) {
    return findUnregistered(className) || isRegisteredStep(className);
}

const char* handOverSample(const std::string& className) {
    for (const HandOverReader& r : kHandOverReaders)
        if (className == r.name) return r.sample;
    return nullptr;
}

bool putHandOverSample(const std::string& className) {
    const char* sample = handOverSample(className);
    if (!sample) return false;
    eng::FileUtils& files = eng::FileUtils::getInstance();
    const std::optional<std::vector<unsigned char>> bytes = files.getDataFromFile(sample);
    const std::string target = HandOverPicture::path();
    eng::TextureCache::getInstance()->removeTextureForKey(target);
    return bytes && files.writeDataToFile(bytes->data(), bytes->size(), target);
}

bool run(const std::string& className) {
    const StartScreen* entry = findUnregistered(className);
    if (!entry && !isRegisteredStep(className)) return false;
    if (!entry || entry->sharedHandlers) LoadingLayer::installSharedHandlers();
    putHandOverSample(className);
    eng::Scene* scene = sceneOf(className);
    if (!scene) scene = eng::Scene::create(); // a screen whose set-up failed: an empty first scene
    eng::Director* director = eng::Director::getInstance();
    if (eng::Scene* below = sceneBelow(className)) {
        director->runWithScene(below);
        director->pushScene(scene);
    } else {
        director->runWithScene(scene);
    }
    return true;
}

} // namespace StartScreens
