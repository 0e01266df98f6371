// The scene stack: the order of the four lifecycle hooks of the old and the new
// scene for every kind of change, with and without transitions, which scenes are
// cleaned up, which are destroyed, and the input switch during transitions.
#include "engine/actions/Action.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/events/EventDispatcher.h"
#include "engine/hosts/HeadlessDriver.h"
#include "engine/scene/Director.h"
#include "engine/scene/Transition.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace eng;

namespace {

using Log = std::vector<std::string>;

// A scene that writes its hooks, its cleanup and its destruction into the test's records.
class RecordingScene : public Scene {
public:
    static RecordingScene* create(std::string name, Log* log, std::set<std::string>* gone) {
        auto* s = new RecordingScene();
        s->setName(std::move(name));
        s->_log = log;
        s->_gone = gone;
        s->autorelease();
        return s;
    }
    ~RecordingScene() override { _gone->insert(getName()); }
    void onEnter() override {
        note("enter");
        Scene::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        note("enterDone");
        Scene::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        note("exitStart");
        Scene::onExitTransitionDidStart();
    }
    void onExit() override {
        note("exit");
        Scene::onExit();
    }
    void cleanup() override {
        note("cleanup");
        Scene::cleanup();
    }

private:
    void note(const char* what) { _log->push_back(getName() + ":" + what); }
    Log* _log = nullptr;
    std::set<std::string>* _gone = nullptr;
};

// Counts how far it got; runs long enough to outlast every case.
class Progress : public ActionInterval {
public:
    static Progress* create(double seconds) {
        auto* a = new Progress();
        a->initWithDuration(seconds);
        a->autorelease();
        return a;
    }
    Progress* clone() const override { return create(_duration); }
    void update(float) override {}
};

enum class Kind { Plain, Fade, PageTurn };

struct StackCase {
    const char* name;
    std::vector<std::string> before; // the stack before the change, bottom first; the top runs
    Kind kind;
    // The change; `next()` makes the new scene "N", wrapped in the case's transition if any.
    std::function<void(Director*, const std::function<Scene*()>& next)> change;
    Log atOnce;                     // hooks in the tick of the change
    Log afterTransition;            // hooks when the transition's time has passed
    std::vector<std::string> stack; // names on the stack afterwards, bottom first
    std::set<std::string> gone;     // scenes destroyed once the pool has drained
};

constexpr float kDuration = 0.8f;

std::ostream& operator<<(std::ostream& os, const StackCase& c) {
    return os << c.name;
}

struct SceneStackTest : ::testing::TestWithParam<StackCase> {
    void TearDown() override { Director::destroyInstance(); }

    Log log;
    std::set<std::string> gone;
    std::map<std::string, RefPtr<Node>> probes; // a child per scene that runs an action
    HeadlessDriver driver;

    RecordingScene* make(const std::string& name) {
        RecordingScene* s = RecordingScene::create(name, &log, &gone);
        Node* probe = Node::create();
        s->addChild(probe);
        probe->runAction(Progress::create(1000));
        probes[name] = probe;
        return s;
    }
};

TEST_P(SceneStackTest, HooksCleanupAndDestruction) {
    const StackCase& c = GetParam();
    Director* d = Director::getInstance();
    for (const std::string& n : c.before) {
        d->pushScene(make(n));
        d->tick();
    }
    log.clear();

    auto wrap = [&](Scene* s) -> Scene* {
        switch (c.kind) {
        case Kind::Fade:
            return TransitionFade::create(kDuration, s, Color3B::WHITE);
        case Kind::PageTurn:
            return TransitionPageTurn::create(kDuration, s, false);
        case Kind::Plain:
            break;
        }
        return s;
    };
    c.change(d, [&] { return wrap(make("N")); });
    d->tick();
    EXPECT_EQ(log, c.atOnce);
    const bool transition = c.kind != Kind::Plain;
    EXPECT_EQ(d->getEventDispatcher()->isEnabled(), !transition);

    log.clear();
    driver.advance(kDuration - 1.0 / 60.0);
    if (transition) {
        EXPECT_TRUE(log.empty()) << "the transition ended early";
        EXPECT_FALSE(d->getEventDispatcher()->isEnabled());
    }
    driver.step(2);
    EXPECT_EQ(log, c.afterTransition);
    EXPECT_TRUE(d->getEventDispatcher()->isEnabled());

    EXPECT_EQ(d->getSceneStackSize(), c.stack.size());
    ASSERT_NE(d->getRunningScene(), nullptr);
    EXPECT_EQ(d->getRunningScene()->getName(), c.stack.back());
    EXPECT_EQ(gone, c.gone);
    // A cleaned-up scene stops its actions; a pushed-over one keeps them for later.
    for (const std::string& n : c.stack)
        EXPECT_EQ(probes[n]->getNumberOfRunningActions(), 1u) << n;
    for (const std::string& n : c.gone)
        EXPECT_EQ(probes[n]->getNumberOfRunningActions(), 0u) << n;
}

using Next = const std::function<Scene*()>&;
const auto replace = [](Director* d, Next next) { d->replaceScene(next()); };
const auto push = [](Director* d, Next next) { d->pushScene(next()); };
const auto pop = [](Director* d, Next) { d->popScene(); };
const auto popToRoot = [](Director* d, Next) { d->popToRootScene(); };
const auto popToRootThenReplace = [](Director* d, Next next) {
    d->popToRootScene();
    d->replaceScene(next());
};
const auto popToRootThenPush = [](Director* d, Next next) {
    d->popToRootScene();
    d->pushScene(next());
};

// Without a transition everything happens in the tick of the change.
const Log kReplacePlain{"A:exitStart", "A:exit", "A:cleanup", "N:enter", "N:enterDone"};
const Log kPushPlain{"A:exitStart", "A:exit", "N:enter", "N:enterDone"};
// With one: old exit-started, new enter ... old exit, new entry-finished.
const Log kReplaceStart{"A:exitStart", "N:enter"};
const Log kReplaceEnd{"A:exit", "N:enterDone", "A:cleanup"};
const Log kPushEnd{"A:exit", "N:enterDone"};

INSTANTIATE_TEST_SUITE_P(
    Changes, SceneStackTest,
    ::testing::Values(
        StackCase{"ReplacePlain", {"A"}, Kind::Plain, replace, kReplacePlain, {}, {"N"}, {"A"}},
        StackCase{"ReplaceFade", {"A"}, Kind::Fade, replace, kReplaceStart, kReplaceEnd, {"N"}, {"A"}},
        StackCase{
            "ReplacePageTurn", {"A"}, Kind::PageTurn, replace, kReplaceStart, kReplaceEnd, {"N"}, {"A"}},
        StackCase{"PushPlain", {"A"}, Kind::Plain, push, kPushPlain, {}, {"A", "N"}, {}},
        StackCase{"PushFade", {"A"}, Kind::Fade, push, kReplaceStart, kPushEnd, {"A", "N"}, {}},
        StackCase{"PushPageTurn", {"A"}, Kind::PageTurn, push, kReplaceStart, kPushEnd, {"A", "N"}, {}},
        StackCase{"PopPlain",
                  {"R", "A"},
                  Kind::Plain,
                  pop,
                  {"A:exitStart", "A:exit", "A:cleanup", "R:enter", "R:enterDone"},
                  {},
                  {"R"},
                  {"A"}},
        StackCase{"PopToRootPlain",
                  {"R", "B", "A"},
                  Kind::Plain,
                  popToRoot,
                  {"B:cleanup", "A:exitStart", "A:exit", "A:cleanup", "R:enter", "R:enterDone"},
                  {},
                  {"R"},
                  {"A", "B"}},
        // The eat step's way home: the stack drops to its root and a page turn replaces it.
        StackCase{"PopToRootThenReplacePageTurn",
                  {"R", "A"},
                  Kind::PageTurn,
                  popToRootThenReplace,
                  {"R:cleanup", "A:exitStart", "N:enter"},
                  kReplaceEnd,
                  {"N"},
                  {"A", "R"}},
        // The way into the eat step from a pushed scene: dropped to the root, pushed with a fade.
        StackCase{"PopToRootThenPushFade",
                  {"R", "A"},
                  Kind::Fade,
                  popToRootThenPush,
                  {"A:exitStart", "N:enter"},
                  kReplaceEnd,
                  {"R", "N"},
                  {"A"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct SceneStateTest : ::testing::Test {
    void TearDown() override { Director::destroyInstance(); }
    HeadlessDriver driver;
    Log log; // outlives the scenes: the director ends them in TearDown
    std::set<std::string> gone;
};

TEST_F(SceneStateTest, PushedOverSceneKeepsItsStateAndGoesOnOnPop) {
    Director* d = Director::getInstance();
    Scene* a = Scene::create();
    Node* probe = Node::create();
    a->addChild(probe);
    auto* progress = Progress::create(10);
    probe->runAction(progress);
    int ticks = 0;
    probe->schedule([&](float) { ++ticks; }, 0, "count");
    driver.start(a);
    driver.advance(1.0);

    // The old scene plays on under the transition and stops when it has left the screen.
    d->pushScene(TransitionFade::create(0.5f, Scene::create()));
    driver.advance(0.6);
    const double elapsedBefore = progress->getElapsed();
    const int ticksBefore = ticks;
    EXPECT_GT(elapsedBefore, 1.4);
    driver.advance(2.0);
    // Paused, not stopped, while under the pushed scene.
    EXPECT_EQ(progress->getElapsed(), elapsedBefore);
    EXPECT_EQ(ticks, ticksBefore);
    EXPECT_EQ(probe->getNumberOfRunningActions(), 1u);
    EXPECT_TRUE(probe->isScheduled("count"));
    EXPECT_FALSE(probe->isRunning());

    d->popScene();
    driver.advance(1.0);
    EXPECT_TRUE(probe->isRunning());
    EXPECT_GT(progress->getElapsed(), elapsedBefore + 0.9);
    EXPECT_GT(ticks, ticksBefore + 50);
}

TEST_F(SceneStateTest, ReplacedScenesAreFreedOnceThePoolDrains) {
    Director* d = Director::getInstance();
    AutoreleasePool::current().drain();
    const std::size_t baseline = Ref::liveCount();
    driver.start(Scene::create());
    for (int i = 0; i < 3; ++i) {
        Scene* next = Scene::create();
        next->addChild(Node::create());
        d->replaceScene(TransitionPageTurn::create(0.3f, next, i % 2 == 1));
        driver.advance(0.5);
    }
    d->pushScene(Scene::create());
    driver.step();
    d->popScene();
    driver.step();
    // What is left: the running scene and its one child.
    EXPECT_EQ(Ref::liveCount(), baseline + 2);
}

TEST_F(SceneStateTest, PushAndPopInOneTickLeaveTheRunningSceneAlone) {
    Director* d = Director::getInstance();
    RecordingScene* a = RecordingScene::create("A", &log, &gone);
    Node* probe = Node::create();
    a->addChild(probe);
    probe->runAction(Progress::create(10));
    driver.start(a);
    log.clear();
    d->pushScene(RecordingScene::create("B", &log, &gone));
    d->popScene();
    driver.step();
    EXPECT_EQ(log, Log{});
    EXPECT_EQ(probe->getNumberOfRunningActions(), 1u);
    EXPECT_TRUE(a->isRunning());
}

TEST_F(SceneStateTest, SceneChangeDuringATransitionEndsItsIncomingScene) {
    Director* d = Director::getInstance();
    driver.start(RecordingScene::create("A", &log, &gone));
    d->replaceScene(TransitionFade::create(1.0f, RecordingScene::create("B", &log, &gone)));
    driver.step();
    log.clear();
    d->replaceScene(RecordingScene::create("C", &log, &gone));
    driver.step();
    EXPECT_EQ(log,
              (Log{"A:exit", "B:exitStart", "B:exit", "A:cleanup", "B:cleanup", "C:enter", "C:enterDone"}));
    EXPECT_EQ(gone, (std::set<std::string>{"A", "B"}));
    EXPECT_TRUE(d->getEventDispatcher()->isEnabled());
}

} // namespace

namespace {

// Keeps a node alive for as long as it runs, as a callback holding a node would.
class Holding : public ActionInterval {
public:
    static Holding* create(Node* held) {
        auto* a = new Holding();
        a->initWithDuration(100);
        a->_held = held;
        a->autorelease();
        return a;
    }
    Holding* clone() const override { return create(_held.get()); }
    void update(float) override {}

private:
    RefPtr<Node> _held;
};

TEST(DirectorShutdown, NodesKeptAliveByTheirOwnActionsAndTimersGoAwayCleanly) {
    Director::destroyInstance();
    AutoreleasePool::current().drain();
    const std::size_t baseline = Ref::liveCount();
    Director* d = Director::getInstance();
    {
        // Off screen, each owned only by its own action or timer (a node that keeps itself
        // alive while it finishes), with a timer or an action of its own as well.
        Node* byAction = Node::create();
        byAction->runAction(Holding::create(byAction));
        byAction->schedule([](float) {}, 0, "t");
        Node* byTimer = Node::create();
        byTimer->schedule([keep = RefPtr<Node>(byTimer)](float) {}, 0, "keep");
        byTimer->runAction(Holding::create(Node::create()));
        d->tick();
    }
    Director::destroyInstance();
    AutoreleasePool::current().drain();
    EXPECT_EQ(Ref::liveCount(), baseline);
}

} // namespace
