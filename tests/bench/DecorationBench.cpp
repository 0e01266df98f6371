// The hot chocolate's decoration step with a cup full of sprinkles: 10, 1,000 and 10,000 grains
// shaken on through the step's own shaker (sprinkles chosen from its strip, taps above the cup,
// each grain left to settle), then the frame as a player gets it: a game tick and the drawing at
// 640 x 960. Figures: decoration_frame_N_grains (ms). Settled grains are merged into one picture,
// so the 10,000 case should cost about what the 10 case does (goal: within 1.5 times).
#include <benchmark/benchmark.h>

#include "app/JyVisibleRect.h"
#include "app/StartScreens.h"
#include "common/decoration/AddSprinkle.h"
#include "hotchocolate/HotchocolateDecorationLayer.h"
#include "support/BuiltResources.h"
#include "support/FreshGame.h"

#include "engine/audio/AudioEngine.h"
#include "engine/hosts/Screenshot.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/CairoRenderer.h"
#include "engine/render/PictureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <chrono>
#include <string>

namespace {

constexpr double kTick = 1.0 / 60;

void advance(eng::Director* d, double seconds) {
    for (double t = 0; t < seconds; t += kTick)
        d->tick();
}

// The decoration step on screen with sprinkles chosen: its shaker, or nothing.
AddSprinkle* decorationWithSprinkles(eng::Director* d) {
    if (!StartScreens::run("HotchocolateDecorationLayer")) return nullptr;
    d->tick();
    advance(d, 4); // the cup has flown in
    eng::Scene* scene = d->getRunningScene();
    auto* step = scene && !scene->getChildren().empty()
                     ? dynamic_cast<HotchocolateDecorationLayer*>(scene->getChildren().front())
                     : nullptr;
    if (!step) return nullptr;
    step->select(nullptr, 2); // the third category: sprinkles
    advance(d, 1);
    Mip::MyScollView* strip = step->getItemStrip();
    if (!strip || strip->getItems().size() < 2) return nullptr;
    step->freeClick(strip->getItems().at(1).get(), 1, strip);
    return step->getSprinkler();
}

// Shakes `grains` grains on, a tap (up to six grains) every other tick, as fast as a child taps.
void shake(eng::Director* d, AddSprinkle* shaker, int grains) {
    const float above = shaker->touchArea().getMaxY() - 10;
    for (int made = 0, taps = 0; made < grains && taps < grains * 4; ++taps) {
        const auto before = static_cast<int>(shaker->getChildrenCount());
        shaker->sprinkleAt(above);
        made += static_cast<int>(shaker->getChildrenCount()) - before;
        d->tick();
        d->tick();
    }
    advance(d, 2); // every grain has settled
}

void BM_DecorationFrame(benchmark::State& state) {
    const int grains = static_cast<int>(state.range(0));
    eng::Director::destroyInstance();
    forgetTheGame();
    eng::PictureCache::shared().clear();
    eng::AudioEngine::useSilentBackend();
    eng::FileUtils& files = eng::FileUtils::getInstance();
    files.setResourceRoot(builtResources().string());
    files.setSearchPaths({"studio/", "android/"});
    eng::Director* d = eng::Director::getInstance();
    d->getOpenGLView().setFrameSize({640, 960});
    JyVisibleRect::setupVisibleRect(640, 960);
    {
        AddSprinkle* shaker = decorationWithSprinkles(d);
        if (!shaker) {
            state.SkipWithError("the decoration step or its sprinkles did not come");
            return;
        }
        shake(d, shaker, grains);
        eng::CairoRenderer renderer;
        eng::renderScene(renderer, *d); // warms the picture cache as a running game would
        double total = 0;
        for (auto _ : state) {
            const auto t0 = std::chrono::steady_clock::now();
            d->tick();
            eng::renderScene(renderer, *d);
            total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            benchmark::DoNotOptimize(renderer.getData());
        }
        const std::string name = "decoration_frame_" + std::to_string(grains) + "_grains";
        state.counters[name] = total / double(state.iterations()) * 1e3;
        state.counters["grain_nodes"] = double(shaker->getChildrenCount());
        state.SetLabel(name + "[ms]");
    }
    eng::Director::destroyInstance();
    forgetTheGame();
}
BENCHMARK(BM_DecorationFrame)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
