#include "engine/hosts/WindowTraceDriver.h"

#include "support/InputSeen.h"

#include "engine/events/EventDispatcher.h"
#include "engine/platform/Device.h"
#include "engine/scene/Director.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

using namespace eng;

namespace {

// A 640 x 960 frame; what reaches the game is written down, and the trace read back a line at a time.
struct WindowTraceDriverTest : ::testing::Test, InputSeen {
    std::ostringstream trace;
    std::unique_ptr<WindowTraceDriver> driver;

    void SetUp() override {
        Director* d = Director::getInstance();
        d->getOpenGLView().setFrameSize({640, 960});
        d->getOpenGLView().setDesignResolutionSize(640, 960, ResolutionPolicy::ShowAll);
        d->getOpenGLView().setMultipleTouchEnabled(true);
        listen();
        driver = std::make_unique<WindowTraceDriver>(trace);
    }
    void TearDown() override {
        driver.reset();
        Device::setAccelerometerEnabled(false);
        Director::destroyInstance();
    }

    // The trace's lines but the frame's, the held-back ticks written.
    std::vector<std::string> lines() {
        driver->finish();
        std::istringstream in(trace.str());
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);)
            if (line.rfind("window-trace ", 0) != 0) out.push_back(line);
        return out;
    }
};

using Lines = std::vector<std::string>;

TEST_F(WindowTraceDriverTest, AFingerIsTheMouseOnWholePixelsAndTicksAreCounted) {
    EXPECT_EQ(trace.str(), "window-trace frame 640x960\n");
    // Down at (100.3, 859.6), two moves the window cannot tell apart, one that it can, then up.
    driver->dragAlong({{100.3f, 859.6f}, {100.4f, 859.8f}, {100.2f, 860.2f}, {103.0f, 850.0f}});

    // Design (x, y up) on whole window pixels (x, 960 - y), the moves of no distance dropped.
    EXPECT_EQ(codes(), "b0 m0 e0 ");
    EXPECT_EQ(touches[0].at, Vec2(100, 860));
    EXPECT_EQ(touches[1].at, Vec2(103, 850));
    EXPECT_EQ(touches[2].at, Vec2(103, 850));
    EXPECT_EQ(lines(),
              (Lines{"move 100 100", "down left", "tick 3", "move 103 110", "tick 1", "up left", "tick 1"}));
    EXPECT_TRUE(driver->unplayable().empty());
}

TEST_F(WindowTraceDriverTest, TapsBackKeyAndShotsAreTheirWindowLines) {
    driver->tap(Vec2(320, 480));
    EXPECT_FALSE(driver->isTouching(0));
    driver->backKey();
    driver->noteShot("home");
    driver->step(2);

    EXPECT_EQ(codes(), "b0 e0 ");
    EXPECT_EQ(keys,
              (std::vector<std::pair<KeyCode, bool>>{{KeyCode::KEY_BACK, true}, {KeyCode::KEY_BACK, false}}));
    EXPECT_EQ(lines(), (Lines{"move 320 480", "down left", "tick 1", "up left", "tick 1", "key Escape",
                              "shot home", "tick 2"}));
}

TEST_F(WindowTraceDriverTest, ATiltIsHeldAtTheFirstTenthAsFarWhileItLastsThenTheDeviceIsLevel) {
    Device::setAccelerometerEnabled(true);
    // The script's tilt, the window's (its arrow keys move by tenths), the key presses from level.
    const struct {
        double script, window;
        int presses;
    } cases[] = {
        {0.62, 0.7, 7}, {-0.62, -0.7, 7}, {0.5, 0.5, 5}, {-0.3, -0.3, 3}, {1.4, 1.0, 10}, {0.04, 0.1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        samples.clear();
        trace.str("");
        for (int k = 0; k < 3; ++k) {
            driver->accelerate(c.script, 0, -0.98);
            driver->step();
        }
        driver->step(2); // no longer tilted: level again, and the window sends that too

        ASSERT_EQ(samples.size(), 5u);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(samples[k].x, c.window, 1e-9);
        EXPECT_EQ(samples[3].x, 0);
        EXPECT_EQ(samples[4].x, 0);
        const Lines got = lines();
        const std::string key = c.script > 0 ? "key Right" : "key Left";
        const int presses = c.presses;
        ASSERT_EQ(got.size(), static_cast<std::size_t>(presses + 3)) << trace.str();
        for (int k = 0; k < presses; ++k)
            EXPECT_EQ(got[k], key);
        EXPECT_EQ(got[presses], "tick 3");
        EXPECT_EQ(got[presses + 1], "key Up");
        EXPECT_EQ(got[presses + 2], "tick 2");
    }
}

TEST_F(WindowTraceDriverTest, TwoFingersAreTheWindowsMirroredPairTurningAndGrowingAsTheirsDo) {
    // The script's two fingers 40 points either side of (200, 700), turned by 30 degrees and moved
    // 24 points further apart; the window's pair is the mouse and its mirror around (320, 480).
    const Vec2 c(200, 700);
    const float turn = 30 * 3.14159265f / 180;
    driver->touchDown(0, c + Vec2(40, 0));
    driver->touchDown(1, c - Vec2(40, 0));
    EXPECT_TRUE(driver->isTouching(1));
    driver->step();
    const int steps = 10;
    for (int k = 1; k <= steps; ++k) {
        const Vec2 half = Vec2(40 + 12.0f * k / steps, 0).rotated(-turn * k / steps);
        driver->touchMove(0, c + half);
        driver->touchMove(1, c - half);
        driver->step();
    }
    const Vec2 half = Vec2(52, 0).rotated(-turn);
    driver->touchUp(0, c + half);
    driver->touchUp(1, c - half);
    driver->step();

    ASSERT_GE(touches.size(), 4u);
    EXPECT_EQ(lines().at(1), "down right");
    EXPECT_EQ(touches[0].at, c + Vec2(40, 0)); // on whole pixels already
    // Every event of finger 1 is finger 0's mirror.
    Vec2 first, second, startVector, endVector;
    for (const Seen& t : touches) {
        (t.id == 0 ? first : second) = t.at;
        if (t.id != 1) continue;
        EXPECT_NEAR(first.x + t.at.x, 640, 1e-3);
        EXPECT_NEAR(first.y + t.at.y, 960, 1e-3);
        if (t.code == 'b') startVector = first - t.at;
        endVector = first - t.at;
    }
    EXPECT_EQ(touches.back().code, 'e');
    // The pair's vector turned as the fingers' did, and grew by as much (within a pixel's rounding).
    const float turned = std::atan2(startVector.cross(endVector), startVector.dot(endVector));
    EXPECT_NEAR(turned, -turn, 0.01);
    EXPECT_NEAR(endVector.length() - startVector.length(), 24, 2);
    EXPECT_FALSE(driver->isTouching(1));
    EXPECT_TRUE(driver->unplayable().empty());
}

TEST_F(WindowTraceDriverTest, WhatTheWindowCannotPlayIsSaid) {
    const struct {
        const char* what;
        void (*play)(WindowTraceDriver&);
        const char* reason;
    } cases[] = {
        {"a press off the frame's right edge", [](WindowTraceDriver& d) { d.tap(Vec2(660, 400)); },
         "a finger put down outside the frame"},
        {"a press below the frame",
         [](WindowTraceDriver& d) {
             d.drag({100, -20}, {100, 200}, 0.2);
         },
         "a finger put down outside the frame"},
        {"a third finger",
         [](WindowTraceDriver& d) {
             d.touchDown(0, {100, 100});
             d.touchDown(1, {500, 500});
             d.touchDown(2, {300, 300});
         },
         "finger 2 besides the first"},
        {"a second finger alone",
         [](WindowTraceDriver& d) {
             d.touchDown(1, {500, 500});
         },
         "finger 1 besides the first"},
        {"two fingers about the centre",
         [](WindowTraceDriver& d) {
             d.touchDown(0, {325, 480});
             d.touchDown(1, {315, 480});
         },
         "two fingers on a node at the window's centre"},
        {"another key", [](WindowTraceDriver& d) { d.key(KeyCode::KEY_SPACE); }, "the key"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ostringstream out;
        WindowTraceDriver d(out);
        c.play(d);
        d.step();
        EXPECT_EQ(d.unplayable().rfind(c.reason, 0), 0u) << d.unplayable();
        EXPECT_NE(d.unplayable().find("the window's mouse cannot play it"), std::string::npos);
    }
}

TEST_F(WindowTraceDriverTest, ADragPastTheEdgeStaysAtTheEdge) {
    driver->dragAlong({{600, 100}, {700, 100}, {700, -50}});
    EXPECT_EQ(lines(), (Lines{"move 600 860", "down left", "tick 1", "move 639 860", "tick 1", "move 639 959",
                              "tick 1", "up left", "tick 1"}));
    EXPECT_EQ(touches.back().at, Vec2(639, 1));
    EXPECT_TRUE(driver->unplayable().empty());
}

} // namespace
