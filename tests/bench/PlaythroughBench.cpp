// Whole foods played through by their autoplay scripts (tests/e2e/hotchocolate.play and
// toast.play, with the flags their "# flags:" lines give), as fast as the machine goes:
//   - playthrough_<food>_x_realtime: game seconds per wall second, logic only (nothing drawn);
//   - step_frame_median_<frame>_ms and step_frame_worst_<frame>_ms: the median and the slowest
//     of the frames of both foods drawn after every tick at the frame's full resolution (every
//     pixel of it, as a screenshot is drawn, not through the window's cap on pixels per point),
//     the slowest with the screen it was drawn on; with the raster on the machine's cores, and
//     again on one thread ("..._one_thread_ms", as on a browser tab or a small tablet).
#include <benchmark/benchmark.h>

#include "app/AppDelegate.h"
#include "app/GameOptions.h"
#include "support/BuiltResources.h"
#include "support/FreshGame.h"

#include "engine/hosts/Autoplay.h"
#include "engine/hosts/HeadlessDriver.h"
#include "engine/hosts/HostOptions.h"
#include "engine/hosts/Monkey.h"
#include "engine/hosts/Screenshot.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/CairoRenderer.h"
#include "engine/render/PictureCache.h"
#include "engine/render/RasterPool.h"
#include "engine/scene/Director.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const char* const kFoods[] = {"hotchocolate", "toast"};

std::string scriptOf(const std::string& food) {
    return std::string(MM_SOURCE_DIR) + "/tests/e2e/" + food + ".play";
}

// The photo album of this run's playthroughs, emptied before each: a fresh game's album, not the
// user's (where, with the clock's epoch fixed by the seed, every photo of every run before would
// be a name to step past, and the playthroughs would slow down run after run).
std::string albumFolder() {
    struct Album {
        std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("mellowmug-bench-album-" + std::to_string(::getpid()));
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
bool flagsOf(const std::string& script, eng::HostOptions& options, std::string& error) {
    std::ifstream in(script);
    if (!in) return error = "no script " + script, false;
    std::vector<std::string> words{"mellowmug", "--headless", "--pictures-dir", albumFolder()};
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

struct Played {
    bool ok = false;
    std::string failure;
    double gameSeconds = 0, wallSeconds = 0;
    std::vector<double> frames; // seconds each, when frames were drawn
    double worstFrame = 0;
    std::string worstScreen;
};

// One playthrough of a food in a fresh game; with a frame size, every tick is drawn at it.
Played play(const std::string& food, eng::Size drawAt = {0, 0}) {
    Played result;
    eng::Director::destroyInstance();
    forgetTheGame();
    eng::PictureCache::shared().clear();
    eng::FileUtils& files = eng::FileUtils::getInstance();
    files.setResourceRoot(builtResources().string());
    files.clearMissingFiles();
    eng::HostOptions options;
    if (!flagsOf(scriptOf(food), options, result.failure)) return result;
    if (drawAt.width > 0) options.frame = drawAt;
    eng::AudioEngine::useSilentBackend();
    options.applyToEngine();
    AppDelegate app;
    app.setStartScreen(options.setting("start"));
    if (!app.applicationDidFinishLaunching()) return result.failure = "the launch failed", result;
    eng::HeadlessDriver driver;
    eng::CairoRenderer renderer; // no cap on pixels per point: the frame's every pixel
    if (drawAt.width > 0) {
        driver.setAfterTick([&] {
            const auto t0 = Clock::now();
            eng::renderScene(renderer, *eng::Director::getInstance());
            const double took = std::chrono::duration<double>(Clock::now() - t0).count();
            result.frames.push_back(took);
            if (took > result.worstFrame) {
                result.worstFrame = took;
                result.worstScreen = eng::Monkey::screenName(eng::Director::getInstance()->getRunningScene());
            }
        });
    }
    eng::Autoplay autoplay(driver, "");
    autoplay.setShotsEnabled(false);
    if (!autoplay.loadFile(scriptOf(food), result.failure)) return result;
    const double gameStart = eng::Director::getInstance()->getClock().now();
    const auto t0 = Clock::now();
    const eng::Autoplay::Result run = autoplay.run();
    result.wallSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
    result.gameSeconds = eng::Director::getInstance()->getClock().now() - gameStart;
    driver.setAfterTick(nullptr);
    result.ok = run.ok;
    result.failure = run.message;
    if (result.ok && drawAt.width > 0 &&
        (renderer.getWidth() != static_cast<int>(drawAt.width) ||
         renderer.getHeight() != static_cast<int>(drawAt.height))) {
        result.ok = false;
        result.failure = "frames drawn at " + std::to_string(renderer.getWidth()) + "x" +
                         std::to_string(renderer.getHeight()) + " pixels";
    }
    return result;
}

void BM_PlaythroughLogic(benchmark::State& state) {
    const std::string food = kFoods[state.range(0)];
    double game = 0, wall = 0;
    for (auto _ : state) {
        const Played p = play(food);
        if (!p.ok) {
            state.SkipWithError((food + ": " + p.failure).c_str());
            return;
        }
        game += p.gameSeconds;
        wall += p.wallSeconds;
    }
    const std::string name = "playthrough_" + food + "_x_realtime";
    state.counters[name] = game / wall;
    state.SetLabel(name + "[x]");
}
BENCHMARK(BM_PlaythroughLogic)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// Arguments: the frame's width and height, and the raster's threads (0: as many as the renderer
// takes on this machine; 1: one thread, the figures named "..._one_thread_ms").
void BM_StepFrames(benchmark::State& state) {
    const eng::Size frame{static_cast<float>(state.range(0)), static_cast<float>(state.range(1))};
    const int threads = static_cast<int>(state.range(2));
    eng::RasterPool::shared().setThreads(threads);
    std::vector<double> frames;
    double worst = 0;
    std::string where;
    for (auto _ : state) {
        for (const char* food : kFoods) {
            const Played p = play(food, frame);
            if (!p.ok) {
                state.SkipWithError((std::string(food) + ": " + p.failure).c_str());
                eng::RasterPool::shared().setThreads(0);
                return;
            }
            frames.insert(frames.end(), p.frames.begin(), p.frames.end());
            if (p.worstFrame > worst) worst = p.worstFrame, where = p.worstScreen;
        }
    }
    eng::RasterPool::shared().setThreads(0);
    if (frames.empty()) {
        state.SkipWithError("no frame was drawn");
        return;
    }
    const auto middle = frames.begin() + static_cast<std::ptrdiff_t>(frames.size() / 2);
    std::nth_element(frames.begin(), middle, frames.end());
    const std::string size = std::to_string(state.range(0)) + "x" + std::to_string(state.range(1));
    const std::string suffix = threads == 1 ? "_one_thread_ms" : "_ms";
    const std::string median = "step_frame_median_" + size + suffix,
                      slowest = "step_frame_worst_" + size + suffix;
    state.counters[median] = *middle * 1e3;
    state.counters[slowest] = worst * 1e3;
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["raster_threads"] = threads > 0 ? threads : eng::RasterPool::shared().getThreads();
    state.SetLabel(median + "[ms] " + slowest + "[ms in " + where + "]");
}
BENCHMARK(BM_StepFrames)
    ->Args({640, 960, 0})
    ->Args({640, 960, 1})
    ->Args({1080, 2340, 0})
    ->Args({1080, 2340, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
