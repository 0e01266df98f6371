// Fitting the 640 x 960 design to device frames: the real design size keeps the
// frame's aspect ratio, the design area is centred in it, and the view shows
// all of it with the no-border policy.
#include "engine/platform/DesignFit.h"
#include "engine/platform/View.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

struct FitCase {
    const char* name;
    Size frame;
    float scale;
    Size real;
    Vec2 offset;
};

std::ostream& operator<<(std::ostream& os, const FitCase& c) {
    return os << c.name;
}

struct DesignFitTest : ::testing::TestWithParam<FitCase> {
    void TearDown() override { Director::destroyInstance(); }
};

TEST_P(DesignFitTest, RealSizeOffsetAndVisibleRect) {
    const FitCase& c = GetParam();
    View& view = Director::getInstance()->getOpenGLView();
    view.setFrameSize(c.frame);
    const DesignFit fit = fitDesignResolution(view, {640, 960});

    EXPECT_EQ(fit.designSize, Size(640, 960));
    EXPECT_NEAR(fit.scale, c.scale, 1e-5f);
    EXPECT_NEAR(fit.realDesignScale, 1.0f / c.scale, 1e-6f);
    EXPECT_NEAR(fit.realDesignSize.width, c.real.width, 0.01f);
    EXPECT_NEAR(fit.realDesignSize.height, c.real.height, 0.01f);
    EXPECT_NEAR(fit.designOffset.x, c.offset.x, 0.01f);
    EXPECT_NEAR(fit.designOffset.y, c.offset.y, 0.01f);

    // The view now has the real design size with no border: all of it is visible.
    EXPECT_EQ(view.getResolutionPolicy(), ResolutionPolicy::NoBorder);
    EXPECT_EQ(view.getDesignResolutionSize(), fit.realDesignSize);
    EXPECT_NEAR(view.getScaleX(), c.scale, 1e-5f);
    EXPECT_NEAR(view.getScaleY(), c.scale, 1e-5f);
    const Size visible = Director::getInstance()->getVisibleSize();
    EXPECT_NEAR(visible.width, c.real.width, 0.01f);
    EXPECT_NEAR(visible.height, c.real.height, 0.01f);
    const Vec2 origin = Director::getInstance()->getVisibleOrigin();
    EXPECT_NEAR(origin.x, 0, 0.01f);
    EXPECT_NEAR(origin.y, 0, 0.01f);
    // The frame's corners are the visible world's corners (frame pixels have y down).
    const Vec2 bottomLeft = view.frameToDesign({0, c.frame.height});
    const Vec2 topRight = view.frameToDesign({c.frame.width, 0});
    EXPECT_NEAR(bottomLeft.x, 0, 0.01f);
    EXPECT_NEAR(bottomLeft.y, 0, 0.01f);
    EXPECT_NEAR(topRight.x, c.real.width, 0.02f);
    EXPECT_NEAR(topRight.y, c.real.height, 0.02f);
    // Scenes made afterwards fill the real design size.
    EXPECT_EQ(Scene::create()->getContentSize(), fit.realDesignSize);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, DesignFitTest,
    ::testing::Values(FitCase{"Design", {640, 960}, 1.0f, {640, 960}, {0, 0}},
                      FitCase{"DoubleDesign", {1280, 1920}, 2.0f, {640, 960}, {0, 0}},
                      FitCase{"TallPhone", {1080, 2340}, 1.6875f, {640, 1386.6667f}, {0, 213.3333f}},
                      FitCase{"Tablet", {1536, 2048}, 2.1333333f, {720, 960}, {40, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DesignFit, NonPositiveSizesLeaveTheViewAlone) {
    View view("test", {1080, 2340});
    view.setDesignResolutionSize(640, 960, ResolutionPolicy::ShowAll);
    const DesignFit fit = fitDesignResolution(view, {0, 960});
    EXPECT_EQ(fit.realDesignSize, Size(0, 960));
    EXPECT_EQ(view.getResolutionPolicy(), ResolutionPolicy::ShowAll);
    EXPECT_EQ(view.getDesignResolutionSize(), Size(640, 960));
}

struct PolicyCase {
    const char* name;
    ResolutionPolicy policy;
    Size visible;
    Vec2 origin;
};

struct ViewPolicy : ::testing::TestWithParam<PolicyCase> {};

// A 640 x 960 design on a 1080 x 2340 frame without fitting first.
TEST_P(ViewPolicy, VisibleRect) {
    const PolicyCase& c = GetParam();
    View view("test", {1080, 2340});
    view.setDesignResolutionSize(640, 960, c.policy);
    EXPECT_NEAR(view.getVisibleSize().width, c.visible.width, 0.01f);
    EXPECT_NEAR(view.getVisibleSize().height, c.visible.height, 0.01f);
    EXPECT_NEAR(view.getVisibleOrigin().x, c.origin.x, 0.01f);
    EXPECT_NEAR(view.getVisibleOrigin().y, c.origin.y, 0.01f);
    // Round trip between frame pixels and design points.
    const Vec2 p{123, 456};
    EXPECT_TRUE(view.frameToDesign(view.designToFrame(p)).fuzzyEquals(p, 1e-2f));
}

INSTANTIATE_TEST_SUITE_P(Policies, ViewPolicy,
                         ::testing::Values(
                             // No border: scaled by 2340 / 960 to cover the frame; the sides are cut off.
                             PolicyCase{
                                 "NoBorder", ResolutionPolicy::NoBorder, {443.0769f, 960}, {98.4615f, 0}},
                             PolicyCase{"ShowAll", ResolutionPolicy::ShowAll, {640, 960}, {0, 0}},
                             PolicyCase{"ExactFit", ResolutionPolicy::ExactFit, {640, 960}, {0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
