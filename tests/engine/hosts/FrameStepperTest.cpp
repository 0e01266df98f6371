#include "engine/hosts/FrameStepper.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {
constexpr double kStep = 1.0 / 60.0;

TEST(FrameStepperTest, RealTimeBecomesWholeStepsAndTheRestCarriesOver) {
    FrameStepper s(kStep, 4);
    EXPECT_EQ(s.advance(0.0), 1); // the first frame runs at once
    EXPECT_EQ(s.advance(kStep * 0.6), 0);
    EXPECT_EQ(s.advance(kStep * 0.6), 1); // 1.2 steps: one, 0.2 left
    EXPECT_EQ(s.advance(kStep * 0.9), 1);
    EXPECT_NEAR(s.untilNextStep(), kStep * 0.9, 1e-12);
    int total = 0;
    for (int i = 0; i < 600; ++i)
        total += s.advance(kStep); // a steady 60 Hz display
    EXPECT_EQ(total, 600);
}

TEST(FrameStepperTest, AStallRunsAtMostTheCapAndDropsTheRest) {
    FrameStepper s(kStep, 4);
    s.advance(0.0);
    EXPECT_EQ(s.advance(2.0), 4);
    EXPECT_EQ(s.advance(0.0), 0);  // nothing of the two seconds is owed afterwards
    EXPECT_EQ(s.advance(-1.0), 0); // a clock going backwards adds nothing
    EXPECT_EQ(s.advance(kStep), 1);
}
} // namespace
