// Frame cost of the cairo renderer: a busy synthetic scene at the design frame
// and at a tall phone frame, each beside one memcpy of a frame of that size (the
// phone frame also with the raster on one and on two threads), and
// what the window draws of the phone frame under its pixel-scale cap; and
// the measurement of a 600 x 600 node through a render texture. The scene runs
// a tick of game time between frames, so particles and the ripple move as in the game.
#include <benchmark/benchmark.h>

#include "Pictures.h"

#include "engine/actions/CompositeActions.h"
#include "engine/effects/GridNode.h"
#include "engine/effects/Liquid.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/hosts/SceneFrameSource.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/hosts/Screenshot.h"
#include "engine/render/CairoRenderer.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Image.h"
#include "engine/render/RasterPool.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace eng;

namespace {

using mm::bench::blob;

Texture* background(int w, int h) {
    RefPtr<Image> img = Image::create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img->setPixel(x, y, {255, std::uint8_t(240 - y / 8), std::uint8_t(220 - x / 8), 255});
    return Texture::createWithImage(img);
}

struct BusyScene {
    RefPtr<Scene> scene;
    std::vector<Sprite*> turning;

    BusyScene() {
        scene = Scene::create();
        Sprite* bg = Sprite::createWithTexture(background(640, 960));
        bg->setPosition(320, 480);
        scene->addChild(bg);
        const Color4B colours[] = {{92, 200, 90, 255},
                                   {74, 163, 255, 255},
                                   {255, 210, 63, 255},
                                   {255, 90, 95, 255},
                                   {166, 108, 255, 255}};
        Texture* pics[5];
        for (int i = 0; i < 5; ++i)
            pics[i] = blob(150, colours[i]);
        for (int i = 0; i < 40; ++i) {
            Sprite* s = Sprite::createWithTexture(pics[i % 5]);
            s->setPosition(40 + float((i * 97) % 560), 60 + float((i * 173) % 840));
            if (i % 4 == 0) {
                s->setRotation(float(i * 9));
                s->setScale(0.8f + 0.05f * float(i % 5));
                turning.push_back(s);
            }
            scene->addChild(s);
        }
        for (int k = 0; k < 2; ++k) {
            Sprite* stencil = Sprite::createWithTexture(pics[k]);
            stencil->setScale(1.6f);
            ClippingNode* clip = ClippingNode::create(stencil);
            clip->setAlphaThreshold(0.5f);
            clip->setPosition(180 + 280 * float(k), 480);
            for (int j = 0; j < 3; ++j) {
                Sprite* inner = Sprite::createWithTexture(pics[(k + j + 2) % 5]);
                inner->setPosition(float(j * 40 - 40), float(j * 30 - 30));
                clip->addChild(inner);
            }
            scene->addChild(clip);
        }
        // A 300 x 300 picture rippling through a grid of 4 x 4 tiles.
        GridNode* grid = GridNode::create();
        Sprite* rippled = Sprite::createWithTexture(blob(300, colours[2]));
        rippled->setPosition(320, 300);
        grid->addChild(rippled);
        grid->runAction(RepeatForever::create(Liquid::create(4.0f, 4, 4, 8, 7.0f)));
        scene->addChild(grid);
        // Confetti like the celebration's: 300 tinted, spinning, fading pictures over the screen.
        ParticleConfig confetti;
        confetti.maxParticles = 300;
        confetti.emissionRate = 300;
        confetti.life = 2.0f, confetti.lifeVar = 0.5f;
        confetti.sourcePositionVar = {300, 440};
        confetti.angle = 270, confetti.angleVar = 40;
        confetti.speed = 60, confetti.speedVar = 30;
        confetti.gravity = {0, -40};
        confetti.startSize = 18, confetti.startSizeVar = 6;
        confetti.endSize = 14, confetti.endSizeVar = 4;
        confetti.startSpin = 0, confetti.startSpinVar = 180;
        confetti.endSpin = 540, confetti.endSpinVar = 360;
        confetti.endColor = {1, 1, 1, 0};
        confetti.palette = {{92, 200, 90}, {74, 163, 255}, {255, 210, 63}, {255, 90, 95}, {166, 108, 255}};
        particles = ParticleSystem::createWithConfig(confetti);
        particles->setTexture(blob(32, {255, 255, 255, 255}));
        particles->setPosition(320, 480);
        scene->addChild(particles);
    }
    // Runs the scene for a second of game time: about 300 particles are alive.
    void run(Director& d) {
        d.runWithScene(scene.get());
        for (int i = 0; i < 60; ++i)
            d.tick();
    }
    // Moves what moves in a frame of the game: the turned sprites keep turning, and one tick
    // of game time moves the particles and the ripple.
    void animate(Director& d) {
        for (Sprite* s : turning)
            s->setRotation(s->getRotation() + 1.0f);
        d.tick();
    }
    ParticleSystem* particles = nullptr;
};

template <class Fn> double secondsOf(Fn&& fn, int reps) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < reps; ++i)
        fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / reps;
}

// The director with a frame of w x h pixels showing the design area as the game does.
Director* startFrame(int w, int h) {
    Director* d = Director::getInstance();
    d->getOpenGLView().setFrameSize({float(w), float(h)});
    d->getOpenGLView().setDesignResolutionSize(640, 960, ResolutionPolicy::NoBorder);
    return d;
}

// Arguments: frame width and height, and the raster's threads: 0 for as many as the renderer
// takes on this machine; 1 or 2 (as on a small CI machine) give the figures "..._one_thread" and
// "..._two_threads".
void BM_BusyFrame(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1)), threads = int(state.range(2));
    RasterPool::shared().setThreads(threads);
    Director* d = startFrame(w, h);
    {
        BusyScene busy;
        busy.run(*d);
        CairoRenderer renderer;
        renderScene(renderer, *d); // warms the picture cache as a running game would

        std::vector<unsigned char> a(std::size_t(w) * h * 4, 1), b(a.size());
        const double memcpySeconds = secondsOf(
            [&] {
                std::memcpy(b.data(), a.data(), a.size());
                benchmark::DoNotOptimize(b.data());
                benchmark::ClobberMemory();
            },
            50);

        double total = 0;
        renderer.resetStats();
        for (auto _ : state) {
            busy.animate(*d);
            const auto t0 = std::chrono::steady_clock::now();
            renderScene(renderer, *d);
            total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            benchmark::DoNotOptimize(renderer.getData());
        }
        // Figures for report.py: counters named in the label with their units.
        const double frame = total / double(state.iterations());
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        state.counters["raster_threads"] = RasterPool::shared().getThreads();
        state.counters["particles"] = double(busy.particles->getParticleCount());
        if (threads > 0) {
            const std::string name = "busy_frame_" + size + (threads == 1 ? "_one_thread" : "_two_threads");
            state.counters[name] = frame * 1e3;
            state.SetLabel(name + "[ms]");
        } else {
            state.counters["busy_frame_" + size] = frame * 1e3;
            state.counters["memcpy_frame_" + size] = memcpySeconds * 1e3;
            state.counters["busy_frame_per_memcpy_" + size] = frame / memcpySeconds;
            state.SetLabel("busy_frame_" + size + "[ms] memcpy_frame_" + size +
                           "[ms] busy_frame_per_memcpy_" + size + "[x]");
        }
    }
    Director::destroyInstance();
    RasterPool::shared().setThreads(0);
}
BENCHMARK(BM_BusyFrame)
    ->Args({640, 960, 0})
    ->Args({1080, 2340, 0})
    ->Args({1080, 2340, 1})
    ->Args({1080, 2340, 2})
    ->Unit(benchmark::kMillisecond);

// The same scene as the desktop window gets it: drawn by the window's frame source under
// its pixel-scale cap and copied into the buffer that SDL then stretches over the frame.
void BM_BusyWindowFrame(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    Director* d = startFrame(w, h);
    {
        BusyScene busy;
        busy.run(*d);
        SceneFrameSource source;
        int pw = 0, ph = 0;
        source.pictureSize(w, h, pw, ph);
        std::vector<std::uint32_t> buffer(std::size_t(pw) * ph);
        source.renderFrame(buffer.data(), pw, ph, pw * 4);
        double total = 0;
        for (auto _ : state) {
            busy.animate(*d);
            const auto t0 = std::chrono::steady_clock::now();
            source.renderFrame(buffer.data(), pw, ph, pw * 4);
            total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            benchmark::DoNotOptimize(buffer.data());
        }
        const std::string name = "busy_window_frame_" + std::to_string(w) + "x" + std::to_string(h) +
                                 "_drawn_at_" + std::to_string(pw) + "x" + std::to_string(ph);
        state.counters[name] = total / double(state.iterations()) * 1e3;
        state.SetLabel(name + "[ms]");
    }
    Director::destroyInstance();
}
BENCHMARK(BM_BusyWindowFrame)->Args({1080, 2340})->Unit(benchmark::kMillisecond);

// A 600 x 600 node drawn into a render texture, read back as a picture and its visible
// pixels counted the way the eat steps count them.
void BM_RenderTextureMeasure(benchmark::State& state) {
    Director::getInstance();
    {
        RefPtr<Node> node = Node::create();
        node->setContentSize({600, 600});
        Sprite* food = Sprite::createWithTexture(blob(600, {255, 210, 63, 255}));
        food->setPosition(300, 300);
        node->addChild(food);
        Sprite* bite = Sprite::createWithTexture(blob(120, {255, 90, 95, 255}));
        bite->setPosition(420, 420);
        node->addChild(bite);
        std::uint64_t counted = 0;
        double total = 0;
        for (auto _ : state) {
            const auto t0 = std::chrono::steady_clock::now();
            RenderTexture* rt = RenderTexture::create(600, 600);
            rt->drawNode(node.get());
            RefPtr<Image> img = rt->newImage(true);
            const unsigned char* p = img->getData();
            std::uint64_t n = 0;
            for (std::size_t i = 0; i < img->getDataLen(); i += 4)
                n += p[i + 3] > 10 && (p[i] | p[i + 1] | p[i + 2]) != 0;
            counted = n;
            benchmark::DoNotOptimize(n);
            AutoreleasePool::current().drain(); // a frame ends: the render texture goes
            total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        }
        state.counters["render_texture_600_measure"] = total / double(state.iterations()) * 1e3;
        state.counters["visible_pixels"] = double(counted);
        state.SetLabel("render_texture_600_measure[ms]");
    }
    Director::destroyInstance();
}
BENCHMARK(BM_RenderTextureMeasure)->Unit(benchmark::kMillisecond);

} // namespace
