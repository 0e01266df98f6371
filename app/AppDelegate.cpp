/*
 * Sets up the shared engine objects first and puts a scene on screen last, so the view, search
 * paths, advertisements and mail texts are in place before a screen is built. Going to the
 * background stops the frames and then the music; coming back restarts them in the same order,
 * with the overlay opened in between.
 */
#include "app/AppDelegate.h"

#include "app/JyVisibleRect.h"
#include "app/StartScreens.h"
#include "common/ads/AdsManager.h"
#include "common/album/AblumLayer.h"
#include "common/frame/Navigation.h"
#include "common/systemfunction/WuSystemFunction.h"
#include "screens/LoadingLayer.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

bool AppDelegate::applicationDidFinishLaunching() {
    eng::Director* director = eng::Director::getInstance();
    // The seed is the director's clock cut to whole seconds, so runs whose clock is fixed draw the
    // same random numbers.
    eng::Random::seed(static_cast<std::uint64_t>(director->getClock().wallSeconds()));
    director->getOpenGLView().setViewName(kViewName);
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60);
    JyVisibleRect::setupVisibleRect(640, 960);
    // The layout editor's export folder first, then the platform folder.
    eng::FileUtils::getInstance().setSearchPaths({"studio/", "android/"});
    AdsManager::getInstance()->preloadAll();
    WuSystemFunction().preloadMoreGame();
    setShareMailTexts();
    // A named start screen ends the launch here: its success or failure becomes the launch's own,
    // and no loading layer is made.
    if (!_startScreen.empty()) return StartScreens::run(_startScreen);
    eng::Scene* scene = eng::Scene::create();
    if (LoadingLayer* loading = LoadingLayer::create()) scene->addChild(loading);
    director->runWithScene(scene);
    return true;
}

void AppDelegate::setShareMailTexts() {
    AblumLayer::mailTitle = kGameName;
    AblumLayer::mailcontent = kMailContent;
}

void AppDelegate::applicationDidEnterBackground() {
    eng::Director::getInstance()->stopAnimation();
    eng::AudioEngine::getInstance()->pauseBackgroundMusic();
}

void AppDelegate::applicationWillEnterForeground() {
    eng::Director::getInstance()->startAnimation();
    Navigation::openOverlay(); // after the full-screen advertisement on screen, if one is
    eng::AudioEngine::getInstance()->resumeBackgroundMusic();
}
