// The fixture every game test stands on: a fresh game (resetGameState), default settings, silent
// recording audio, no outside program started (a recorder takes the browser and mail calls), a
// temporary folder that is also the writable folder, and the built resources reached the one way the game
// itself finds them. `start(CLASS)` opens any screen by class name as `--start` does. A case fails when a
// screen looked up a node or a file that is not there and was not declared optional.
#pragma once

#include "app/GameChecks.h"
#include "app/JyVisibleRect.h"
#include "app/StartScreens.h"
#include "common/frame/BaseStepLayer.h"
#include "common/frame/GameState.h"
#include "common/frame/NodeLookups.h"
#include "common/settings/AppSettings.h"
#include "common/systemfunction/WuSystemFunction.h"
#include "support/TestFolder.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/documents/SceneReader.h"
#include "engine/hosts/HeadlessDriver.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"

#include "support/BuiltResources.h"
#include "support/FreshGame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

class GameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        resetEverything();
        eng::AudioEngine::useSilentBackend(true);
        WuSystemFunction::setLauncher([this](const std::vector<std::string>& argv) {
            launched.push_back(argv);
            return launcherAnswer;
        });
        temp = testFolder("game");
        std::filesystem::remove_all(temp);
        std::filesystem::create_directories(temp / "data");
        eng::FileUtils::getInstance().setWritablePath((temp / "data").string());
    }
    void TearDown() override {
        if (checkLookups) {
            EXPECT_EQ(NodeLookups::report(), "") << "nodes looked up that are not there";
            EXPECT_EQ(eng::FileUtils::getInstance().getUnexpectedMissingFiles(), std::vector<std::string>{})
                << "files asked for that are not there";
        }
        resetEverything();
        WuSystemFunction::setLauncher(nullptr);
        eng::FileUtils::getInstance().setWritablePath("");
        std::filesystem::remove_all(temp);
    }

    // The built resources as the search paths, the view fitted to `frame` as the launch does.
    void useBuiltResources(eng::Size frame = {640, 960}) {
        eng::FileUtils& files = eng::FileUtils::getInstance();
        files.setResourceRoot(builtResources().string());
        files.setSearchPaths({"studio/", "android/"});
        eng::Director::getInstance()->getOpenGLView().setFrameSize(frame);
        JyVisibleRect::setupVisibleRect(640, 960);
        // Whole seconds at start, so the overlay's wall-clock limits fall on known ticks.
        eng::Director::getInstance()->getClock().setEpochMilliseconds(1000000000000);
    }

    // Opens the game at a screen by class name (as --start does) on the built resources.
    void start(const std::string& className, eng::Size frame = {640, 960}) {
        useBuiltResources(frame);
        ASSERT_TRUE(StartScreens::run(className)) << className << " is no screen the game can start at";
        driver.step();
    }

    // The screen on top (the one arriving, during a transition), if it is of class T.
    template <class T> T* top() const {
        eng::Scene* scene = driver.runningScene();
        if (auto* t = dynamic_cast<eng::TransitionScene*>(scene)) scene = t->getInScene();
        if (!scene || scene->getChildren().empty()) return nullptr;
        return dynamic_cast<T*>(scene->getChildren().front());
    }

    eng::RecordingAudioBackend& audio() { return *eng::AudioEngine::getInstance()->getRecorder(); }

    // A player who waits without getting on, from the moment the stage began (within the last
    // second): `hint` (the hand, or another hint) stays hidden until the stage's hint shows again
    // after BaseStepLayer::kHintAgainSeconds, and shows then.
    ::testing::AssertionResult hintShowsAgainAfterTheWait(eng::Node* hint) {
        if (!hint) return ::testing::AssertionFailure() << "no hint";
        driver.advance(BaseStepLayer::kHintAgainSeconds - 1);
        if (hint->isVisible()) return ::testing::AssertionFailure() << "it shows before the wait";
        for (int tick = 0; tick < 84 && !hint->isVisible(); ++tick)
            driver.step(); // to the tick it shows, where its way starts
        if (!hint->isVisible() || hint->getNumberOfRunningActions() == 0)
            return ::testing::AssertionFailure() << "it does not show after the wait";
        return ::testing::AssertionSuccess();
    }
    // What of the running screen's hand and hints is cut by the edge of the screen on any tick of
    // the next `seconds` ("" when nothing is).
    std::string hintsCutWithin(double seconds) {
        std::string cut;
        for (int tick = 0; tick < static_cast<int>(seconds * 60) && cut.empty(); ++tick) {
            driver.step();
            cut = GameChecks::promptsOutOfFrame(driver.runningScene());
        }
        return cut;
    }

    eng::HeadlessDriver driver;
    std::vector<std::vector<std::string>> launched;
    bool launcherAnswer = true;
    std::filesystem::path temp;
    // Off for cases that test what happens when a node or a file is missing.
    bool checkLookups = true;

private:
    static void resetEverything() {
        forgetTheGame();
        eng::FileUtils& files = eng::FileUtils::getInstance();
        files.clearMissingFiles();
        files.clearAllowedMissing();
        files.setSearchPaths({});
        files.setResourceRoot("");
        NodeLookups::clear();
    }
};
