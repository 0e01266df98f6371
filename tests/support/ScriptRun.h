// A food's autoplay script (tests/e2e/*.play) played through in a fresh game, headless, as the
// executable plays it with the flags its "# flags:" lines give, with something done after every
// tick (a benchmark or a test draws each frame there).
#pragma once

#include "app/AppDelegate.h"
#include "app/GameOptions.h"
#include "support/BuiltResources.h"
#include "support/FreshGame.h"

#include "engine/hosts/Autoplay.h"
#include "engine/hosts/HeadlessDriver.h"
#include "engine/hosts/HostOptions.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/PictureCache.h"
#include "engine/scene/Director.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

struct ScriptRun {
    bool ok = false;
    std::string failure;
    double gameSeconds = 0, wallSeconds = 0;
};

// The photo album of this process's scripted runs, emptied before each: a fresh game's album, not
// the user's (where, with the clock's epoch fixed by the seed, every photo of every run before would
// be a name to step past, and the playthroughs would slow down run after run).
inline std::string scriptAlbumFolder() {
    struct Album {
        std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("mellowmug-script-album-" + std::to_string(::getpid()));
        ~Album() { empty(); }
        void empty() const {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    };
    static const Album album;
    album.empty();
    return album.folder.string();
}

// The executable's flags a script asks for ("# flags: ..."), as main() would take them.
inline bool scriptFlags(const std::string& script, eng::HostOptions& options, std::string& error) {
    std::ifstream in(script);
    if (!in) return error = "no script " + script, false;
    std::vector<std::string> words{"mellowmug", "--headless", "--pictures-dir", scriptAlbumFolder()};
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("# flags:", 0) != 0) continue;
        std::istringstream flags(line.substr(8));
        for (std::string w; flags >> w;)
            words.push_back(w);
    }
    std::vector<const char*> argv;
    for (const std::string& w : words)
        argv.push_back(w.c_str());
    const auto& flags = GameOptions::flags();
    return eng::HostOptions::parse(static_cast<int>(argv.size()), argv.data(), options, error, flags) &&
           GameOptions::apply(options, error);
}

// Plays `script` in a fresh game at `frame` (none: the script's own), calling `afterTick` after
// every tick.
inline ScriptRun runScript(const std::string& script, eng::Size frame, std::function<void()> afterTick) {
    using Clock = std::chrono::steady_clock;
    ScriptRun result;
    eng::Director::destroyInstance();
    forgetTheGame();
    eng::PictureCache::shared().clear();
    eng::FileUtils& files = eng::FileUtils::getInstance();
    files.setResourceRoot(builtResources().string());
    files.clearMissingFiles();
    eng::HostOptions options;
    if (!scriptFlags(script, options, result.failure)) return result;
    if (frame.width > 0) options.frame = frame;
    eng::AudioEngine::useSilentBackend();
    options.applyToEngine();
    AppDelegate app;
    app.setStartScreen(options.setting("start"));
    if (!app.applicationDidFinishLaunching()) return result.failure = "the launch failed", result;
    eng::HeadlessDriver driver;
    driver.setAfterTick(std::move(afterTick));
    eng::Autoplay autoplay(driver, "");
    autoplay.setShotsEnabled(false);
    if (!autoplay.loadFile(script, result.failure)) return result;
    const double gameStart = eng::Director::getInstance()->getClock().now();
    const auto t0 = Clock::now();
    const eng::Autoplay::Result run = autoplay.run();
    result.wallSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
    result.gameSeconds = eng::Director::getInstance()->getClock().now() - gameStart;
    driver.setAfterTick(nullptr);
    result.ok = run.ok;
    result.failure = run.message;
    return result;
}
