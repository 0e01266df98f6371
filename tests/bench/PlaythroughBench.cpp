// Whole foods played through by their autoplay scripts (tests/e2e/hotchocolate.play and
// toast.play, with the flags their "# flags:" lines give), as fast as the machine goes:
//   - playthrough_<food>_x_realtime: game seconds per wall second, logic only (nothing drawn);
//   - step_frame_median_<frame>_ms and step_frame_worst_<frame>_ms: the median and the slowest
//     of the frames of both foods drawn after every tick at the frame's full resolution (every
//     pixel of it, as a screenshot is drawn, not through the window's cap on pixels per point),
//     the slowest with the screen it was drawn on; with the raster on the machine's cores, and
//     again on one thread ("..._one_thread_ms", as on a browser tab or a small tablet).
// To find and profile the slow frames (scripts/profile frames does both):
//   MM_BENCH_FRAMES_OVER=MS      prints each frame drawn in more than MS milliseconds: its food,
//                                its number in the playthrough, the screen and the share of the
//                                frame drawn again (the damaged boxes);
//   MM_BENCH_PERF_CONTROL=FIFO   perf's control fifo (perf record -D -1 --control fifo:FIFO): perf
//   MM_BENCH_PERF_FRAMES=LIST    records only while the frames of LIST are drawn
//                                ("toast:15060-15110,hotchocolate:3780", numbers as printed).
#include <benchmark/benchmark.h>

#include "support/ScriptRun.h"

#include "engine/hosts/Monkey.h"
#include "engine/hosts/Screenshot.h"
#include "engine/render/CairoRenderer.h"
#include "engine/render/RasterPool.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const char* const kFoods[] = {"hotchocolate", "toast"};

std::string scriptOf(const std::string& food) {
    return std::string(MM_SOURCE_DIR) + "/tests/e2e/" + food + ".play";
}

// The frames to look at closely, from the environment (above).
struct FrameWatch {
    double overMs = -1;        // print frames slower than this; < 0: none
    std::FILE* perf = nullptr; // perf's control fifo
    std::vector<std::pair<std::string, std::pair<std::size_t, std::size_t>>> profiled; // food: first-last

    static FrameWatch& get() {
        static FrameWatch watch = [] {
            FrameWatch w;
            if (const char* over = std::getenv("MM_BENCH_FRAMES_OVER")) w.overMs = std::atof(over);
            const char* fifo = std::getenv("MM_BENCH_PERF_CONTROL");
            const char* list = std::getenv("MM_BENCH_PERF_FRAMES");
            if (fifo && list) w.perf = std::fopen(fifo, "w");
            for (std::string_view rest = list ? list : ""; !rest.empty();) {
                const std::size_t comma = std::min(rest.find(','), rest.size());
                const std::string item(rest.substr(0, comma));
                rest.remove_prefix(std::min(comma + 1, rest.size()));
                const std::size_t colon = item.find(':');
                if (colon == std::string::npos) continue;
                const std::size_t first = std::strtoul(item.c_str() + colon + 1, nullptr, 10);
                const std::size_t dash = item.find('-', colon);
                const std::size_t last =
                    dash == std::string::npos ? first : std::strtoul(item.c_str() + dash + 1, nullptr, 10);
                w.profiled.push_back({item.substr(0, colon), {first, last}});
            }
            return w;
        }();
        return watch;
    }
    bool profiles(const std::string& food, std::size_t frame) const {
        for (const auto& [f, range] : profiled)
            if (f == food && frame >= range.first && frame <= range.second) return true;
        return false;
    }
    void tellPerf(const char* what) const {
        std::fputs(what, perf);
        std::fflush(perf);
    }
    void report(const std::string& food, std::size_t frame, double ms, const eng::CairoRenderer& r) const {
        if (overMs < 0 || ms <= overMs) return;
        std::int64_t drawn = 0;
        std::string boxes;
        for (const eng::PixelBox& b : r.lastDamage()) {
            drawn += b.area();
            char box[64];
            std::snprintf(box, sizeof box, " %d,%d+%dx%d", b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0);
            boxes += box;
        }
        std::fprintf(stderr, "frame %s:%zu %.2f ms %s, %.0f %% drawn:%s\n", food.c_str(), frame, ms,
                     eng::Monkey::screenName(eng::Director::getInstance()->getRunningScene()).c_str(),
                     100.0 * double(drawn) / (double(r.getWidth()) * r.getHeight()), boxes.c_str());
    }
};

struct Played : ScriptRun {
    std::vector<double> frames; // seconds each, when frames were drawn
    double worstFrame = 0;
    std::string worstScreen;
};

// One playthrough of a food in a fresh game; with a frame size, every tick is drawn at it.
Played play(const std::string& food, eng::Size drawAt = {0, 0}) {
    Played result;
    eng::CairoRenderer renderer; // no cap on pixels per point: the frame's every pixel
    std::function<void()> draw;
    if (drawAt.width > 0)
        draw = [&] {
            const FrameWatch& watch = FrameWatch::get();
            const std::size_t number = result.frames.size() + 1;
            const bool profiled = watch.perf && watch.profiles(food, number);
            if (profiled) watch.tellPerf("enable\n");
            const auto t0 = Clock::now();
            eng::renderScene(renderer, *eng::Director::getInstance());
            const double took = std::chrono::duration<double>(Clock::now() - t0).count();
            if (profiled) watch.tellPerf("disable\n");
            result.frames.push_back(took);
            watch.report(food, number, took * 1e3, renderer);
            if (took > result.worstFrame) {
                result.worstFrame = took;
                result.worstScreen = eng::Monkey::screenName(eng::Director::getInstance()->getRunningScene());
            }
        };
    static_cast<ScriptRun&>(result) = runScript(scriptOf(food), drawAt, draw);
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
