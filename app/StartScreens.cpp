#include "app/StartScreens.h"

#include "common/frame/BaseStepLayer.h"
#include "common/frame/Navigation.h"
#include "hotchocolate/HotchocolateChooseRainbowFlavors.h"
#include "screens/HomeLayer.h"
#include "screens/LoadingLayer.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <algorithm>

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
};

const StartScreen* findUnregistered(const std::string& name) {
    for (const StartScreen& s : kUnregistered)
        if (name == s.name) return &s;
    return nullptr;
}

bool isRegisteredStep(const std::string& name) {
    const auto& steps = BaseStepLayer::registeredSteps();
    return std::binary_search(steps.begin(), steps.end(), name);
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

bool run(const std::string& className) {
    const StartScreen* entry = findUnregistered(className);
    if (!entry && !isRegisteredStep(className)) return false;
    if (!entry || entry->sharedHandlers) LoadingLayer::installSharedHandlers();
    eng::Scene* scene = entry ? entry->make() : Navigation::sceneOfClass(className);
    if (!scene) scene = eng::Scene::create(); // a screen whose set-up failed: an empty first scene
    eng::Director::getInstance()->runWithScene(scene);
    return true;
}

} // namespace StartScreens
