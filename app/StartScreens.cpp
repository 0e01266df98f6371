#include "app/StartScreens.h"

#include "common/frame/BaseStepLayer.h"
#include "common/frame/Navigation.h"
#include "common/frame/StepFlow.h"
#include "screens/HomeLayer.h"
#include "screens/LoadingLayer.h"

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

// The screens before the foods' steps: neither in a food's flow nor in the class registry.
const StartScreen kBeforeTheFoods[] = {
    {"LoadingLayer", createStepScene<LoadingLayer>, false},
    {"HomeLayer", HomeLayer::createScene},
};

const StartScreen* findBeforeTheFoods(const std::string& name) {
    for (const StartScreen& s : kBeforeTheFoods)
        if (name == s.name) return &s;
    return nullptr;
}

bool isRegisteredStep(const std::string& name) {
    const auto& steps = DynObject::registeredSteps();
    return std::binary_search(steps.begin(), steps.end(), name);
}

// A new scene of a screen that can be started; nullptr for an unknown name.
eng::Scene* sceneOf(const std::string& name) {
    if (const StartScreen* entry = findBeforeTheFoods(name)) return entry->make();
    if (isRegisteredStep(name)) return Navigation::sceneOfClass(name);
    const auto place = StepFlow::placeOf(name);
    return place ? place->row->make() : nullptr;
}

// A step the game pushes over the scene of the step before it in its flow opens over a new scene
// of that step (going back shows it).
eng::Scene* sceneBelow(const std::string& name) {
    const auto place = StepFlow::placeOf(name);
    if (!place || !place->row->change.isPushed()) return nullptr;
    const StepFlow::Step* below = place->flow->before(*place->row);
    return below ? below->make() : nullptr;
}

} // namespace

namespace StartScreens {

std::vector<std::string> names() {
    std::vector<std::string> all = DynObject::registeredSteps();
    for (const StartScreen& s : kBeforeTheFoods)
        all.push_back(s.name);
    for (const StepFlow& flow : StepFlow::all())
        for (const StepFlow::Step& step : flow.steps())
            all.push_back(step.name);
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return all;
}

bool isKnown(const std::string& className) {
    return findBeforeTheFoods(className) || StepFlow::placeOf(className) || isRegisteredStep(className);
}

const char* handOverSample(const std::string& className) {
    const auto place = StepFlow::placeOf(className);
    return place ? place->row->handOverSample : nullptr;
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
    if (!isKnown(className)) return false;
    const StartScreen* entry = findBeforeTheFoods(className);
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
