// The game's executable: a window when a display is there, headless otherwise
// (or with --headless); with --play FILE the headless autoplay of a script,
// writing its screenshots into --shots DIR. Built by emcc, the game in its page instead of
// the window (the page passes its settings as flags).
#include "app/AppDelegate.h"
#include "app/GameChecks.h"
#include "app/GameHelp.h"
#include "app/GameOptions.h"
#include "app/JyVisibleRect.h"
#include "app/MonkeyRun.h"
#include "app/StartScreens.h"
#include "demos/DemoScenes.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/ShownText.h"
#include "engine/hosts/Autoplay.h"
#include "engine/hosts/HeadlessDriver.h"
#include "engine/hosts/HeadlessHost.h"
#include "engine/hosts/HostOptions.h"
#include "engine/hosts/WebHost.h"
#include "engine/hosts/WindowTraceDriver.h"
#include "engine/platform/DesktopModule.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/WebPage.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

namespace {
// Opens a named demo scene instead of the game (--scene NAME).
class DemoApplication : public AppDelegate {
public:
    explicit DemoApplication(std::string name) : _name(std::move(name)) {}
    bool applicationDidFinishLaunching() override {
        // The view and the search paths first: the demo's document is read as it is made.
        JyVisibleRect::setupVisibleRect(640, 960);
        eng::FileUtils::getInstance().setSearchPaths({"studio/", "android/"});
        setShareMailTexts(); // a demo's album pop-up shares like the game's
        eng::Scene* scene = DemoScenes::create(_name);
        if (!scene) {
            std::fprintf(stderr, "mellowmug: no demo scene \"%s\"\n", eng::shownText(_name).c_str());
            return false;
        }
        eng::Director::getInstance()->runWithScene(scene);
        return true;
    }

private:
    std::string _name;
};

// `afterTick`, when set, runs after every tick of the script (the page draws each frame there).
int runAutoplay(AppDelegate& app, const eng::HostOptions& options, std::function<void()> afterTick = {}) {
    const std::string script = options.setting("play");
    const std::string shots = options.setting("shots", ".");
    eng::AudioEngine::useSilentBackend();
    options.applyToEngine();
    if (!app.applicationDidFinishLaunching()) return 1;
    // With --window-trace the script is played as the window's mouse and keys and written down
    // for the window to replay (--lockstep).
    const std::string tracePath = options.setting("window-trace");
    std::ofstream trace;
    std::unique_ptr<eng::WindowTraceDriver> windowHand;
    if (!tracePath.empty()) {
        trace.open(tracePath);
        if (!trace) {
            std::fprintf(stderr, "mellowmug: cannot write the window trace %s\n", tracePath.c_str());
            return 1;
        }
        windowHand = std::make_unique<eng::WindowTraceDriver>(trace);
    }
    eng::HeadlessDriver plainDriver;
    eng::HeadlessDriver& driver = windowHand ? *windowHand : plainDriver;
    driver.setAfterTick(std::move(afterTick));
    eng::Autoplay autoplay(driver, shots);
    if (windowHand) {
        autoplay.setShotListener([&](const std::string& name) { windowHand->noteShot(name); });
        autoplay.addCheck([&] { return windowHand->unplayable(); });
    }
    // What must stay true of the game fails the run where it stops being true (GameChecks: no
    // missing node, valid food records, a whole hand-over picture, no loop left playing).
    for (GameChecks::Check& check : GameChecks::all())
        autoplay.addCheck(std::move(check));
    if (windowHand) {
        auto refuse = [&] { windowHand->markUnplayable("going to the background"); };
        autoplay.setBackgroundHandlers(refuse, refuse);
    } else {
        autoplay.setBackgroundHandlers([&] { app.applicationDidEnterBackground(); },
                                       [&] { app.applicationWillEnterForeground(); });
    }
    std::string error;
    if (!autoplay.loadFile(script, error)) {
        std::fprintf(stderr, "%s\n", eng::shownText(error).c_str());
        return 2;
    }
    const eng::Autoplay::Result result = autoplay.run();
    if (windowHand) windowHand->finish();
    for (const std::string& shot : result.shots)
        std::printf("mellowmug: shot %s\n", shot.c_str());
    if (!result.ok) {
        std::fprintf(stderr, "%s\n", eng::shownText(result.message).c_str());
        return 1;
    }
    return 0;
}

// The page's own flags (web/page.js sets them from its address).
const std::vector<eng::HostOptions::Flag> kPageFlags = {
    {"screen-frame", false, "the frame follows the page's window"},
    {"test-clock", false, "game time moves on only when the browser tests advance it"},
    {"frame-times", false, "with --play: each tick's frame drawn on the page and timed"},
};
} // namespace

int main(int argc, char** argv) {
    eng::HostOptions options;
    std::string error;
    std::vector<eng::HostOptions::Flag> flags = GameOptions::flags();
#ifdef __EMSCRIPTEN__
    flags.insert(flags.end(), kPageFlags.begin(), kPageFlags.end());
#endif
    if (!eng::HostOptions::parse(argc, argv, options, error, flags) || !GameOptions::apply(options, error)) {
        // What a flag or a config file says is echoed in the reason: shown, never sent raw.
        std::fprintf(stderr, "mellowmug: %s\n(mellowmug --help lists the settings)\n",
                     eng::shownText(error).c_str());
        return 2;
    }
    if (options.help) {
        std::printf("%s", GameHelp::text().c_str());
        return 0;
    }
    if (!options.setting("manual").empty()) {
        std::printf("%s", GameHelp::manualPage().c_str());
        return 0;
    }
    if (!options.setting("version").empty()) {
        std::printf("%s\n", GameOptions::version().c_str());
        return 0;
    }
    eng::FileUtils::getInstance().setResourceRoot(GameOptions::resourceRoot(argv[0]));
    if (eng::FileUtils::getInstance().getWritablePath().empty()) {
        // Without a folder of the user's own the game keeps nothing anywhere else.
        std::fprintf(stderr, "mellowmug: %s\n",
                     eng::shownText(eng::FileUtils::getInstance().getWritablePathError()).c_str());
        return 2;
    }

    if (!options.setting("list-screens").empty()) {
        for (const std::string& name : StartScreens::names())
            std::printf("%s\n", name.c_str());
        return 0;
    }
    const std::string start = options.setting("start");
    if (!start.empty() && !StartScreens::isKnown(start)) {
        std::string known;
        for (const std::string& name : StartScreens::names())
            known += "\n  " + name;
        std::fprintf(stderr, "mellowmug: --start: no screen \"%s\"; the screens are:%s\n",
                     eng::shownText(start).c_str(), known.c_str());
        return 2;
    }
    // Static: in the page the game goes on after main() has returned.
    static AppDelegate game;
    game.setStartScreen(start);
    static DemoApplication demo(options.setting("scene"));
    AppDelegate& app = options.setting("scene").empty() ? game : demo;
    int code = 0;
    std::string reason;
    std::function<void()> afterTick; // an autoplay run's, after each tick
#ifdef __EMSCRIPTEN__
    static eng::WebHost page(app, options, !options.setting("screen-frame").empty());
    if (options.setting("monkey").empty() && options.setting("play").empty()) {
        page.setTestClock(!options.setting("test-clock").empty());
        return page.run();
    }
    if (!options.setting("frame-times").empty())
        afterTick = [] {
            if (page.frameTimes().empty()) page.placeCanvas();
            page.presentTimed();
        };
#endif
    if (!options.setting("monkey").empty()) {
        code = MonkeyRun::run(app, options);
    } else if (!options.setting("play").empty()) {
        code = runAutoplay(app, options, afterTick);
    } else if (const eng::DesktopModule* desktop = options.headless ? nullptr : eng::desktopModule(reason);
               desktop && desktop->openDisplay(reason)) {
        // The window's title is the game's; the view keeps its own name.
        code = desktop->runWindow(app, options, AppDelegate::kGameName);
    } else {
        if (!options.headless) std::fprintf(stderr, "mellowmug: %s; running headless\n", reason.c_str());
        code = eng::HeadlessHost(app, options).run(10.0);
        std::printf("mellowmug: ran %llu frames headless\n",
                    static_cast<unsigned long long>(eng::Director::getInstance()->getTotalFrames()));
    }
#ifdef __EMSCRIPTEN__
    if (afterTick) eng::web::reportFrameTimes(page.frameTimes());
    eng::web::ended(code); // an autoplay or monkey run in the page: the page shows how it went
#endif
    eng::Director::destroyInstance();
    eng::AudioEngine::destroyInstance();
    return code;
}
