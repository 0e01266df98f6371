// The game's start as a player sees it: from the launch (the host's frame, the
// application's launch sequence, the loading screen set up) to its first frame
// drawn at 640 x 960, every launch in a fresh game with cold caches, on the
// built resources. The figure is the median launch, the machine being shared.
#include <benchmark/benchmark.h>

#include "app/AppDelegate.h"
#include "support/BuiltResources.h"
#include "support/FreshGame.h"

#include "engine/audio/AudioEngine.h"
#include "engine/hosts/SceneFrameSource.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/PictureCache.h"
#include "engine/scene/Director.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

// What a new process starts without, and the renderer's derived pictures.
void freshGame() {
    eng::Director::destroyInstance();
    forgetTheGame();
    eng::PictureCache::shared().clear();
}

void BM_StartToFirstFrame(benchmark::State& state) {
    eng::FileUtils::getInstance().setResourceRoot(builtResources().string());
    std::vector<double> launches;
    for (auto _ : state) {
        state.PauseTiming();
        freshGame();
        eng::AudioEngine::useSilentBackend(); // the host's own set-up, before the launch
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        {
            eng::Director* director = eng::Director::getInstance();
            director->getOpenGLView().setFrameSize({640, 960});
            AppDelegate app;
            if (!app.applicationDidFinishLaunching()) {
                state.SkipWithError("the launch failed");
                break;
            }
            director->tick();
            eng::SceneFrameSource frame;
            std::vector<std::uint32_t> pixels(640 * 960);
            frame.renderFrame(pixels.data(), 640, 960, 640 * 4);
            benchmark::DoNotOptimize(pixels.data());
        }
        launches.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        // A launch without its pictures would be quick and tell nothing.
        const std::vector<std::string> missing = eng::FileUtils::getInstance().getUnexpectedMissingFiles();
        if (!missing.empty()) {
            state.SkipWithError(("not in the built resources: " + missing.front()).c_str());
            break;
        }
    }
    freshGame();
    eng::Director::destroyInstance();
    if (launches.empty()) return;
    std::nth_element(launches.begin(), launches.begin() + launches.size() / 2, launches.end());
    state.counters["start_to_first_frame_ms"] = launches[launches.size() / 2] * 1e3;
    state.SetLabel("start_to_first_frame_ms[ms]");
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
