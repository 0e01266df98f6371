// What the eaten share costs: one measurement of CheckEatPercent over a bitten
// toast the size the toast eat step measures (a 500 x 500 container with the
// food and the bread beneath, 30 bites), drawn off screen and counted, as it
// happens twice a second while the toast is eaten.
#include "Figures.h"
#include "Pictures.h"

#include "common/eating/CheckEatPercent.h"
#include "common/eating/EatSprite.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <chrono>

using namespace eng;

namespace {

using mm::bench::blob;

void BM_CheckEatPercentToast(benchmark::State& state) {
    Director* d = Director::getInstance();
    {
        RefPtr<Scene> scene = Scene::create();
        Node* container = Node::create();
        container->setContentSize({500, 500});
        scene->addChild(container);
        EatSprite* eat = EatSprite::create();
        eat->setCheckEnable(false);
        container->addChild(eat);
        Sprite* food = Sprite::createWithTexture(blob(460, {255, 90, 95, 255}));
        food->setPosition(250, 250);
        eat->addSprite(food);
        Sprite* bread = Sprite::createWithTexture(blob(460, {243, 201, 139, 255}));
        bread->setPosition(250, 250);
        eat->addDownSprite(bread);
        d->runWithScene(scene.get());
        d->tick();
        RefPtr<CheckEatPercent> check = CheckEatPercent::create();
        check->setRenderSize(container->getContentSize());
        check->addCheckNode(eat);
        float eaten = 0;
        check->percentCallback = [&](float f) { eaten = f; };
        check->checkSchedle(0); // the whole, before the bites
        Texture* bite = blob(110, {90, 56, 37, 255});
        for (int i = 0; i < 30; ++i) {
            const Vec2 at{60 + float((i * 97) % 380), 60 + float((i * 173) % 380)};
            Sprite* hole = Sprite::createWithTexture(bite);
            hole->setPosition(at);
            eat->getMaksLayer()->addChild(hole);
            Sprite* ring = Sprite::createWithTexture(bite);
            ring->setPosition(at);
            ring->setScale(0.85f);
            eat->getDownMaskLayer()->addChild(ring);
        }
        double total = 0;
        for (auto _ : state) {
            const auto t0 = std::chrono::steady_clock::now();
            check->checkSchedle(0.5f);
            AutoreleasePool::current().drain(); // a frame ends: the render texture goes
            total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            benchmark::DoNotOptimize(eaten);
        }
        state.counters["check_eat_percent_500"] = total / double(state.iterations()) * 1e3;
        state.counters["eaten"] = eaten;
        state.SetLabel("check_eat_percent_500[ms]");
    }
    Director::destroyInstance();
}
BENCHMARK(BM_CheckEatPercentToast)->Unit(benchmark::kMillisecond);

} // namespace
