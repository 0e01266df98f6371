/*
 * Checks when scheduled callbacks run, in what order and how often. The first fixture drives a
 * bare Scheduler tick by tick, so expected times are plain tick counts. The second starts a scene
 * through HeadlessDriver and checks that a node's timers follow its entering, leaving, pausing and
 * freeing. Several cases change the schedule from inside a running callback, where a change must
 * neither break the current tick nor take effect too early.
 */
#include "engine/scene/Scheduler.h"
#include "engine/hosts/HeadlessDriver.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <memory>

using namespace eng;

namespace {
// At this step a delay in seconds times 60 is the tick it falls on: 0.4 s is tick 24, 0.25 s is
// tick 15.
constexpr float kTick = 1.0f / 60.0f;

struct SchedulerTest : ::testing::Test {
    RefPtr<Scheduler> s = adopt(new Scheduler());
    // Only the address matters: it is the identity under which timers and updates are filed. The
    // value is never read.
    int target = 0;
    void run(int ticks) {
        for (int i = 0; i < ticks; ++i)
            s->update(kTick);
    }
    void TearDown() override { Director::destroyInstance(); }
};
} // namespace

TEST_F(SchedulerTest, OnceFiresOnTheTickItsDelayIsReached) {
    int calls = 0;
    // The numbers after the target are interval, repeat count and delay, then the paused flag and
    // the key. A repeat count of 0 means one call in all.
    s->schedule([&](float) { ++calls; }, &target, 0, 0, 0.4f, false, "once");
    run(23);
    EXPECT_EQ(calls, 0);
    run(1); // 24 ticks = 0.4 s
    EXPECT_EQ(calls, 1);
    run(100);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(s->isScheduled("once", &target));
}

TEST_F(SchedulerTest, SchedulingAPendingKeyUpdatesItInsteadOfAddingAnother) {
    int calls = 0, firedAt = 0, tick = 0;
    s->schedule([&](float) { ++calls; }, &target, 0, 0, 0.5f, false, "k");
    run(10);
    tick = 10;
    // Same target and key at tick 10, while the first timer is pending. A restarted delay would
    // fire at tick 40 and a second timer would give two calls, so the loop runs to 70 to catch
    // both.
    s->schedule(
        [&](float) {
            ++calls;
            firedAt = tick;
        },
        &target, 0, 0, 0.5f, false, "k");
    EXPECT_EQ(s->timerCount(), 1u);
    for (++tick; tick <= 70; ++tick)
        s->update(kTick);
    EXPECT_EQ(calls, 1);
    // The pending call keeps its time (0.5 s from the first schedule) and takes the new callback.
    EXPECT_EQ(firedAt, 30);
}

TEST_F(SchedulerTest, OnceCallbackThatSchedulesItsOwnKeyAgainFiresAgain) {
    std::vector<int> fireTicks;
    int tick = 0;
    // The callback hands itself on by name, so it has to be a named std::function that outlives
    // every timer made from it.
    std::function<void(float)> again = [&](float) {
        fireTicks.push_back(tick);
        // The size is tested after the push, so the third call ends the chain. Each new delay
        // counts from the tick that set it: 15, then 30, then 45. The finished one-shot must not
        // take the new timer of the same key with it.
        if (fireTicks.size() < 3) s->schedule(again, &target, 0, 0, 0.25f, false, "again");
    };
    s->schedule(again, &target, 0, 0, 0.25f, false, "again");
    for (tick = 1; tick <= 120; ++tick)
        s->update(kTick);
    EXPECT_EQ(fireTicks, (std::vector<int>{15, 30, 45}));
    EXPECT_FALSE(s->isScheduled("again", &target));
}

// A repeating timer or an update that replaces its own callback while it runs: the running one
// (and what it holds) lives until the tick is over, the new one runs from the next tick.
TEST_F(SchedulerTest, ACallbackReplacedWhileItRunsLivesUntilTheTickEnds) {
    // Sits inside the callback's captures, so the flag turns true at the moment the last copy of
    // that callback is destroyed.
    struct Held {
        bool* gone;
        ~Held() { *gone = true; }
    };
    for (const bool update : {false, true}) {
        SCOPED_TRACE(update ? "update" : "timer");
        bool gone = false, aliveAfterReplacing = false;
        int newCalls = 0;
        const auto replaced = [&](float) { ++newCalls; };
        const auto replace = [&] {
            if (update)
                s->scheduleUpdate(replaced, &target, 0, false);
            else
                s->schedule(replaced, &target, 0, false, "k");
        };
        auto first = [&, held = std::shared_ptr<Held>(new Held{&gone})](float) {
            replace();
            // Reads the callback's own captures after the replacement, which is valid only if the
            // scheduler still holds the old callback.
            aliveAfterReplacing = !gone && held->gone == &gone;
        };
        // Moved, not copied: a copy left in this local would keep Held alive and gone would stay
        // false after the tick.
        if (update)
            s->scheduleUpdate(std::move(first), &target, 0, false);
        else
            s->schedule(std::move(first), &target, 0, false, "k");
        run(1);
        EXPECT_TRUE(aliveAfterReplacing);
        EXPECT_TRUE(gone) << "let go once the tick is over";
        EXPECT_EQ(newCalls, 0);
        run(2);
        EXPECT_EQ(newCalls, 2);
        // The next pass uses the same scheduler and target, and the callbacks refer to locals that
        // end with this pass.
        s->unscheduleAllForTarget(&target);
    }
}

TEST_F(SchedulerTest, ChangingAnUpdatePriorityMovesIt) {
    std::string order;
    int t1 = 0, t2 = 0;
    s->scheduleUpdate([&](float) { order += '1'; }, &t1, 1, false);
    s->scheduleUpdate([&](float) { order += '2'; }, &t2, 2, false);
    run(1);
    // The target already has an update, so this replaces it. The first tick gives "12"; with
    // priority 3 behind 2, the second gives "21".
    s->scheduleUpdate([&](float) { order += '1'; }, &t1, 3, false);
    run(1);
    EXPECT_EQ(order, "1221");
}

TEST_F(SchedulerTest, IntervalRepeatAndDelay) {
    std::vector<int> fireTicks;
    int tick = 0;
    // A repeat count of 2 means two calls after the first, three in all. Running on to tick 300
    // shows that no fourth follows.
    s->schedule([&](float) { fireTicks.push_back(tick); }, &target, 0.5f, 2, 1.0f, false, "r");
    for (tick = 1; tick <= 300; ++tick)
        s->update(kTick);
    // First at the delay (1 s), then every 0.5 s, twice more.
    EXPECT_EQ(fireTicks, (std::vector<int>{60, 90, 120}));
}

TEST_F(SchedulerTest, CreatedPausedWaitsForResume) {
    int calls = 0;
    s->schedule([&](float) { ++calls; }, &target, 0, 0, 0.1f, true, "p");
    run(60);
    EXPECT_EQ(calls, 0);
    s->resumeTarget(&target);
    // Six ticks are the full 0.1 s, which leaves room for a delay that starts counting only at the
    // resume.
    run(6);
    EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerTest, KnownTargetKeepsItsPauseState) {
    int calls = 0;
    s->pauseTarget(&target);
    // The target was paused before it had any timer. That pause outweighs the false passed here;
    // otherwise a zero delay would have fired within these five ticks.
    s->schedule([&](float) { ++calls; }, &target, 0, 0, 0, false, "p");
    run(5);
    EXPECT_EQ(calls, 0);
}

TEST_F(SchedulerTest, UnschedulingDuringATickIsSafe) {
    int a = 0, b = 0, other = 0;
    s->schedule(
        [&](float) {
            ++a;
            // "a" was scheduled first and runs first, so "b" is removed in the same tick before
            // its turn comes.
            s->unschedule("b", &target);
            s->schedule([&](float) { ++other; }, &target, 0, false, "added");
        },
        &target, 0, false, "a");
    s->schedule([&](float) { ++b; }, &target, 0, false, "b");
    run(1);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(other, 0); // added during the tick: starts next tick
    run(1);
    // "a" schedules "added" again in the second tick too. The key is already there, so it is
    // updated and still runs just once.
    EXPECT_EQ(other, 1);
}

TEST_F(SchedulerTest, UpdatesRunInPriorityOrderBeforeTimers) {
    std::string order;
    int t1 = 0, t2 = 0, t3 = 0;
    // Scheduled first yet expected last: updates go before timers, and among updates the lower
    // priority number goes first.
    s->schedule([&](float) { order += 'T'; }, &t3, 0, false, "t");
    s->scheduleUpdate([&](float) { order += '2'; }, &t2, 5, false);
    s->scheduleUpdate([&](float) { order += '1'; }, &t1, -5, false);
    run(1);
    EXPECT_EQ(order, "12T");
}

namespace {
struct NodeTimerTest : ::testing::Test {
    void TearDown() override { Director::destroyInstance(); }
    HeadlessDriver driver;
};
} // namespace

TEST_F(NodeTimerTest, TimersOfANodeWaitForItToEnterAndStopWhilePaused) {
    Scene* scene = Scene::create();
    driver.start(scene);
    RefPtr<Node> n = Node::create();
    int calls = 0;
    n->schedule([&](float) { ++calls; }, 0.5f, "beat");
    driver.advance(2.0);
    EXPECT_EQ(calls, 0) << "created paused: the node is not running";
    scene->addChild(n);
    driver.advance(1.0);
    EXPECT_EQ(calls, 2);
    n->pause();
    driver.advance(0.25);
    driver.advance(2.0);
    EXPECT_EQ(calls, 2);
    n->resume();
    // The 2.25 s spent paused are not made up for: half a second brings exactly one more call.
    driver.advance(0.5);
    EXPECT_EQ(calls, 3);
    // Leaving the scene pauses without marking the node paused; coming back runs it again.
    n->removeFromParent(false);
    EXPECT_FALSE(n->isPaused());
    driver.advance(2.0);
    EXPECT_EQ(calls, 3);
    scene->addChild(n);
    driver.advance(0.5);
    EXPECT_EQ(calls, 4);
    // A node the game paused stays paused across leaving and entering.
    n->pause();
    n->removeFromParent(false);
    scene->addChild(n);
    driver.advance(2.0);
    EXPECT_EQ(calls, 4);
}

TEST_F(NodeTimerTest, ResumingANodeOffScreenDoesNotRunItsTimers) {
    Scene* scene = Scene::create();
    driver.start(scene);
    RefPtr<Node> n = Node::create();
    int calls = 0;
    n->schedule([&](float) { ++calls; }, 0, "tick");
    n->pause();
    n->resume();
    driver.step(5);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(n->isPaused());
    scene->addChild(n);
    driver.step(5);
    EXPECT_EQ(calls, 5);
    // Passing false keeps the node's timers, which merely wait. The resume that follows must not
    // start them while the node is outside the scene.
    n->removeFromParent(false);
    n->resume();
    driver.step(5);
    EXPECT_EQ(calls, 5);
}

TEST_F(NodeTimerTest, TargetRemovedAndFreedInsideItsOwnCallback) {
    Scene* scene = Scene::create();
    driver.start(scene);
    Node* n = Node::create();
    Node* other = Node::create();
    scene->addChild(n);
    scene->addChild(other);
    driver.step(); // the pool lets go: only the scene holds the nodes now
    int first = 0, second = 0, others = 0;
    n->schedule(
        [&, n](float) {
            ++first;
            n->removeFromParent(); // the last reference: the node is freed inside its own callback
        },
        0, "first");
    n->schedule([&](float) { ++second; }, 0, "second");
    other->schedule([&](float) { ++others; }, 0, "other");
    // Taken after both timers are set and the pool is drained, so a drop of one can only be the
    // freed node.
    const std::size_t live = Ref::liveCount();
    driver.step(3);
    EXPECT_EQ(Ref::liveCount(), live - 1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0) << "a freed node's timers must not run";
    EXPECT_EQ(others, 3);
    // Only the timer of other is left: both of n's are gone, including the one that was running
    // when the node was freed.
    EXPECT_EQ(Director::getInstance()->getScheduler()->timerCount(), 1u);
}

TEST_F(SchedulerTest, UpdatesMadeDuringATickStartOnTheNextAndKeepTheirOrder) {
    std::string order;
    int a = 0, b = 0, c = 0;
    s->scheduleUpdate(
        [&](float) {
            order += 'a';
            // True only in the very first call. The update with priority 10 would still have its
            // turn in this tick if it joined at once; instead the second tick runs c, a, b by
            // priority.
            if (order.size() == 1) {
                s->scheduleUpdate([&](float) { order += 'c'; }, &c, -10, false);
                s->scheduleUpdate([&](float) { order += 'b'; }, &b, 10, false);
            }
        },
        &a, 0, false);
    run(1);
    EXPECT_EQ(order, "a");
    run(1);
    EXPECT_EQ(order, "acab");
}

TEST_F(SchedulerTest, UnschedulingAllDuringATickDropsUpdatesMadeInIt) {
    int a = 0, b = 0, calls = 0;
    s->scheduleUpdate(
        [&](float) {
            s->scheduleUpdate([&](float) { ++calls; }, &b, 0, false);
            // Drops the running update as well as the one just made, so the two later ticks have
            // nothing to call.
            s->unscheduleAll();
        },
        &a, 0, false);
    run(3);
    EXPECT_EQ(calls, 0);
}
