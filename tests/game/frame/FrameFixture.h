// A fresh engine and fresh platform services for every case of the application
// frame: silent recording audio, default settings, a recorder in place of the
// browser and mail client, and a temporary folder for files the case writes.
#pragma once

#include "common/RuntimePermission/RuntimePermissionManager.h"
#include "common/ads/AdsManager.h"
#include "common/frame/AppSettings.h"
#include "common/frame/KeyBackEvent.h"
#include "common/motion/SoundPlayer.h"
#include "common/systemfunction/WuSystemFunction.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/hosts/HeadlessDriver.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

class FrameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        AppSettings::reset();
        eng::AudioEngine::useSilentBackend(true);
        launched.clear();
        WuSystemFunction::setLauncher([this](const std::vector<std::string>& argv) {
            launched.push_back(argv);
            return launcherAnswer;
        });
        temp = std::filesystem::temp_directory_path() /
               ("mm-frame-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(temp);
        std::filesystem::create_directories(temp);
    }
    void TearDown() override {
        if (_savedRoot) eng::FileUtils::getInstance().setResourceRoot(*_savedRoot);
        WuSystemFunction::setLauncher(nullptr);
        AdsManager::destroyInstance();
        RuntimePermissionManager::destroyInstance();
        KeyBackEvent::destroyInstance();
        eng::Director::destroyInstance();
        eng::AudioEngine::destroyInstance();
        SoundPlayer::getInstance()->forgetMusic();
        AppSettings::reset();
        std::filesystem::remove_all(temp);
    }

    eng::RecordingAudioBackend& audio() { return *eng::AudioEngine::getInstance()->getRecorder(); }
    // The game's built resources (build/res), found as the game finds them; TearDown restores
    // the resource root.
    void useBuiltResources() {
        eng::FileUtils& files = eng::FileUtils::getInstance();
        if (!_savedRoot) _savedRoot = files.getResourceRoot();
        files.setResourceRoot(
            (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "res").string());
        files.setSearchPaths({"studio/", "android/"});
    }

    eng::HeadlessDriver driver;
    std::vector<std::vector<std::string>> launched;
    bool launcherAnswer = true;
    std::filesystem::path temp;

private:
    std::optional<std::string> _savedRoot;
};
