// One director tick of a running scene whose nodes each run a sequence of
// three eased actions (repeated for ever, so every tick has work and parts
// change on the way). tick_10k_nodes is the figure the engine is held to;
// tick_1k_nodes shows the same work when it all fits in the caches.
#include "Figures.h"

#include "engine/actions/Actions.h"
#include "engine/hosts/HeadlessDriver.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <string>

namespace {

void tickWithEasedSequences(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    eng::HeadlessDriver driver;
    eng::Scene* scene = eng::Scene::create();
    driver.start(scene);
    for (int i = 0; i < nodes; ++i) {
        eng::Node* n = eng::Node::create();
        n->setPosition(static_cast<float>(i % 640), static_cast<float>(i / 640));
        scene->addChild(n);
        // Staggered lengths so the parts of different nodes change on different ticks.
        const double d = 0.3 + 0.01 * (i % 17);
        n->runAction(eng::RepeatForever::create(
            eng::Sequence::create(eng::EaseBackOut::create(eng::MoveBy::create(d, {20, 10})),
                                  eng::EaseSineInOut::create(eng::ScaleTo::create(d, 1.5f)),
                                  eng::EaseElasticOut::create(eng::RotateBy::create(d, 90), 0.3f))));
    }
    driver.step(1);
    eng::Director* director = eng::Director::getInstance();
    for (auto _ : state)
        director->tick();
    const std::string figure =
        nodes == 10000 ? "tick_10k_nodes" : "tick_" + std::to_string(nodes / 1000) + "k_nodes";
    mm::bench::reportNanosecondsPer(state, figure, nodes, "ns/node");
    eng::Director::destroyInstance();
}

} // namespace

// The machine may be shared: the median of five runs is reported.
BENCHMARK(tickWithEasedSequences)
    ->Arg(10000)
    ->Arg(1000)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
