// The shared motions: slide-in start points, the exit with removal, curve
// flights through groups of three points, and the arc entry's corners.
#include "game/frame/FrameFixture.h"

#include "app/JyVisibleRect.h"
#include "common/motion/ActionHelper.h"
#include "common/motion/BezierCreator.h"
#include "common/motion/LoadingTo.h"
#include "common/spoon/SpoonScoop.h"

#include "engine/actions/Action.h"
#include "engine/ui/LoadingBar.h"

#include <cmath>

namespace {

// Gives each case a running scene with one node of 80 by 100 points, anchored in its middle. The
// expected positions below rest on that: a node just outside an edge has its centre 40 points
// beyond it sideways, or 50 points above or below.
class MotionTest : public FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        // The frame is taller than the 640 by 960 design, so the width stays 640 and the visible
        // height becomes 640 * 2340 / 1080 = 1386.6667. The top start point below counts from that
        // height, not from 960.
        eng::Director::getInstance()->getOpenGLView().setFrameSize({1080, 2340});
        JyVisibleRect::setupVisibleRect(640, 960);
        scene = eng::Scene::create();
        node = eng::Node::create();
        node->setContentSize({80, 100});
        node->setAnchorPoint({0.5f, 0.5f});
        scene->addChild(node);
        driver.start(scene);
    }
    eng::Scene* scene = nullptr;
    eng::Node* node = nullptr;
};

// The helper places the node at its start at once, so the start is checked before any tick. From
// the right, that is 640 + 40 = 680. Direction 7 names no side, and the node then starts at the
// target itself.
TEST_F(MotionTest, SlideInStartsJustOutsideEachSide) {
    const struct {
        int direction;
        eng::Vec2 start;
    } cases[] = {
        {ActionHelper::SHOW_TOP, {300, 1386.6667f + 50}},
        {ActionHelper::SHOW_BOTTOM, {300, -50}},
        {ActionHelper::SHOW_LEFT, {-40, 500}},
        {ActionHelper::SHOW_RIGHT, {680, 500}},
        {7, {300, 500}},
    };
    for (const auto& c : cases) {
        node->stopAllActions();
        int arrived = 0;
        ActionHelper::showBackInOut(
            node, {300, 500}, c.direction, [&] { ++arrived; }, 1.1f);
        EXPECT_NEAR(node->getPositionX(), c.start.x, 0.01) << c.direction;
        EXPECT_NEAR(node->getPositionY(), c.start.y, 0.01) << c.direction;
        // At 1.0 s of 1.1 s the callback must not have run. The last 0.1 s completes the slide,
        // and the count shows that it ran once.
        driver.advance(1.0);
        EXPECT_EQ(arrived, 0);
        driver.advance(0.1);
        EXPECT_EQ(arrived, 1);
        EXPECT_EQ(node->getPosition(), (eng::Vec2{300, 500}));
    }
}

// The two quarter seconds make up the whole 0.5 s. The callback reads the parent itself, which
// proves that removal comes first and not merely by the end of the same tick.
TEST_F(MotionTest, HideWithRemovalDetachesBeforeTheCallback) {
    node->setPosition({300, 500});
    bool detachedAtCallback = false;
    ActionHelper::hide(
        node, ActionHelper::SHOW_RIGHT, [&] { detachedAtCallback = node->getParent() == nullptr; }, true,
        0.5f);
    // Removal makes the scene let go of the node. This reference keeps it alive for the callback
    // and for the checks after it.
    eng::RefPtr<eng::Node> keep(node);
    driver.advance(0.25);
    EXPECT_GT(node->getPositionX(), 300);
    driver.advance(0.25);
    EXPECT_TRUE(detachedAtCallback);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_NEAR(node->getPositionX(), 680, 0.01);
}

// The first point is the start and every further three make one curve of 0.5 s, so n points give
// (n - 1) / 3 curves, rounded down. Six points still give one curve, ending at the fourth point,
// and seven give two. With one or three points the flight takes no time and just puts the node on
// the first point; an empty list gives no action.
TEST_F(MotionTest, CurveFlightUsesWholeGroupsOfThreePoints) {
    const std::vector<eng::Vec2> seven = {{0, 0}, {10, 50}, {20, 50}, {30, 0}, {40, 50}, {50, 50}, {60, 0}};
    const struct {
        std::size_t points;
        double duration;
        eng::Vec2 end;
    } cases[] = {{1, 0, {0, 0}},    {3, 0, {0, 0}},    {4, 0.5, {30, 0}},
                 {5, 0.5, {30, 0}}, {6, 0.5, {30, 0}}, {7, 1.0, {60, 0}}};
    EXPECT_EQ(BezierCreator::createAction({}, 0.5f), nullptr);
    for (const auto& c : cases) {
        node->stopAllActions();
        node->setPosition({500, 500});
        eng::ActionInterval* flight =
            BezierCreator::createAction({seven.begin(), seven.begin() + static_cast<long>(c.points)}, 0.5f);
        ASSERT_TRUE(flight);
        EXPECT_NEAR(flight->getDuration(), c.duration, 1e-9) << c.points;
        node->runAction(flight);
        driver.step();
        if (c.points == 7) {
            // One tick of 1/60 s has already run, so this brings the flight to exactly 0.5 s,
            // where the first curve ends and the second begins.
            driver.advance(0.5 - 1.0 / 60);
            EXPECT_NEAR(node->getPositionX(), 30, 0.01) << "passes the fourth point half way";
        }
        driver.advance(1.0);
        EXPECT_NEAR(node->getPositionX(), c.end.x, 0.01) << c.points;
        EXPECT_NEAR(node->getPositionY(), c.end.y, 0.01) << c.points;
    }
}

TEST_F(MotionTest, ArcEntryStartsOutsideTheLowerCorners) {
    ActionHelper::showBezier(node, {300, 500}, ActionHelper::SHOW_LEFT, nullptr, 1.25f);
    EXPECT_EQ(node->getPosition(), (eng::Vec2{-40, -50}));
    // Ends the arc from the left, so that only the one from the right is flown to the target.
    node->stopAllActions();
    ActionHelper::showBezier(node, {300, 500}, ActionHelper::SHOW_RIGHT, nullptr, 1.25f);
    EXPECT_EQ(node->getPosition(), (eng::Vec2{680, -50}));
    driver.advance(1.25);
    EXPECT_NEAR(node->getPositionX(), 300, 0.01);
    EXPECT_NEAR(node->getPositionY(), 500, 0.01);
}

// The tap at (10, 10) is far from the title's place at (320, 800): a touch anywhere sends it away.
// Until then its tagged action stays on the node. After the touch the title needs up to 0.9 s to
// leave and be removed, hence the extra reference.
TEST_F(MotionTest, TitleLeavesAtTheFirstTouch) {
    node->setPosition({320, 800});
    ActionHelper::showTitle(node, ActionHelper::SHOW_TOP);
    EXPECT_TRUE(node->isVisible());
    driver.advance(1.2);
    EXPECT_TRUE(node->getActionByTag(ActionHelper::titleActionTag));
    eng::RefPtr<eng::Node> keep(node);
    driver.tap(eng::Vec2{10, 10});
    EXPECT_FALSE(node->getActionByTag(ActionHelper::titleActionTag));
    driver.advance(0.9);
    EXPECT_EQ(node->getParent(), nullptr);
}

// The node rocks about the middle of its lower edge, so the anchor moves there at once. The end
// must put the anchor back to the middle and still leave the node exactly on its target, without a
// shift of half its height.
TEST_F(MotionTest, RockingEntryEndsUprightAtTheFinalPosition) {
    node->setPosition({300, 400});
    bool done = false;
    ActionHelper::showRote(
        node, {300, 400}, ActionHelper::SHOW_LEFT, [&] { done = true; }, 1.0f);
    EXPECT_EQ(node->getAnchorPoint(), (eng::Vec2{0.5f, 0}));
    driver.advance(1.2);
    EXPECT_TRUE(done);
    EXPECT_EQ(node->getAnchorPoint(), (eng::Vec2{0.5f, 0.5f}));
    EXPECT_EQ(node->getPosition(), (eng::Vec2{300, 400}));
    EXPECT_NEAR(node->getRotation(), 0, 1e-3);
}

} // namespace

namespace {
// The target is read from the very node that is about to be moved. The helper has to fly to the
// position held at the call, not to the start point it then places the node on.
TEST_F(MotionTest, ANodesOwnPositionIsATargetThatSurvivesTheStartPlacement) {
    node->setPosition({300, 500});
    ActionHelper::showBezier(node, node->getPosition(), ActionHelper::SHOW_LEFT, nullptr, 1.25f);
    driver.advance(1.3);
    EXPECT_NEAR(node->getPositionX(), 300, 0.01);
    node->setPosition({200, 400});
    ActionHelper::showBackInOut(node, node->getPosition(), ActionHelper::SHOW_RIGHT, nullptr, 1.1f);
    EXPECT_GT(node->getPositionX(), 640);
    driver.advance(1.2);
    EXPECT_EQ(node->getPosition(), (eng::Vec2{200, 400}));
}
TEST_F(MotionTest, LoadingToFillsABarFromItsOwnPercentEvenlyAndHasNoReverse) {
    eng::ui::LoadingBar* bar = eng::ui::LoadingBar::create();
    scene->addChild(bar);
    bar->setPercent(40);
    // Held here because the bar drops the action once it has finished, while reverse() and clone()
    // are still called on it afterwards.
    eng::RefPtr<LoadingTo> fill(LoadingTo::create(10, 100));
    bar->runAction(fill.get());
    driver.advance(5);
    // Half the time covers half the way from 40 to 100: 40 + 60 * 0.5 = 70.
    EXPECT_NEAR(bar->getPercent(), 70, 0.01);
    driver.advance(5);
    EXPECT_FLOAT_EQ(bar->getPercent(), 100);
    EXPECT_EQ(fill->reverse(), nullptr);
    LoadingTo* copy = fill->clone();
    EXPECT_EQ(copy->getDuration(), 10);
    EXPECT_EQ(copy->getTargetPercent(), 100);
    node->runAction(LoadingTo::create(1, 50)); // no bar: it only takes its time
    driver.advance(1.1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// Both parts of the move must be below zero. A hundredth of a point to the left is enough, but a
// straight line down or left is not a scoop.
TEST_F(MotionTest, AScoopStrokePointsStrictlyDownAndToTheLeft) {
    const struct {
        eng::Vec2 move;
        bool scoops;
    } cases[] = {
        {{-3, -3}, true}, {{-0.01f, -8}, true}, {{-8, -0.01f}, true}, {{0, -5}, false},
        {{-5, 0}, false}, {{3, -3}, false},     {{-3, 3}, false},     {{0, 0}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SpoonScoop::isScoopStroke(c.move), c.scoops) << c.move.x << ", " << c.move.y;
}

TEST_F(MotionTest, ASlantedScoopStrokeLiesStrictlyBetweenItsAnglesFromStraightDown) {
    // The angle from straight down towards the left; 15 to 75 as the cream steps ask.
    const struct {
        float degrees;
        bool scoops;
    } cases[] = {{10, false}, {15.5f, true}, {45, true}, {74.5f, true}, {80, false}};
    for (const auto& c : cases) {
        const float r = c.degrees * 3.14159265f / 180;
        // At 0 degrees this is straight down and at 90 straight left; 45 gives about (-7.07,
        // -7.07).
        const eng::Vec2 move{-10 * std::sin(r), -10 * std::cos(r)};
        EXPECT_EQ(SpoonScoop::isScoopStroke(move, 15, 75), c.scoops) << c.degrees;
    }
    // These moves also lie 45 degrees off the vertical, but to the right or upwards. The size of
    // the slant alone must not let them pass.
    for (eng::Vec2 move : {eng::Vec2{10, -10}, eng::Vec2{-10, 10}, eng::Vec2{10, 10}})
        EXPECT_FALSE(SpoonScoop::isScoopStroke(move, 15, 75)) << move.x << ", " << move.y;
}

} // namespace
