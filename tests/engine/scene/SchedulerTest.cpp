#include "engine/scene/Scheduler.h"
#include "engine/scene/Director.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {
constexpr float kTick = 1.0f / 60.0f;

struct SchedulerTest : ::testing::Test {
    RefPtr<Scheduler> s = adopt(new Scheduler());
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
    int calls = 0;
    s->schedule([&](float) { ++calls; }, &target, 0, 0, 0.5f, false, "k");
    run(10);
    s->schedule([&](float) { ++calls; }, &target, 0, 0, 0.5f, false, "k");
    EXPECT_EQ(s->timerCount(), 1u);
    run(60);
    EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerTest, IntervalRepeatAndDelay) {
    std::vector<int> fireTicks;
    int tick = 0;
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
    run(6);
    EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerTest, KnownTargetKeepsItsPauseState) {
    int calls = 0;
    s->pauseTarget(&target);
    s->schedule([&](float) { ++calls; }, &target, 0, 0, 0, false, "p");
    run(5);
    EXPECT_EQ(calls, 0);
}

TEST_F(SchedulerTest, UnschedulingDuringATickIsSafe) {
    int a = 0, b = 0, other = 0;
    s->schedule(
        [&](float) {
            ++a;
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
    EXPECT_EQ(other, 1);
}

TEST_F(SchedulerTest, UpdatesRunInPriorityOrderBeforeTimers) {
    std::string order;
    int t1 = 0, t2 = 0, t3 = 0;
    s->schedule([&](float) { order += 'T'; }, &t3, 0, false, "t");
    s->scheduleUpdate([&](float) { order += '2'; }, &t2, 5, false);
    s->scheduleUpdate([&](float) { order += '1'; }, &t1, -5, false);
    run(1);
    EXPECT_EQ(order, "12T");
}
