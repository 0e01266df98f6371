// What each interval action does to its node: exact ends, paths at fractions,
// the short way round, progress targets and reversal.
#include "ActionFixture.h"

#include <functional>

using namespace eng;
using eng::test::ActionFixture;

namespace {
// Checks what single interval actions do to their node: the value at the end, the path on the way,
// and the way back through reverse(). A test puts the node into a known state, runs an action for
// a whole number of ticks and reads the node again. Ends are compared exactly and points on the
// way with a tolerance. Where several cases share the node, its state is set again before each
// run, as relative actions build on whatever they find.
struct IntervalActions : ActionFixture {};

// A node with a percentage, as progress nodes and loading bars have.
class Gauge : public Node, public ProgressTarget {
public:
    static Gauge* create() { return autoreleased(new Gauge()); }
    void setPercentage(float p) override { percent = p; }
    float getPercentage() const override { return percent; }
    // Public, so that a test can set the start value and read the result without going through the
    // interface.
    float percent = 0;
};

// The cubic Bézier sum, computed apart from the engine as a reference. At t = 0.5 the four points
// weigh 1/8, 3/8, 3/8 and 1/8.
Vec2 cubic(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float t) {
    const float u = 1 - t;
    return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
}

void expectNear(Vec2 a, Vec2 b, float tolerance = 1e-2f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
}
} // namespace

TEST_F(IntervalActions, EveryActionEndsExactlyOnItsGoalEvenUnderOvershootingEasings) {
    // make is a function because each case runs once per easing and needs a fresh action each
    // time, created just before it is started.
    struct Case {
        const char* name;
        std::function<ActionInterval*()> make;
        std::function<bool(const Node&)> atGoal;
    };
    // The node starts from odd values so that goal = start + (goal - start) would not round back.
    const Case cases[] = {
        {"MoveTo",
         [] {
             return MoveTo::create(0.7, {123.4f, -56.7f});
         },
         [](const Node& n) {
             return n.getPosition() == Vec2{123.4f, -56.7f};
         }},
        {"MoveBy",
         [] {
             return MoveBy::create(0.7, {10, 20});
         },
         [](const Node& n) {
             // Written as start plus offset in float, like the sum the action has to arrive at, so
             // that exact equality can be asked for.
             return n.getPosition() == Vec2{0.3f + 10, 0.7f + 20};
         }},
        {"ScaleTo", [] { return ScaleTo::create(0.7, 1.7f, 0.3f); },
         [](const Node& n) { return n.getScaleX() == 1.7f && n.getScaleY() == 0.3f; }},
        {"ScaleBy", [] { return ScaleBy::create(0.7, 2); },
         [](const Node& n) { return n.getScaleX() == 1.1f * 2 && n.getScaleY() == 1.1f * 2; }},
        {"RotateTo", [] { return RotateTo::create(0.7, 77.7f); },
         [](const Node& n) { return n.getRotation() == 77.7f; }},
        {"RotateBy", [] { return RotateBy::create(0.7, 400); },
         [](const Node& n) { return n.getRotation() == 13.3f + 400; }},
        {"SkewTo", [] { return SkewTo::create(0.7, 12.3f, -4.5f); },
         [](const Node& n) { return n.getSkewX() == 12.3f && n.getSkewY() == -4.5f; }},
        {"FadeTo", [] { return FadeTo::create(0.7, 77); },
         [](const Node& n) { return n.getOpacity() == 77; }},
        {"FadeOut", [] { return FadeOut::create(0.7); }, [](const Node& n) { return n.getOpacity() == 0; }},
        {"FadeIn", [] { return FadeIn::create(0.7); }, [](const Node& n) { return n.getOpacity() == 255; }},
        {"TintTo", [] { return TintTo::create(0.7, 1, 2, 3); },
         [](const Node& n) {
             return n.getColor() == Color3B{1, 2, 3};
         }},
        {"TintBy", [] { return TintBy::create(0.7, -100, 5, 300); },
         [](const Node& n) {
             // From 200 per channel: 200 - 100 = 100, 200 + 5 = 205, and 200 + 300 = 500 is held
             // at 255.
             return n.getColor() == Color3B{100, 205, 255};
         }},
        {"JumpTo",
         [] {
             return JumpTo::create(0.7, {55.5f, 66.6f}, 40, 3);
         },
         [](const Node& n) {
             return n.getPosition() == Vec2{55.5f, 66.6f};
         }},
        {"BezierTo",
         [] {
             return BezierTo::create(0.7, {{0, 100}, {100, 100}, {77.7f, 8.8f}});
         },
         [](const Node& n) {
             // The third point given to BezierTo is the end; the first two just shape the path.
             return n.getPosition() == Vec2{77.7f, 8.8f};
         }},
    };
    using Wrap = std::function<ActionInterval*(ActionInterval*)>;
    // Back and elastic curves go past 1 on the way, so the end has to come from the final step and
    // not from where the swing happened to be. The plain entry returns the action unwrapped as a
    // baseline.
    const std::pair<const char*, Wrap> easings[] = {
        {"plain", [](ActionInterval* a) { return a; }},
        {"back out", [](ActionInterval* a) { return EaseBackOut::create(a); }},
        {"elastic in-out", [](ActionInterval* a) { return EaseElasticInOut::create(a, 0.4f); }},
        {"bounce in", [](ActionInterval* a) { return EaseBounceIn::create(a); }},
        {"rate out", [](ActionInterval* a) { return EaseOut::create(a, 3); }},
    };
    for (const auto& [easing, wrap] : easings) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", " + easing);
            // One node serves all combinations, so the properties the goals look at are set anew,
            // and nothing is carried over from the run before.
            node->setPosition(0.3f, 0.7f);
            node->setScale(1.1f);
            node->setRotation(13.3f);
            node->setSkewX(0.1f), node->setSkewY(0.2f);
            node->setOpacity(200);
            node->setColor({200, 200, 200});
            node->runAction(wrap(c.make()));
            // 0.7 s is 42 ticks, whichever easing is wrapped around the action.
            EXPECT_EQ(tickUntilIdle(), 42);
            EXPECT_TRUE(c.atGoal(*node));
        }
    }
}

TEST_F(IntervalActions, EasedMoveOvershootsBeforeItSettles) {
    node->setPosition(0, 0);
    node->runAction(EaseBackOut::create(MoveTo::create(1, {100, 0})));
    float furthest = 0;
    // The overshoot lies between start and end, so x has to be looked at after each tick.
    while (node->getNumberOfRunningActions() > 0) {
        tick();
        furthest = std::max(furthest, node->getPositionX());
    }
    // The curve peaks about 10 % past the goal, near 110. A bound of 105 is well above rounding
    // noise and still below that peak.
    EXPECT_GT(furthest, 105);
    EXPECT_EQ(node->getPositionX(), 100);
}

TEST_F(IntervalActions, BezierFollowsTheCubicThroughItsControlPoints) {
    const Vec2 start{10, 20}, c1{10, 220}, c2{310, 220}, end{300, 20};
    node->setPosition(start);
    node->runAction(BezierTo::create(1, {c1, c2, end}));
    for (int quarter = 1; quarter <= 3; ++quarter) {
        SCOPED_TRACE(quarter);
        // 15 ticks are a quarter of the 1 s curve, so the node is checked at t = 0.25, 0.5 and
        // 0.75.
        tick(15);
        expectNear(node->getPosition(), cubic(start, c1, c2, end, quarter / 4.0f));
    }
    // Relative points: the same curve seen from where the node stands.
    node->stopAllActions();
    // The first curve was stopped at three quarters. The relative one starts from where the node
    // stands, so the node has to go back to the common start.
    node->setPosition(start);
    node->runAction(BezierBy::create(1, {c1 - start, c2 - start, end - start}));
    // Halfway the point is (158.75, 170); for y that is (20 + 3 * 220 + 3 * 220 + 20) / 8.
    tick(30);
    expectNear(node->getPosition(), cubic(start, c1, c2, end, 0.5f));
}

TEST_F(IntervalActions, JumpsPeakHalfwayThroughEachJumpAndLandOnTheLine) {
    node->setPosition(0, 10);
    // Two jumps in 60 ticks take 30 each, so the peaks of 50 above the base line of 10 fall on
    // ticks 15 and 45, and the landings on 30 and 60.
    node->runAction(JumpBy::create(1, {120, 0}, 50, 2));
    const struct {
        int tick;
        Vec2 at;
    } expected[] = {{15, {30, 60}}, {30, {60, 10}}, {45, {90, 60}}, {60, {120, 10}}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.tick);
        // The table counts ticks from the start of the action. The fixture's counter says how many
        // have passed, so the difference is what is left to run. This works because the action is
        // the first thing ticked in this test.
        tick(e.tick - ticks);
        expectNear(node->getPosition(), e.at);
    }
    // A quarter of the way through one jump: 4 h f (1 - f) at f = 1/4.
    node->setPosition(0, 0);
    // Start and goal are the same point, so just the height of the jump shows in y: 30 after a
    // quarter of the time.
    node->runAction(JumpTo::create(1, {0, 0}, 40, 1));
    tick(15);
    EXPECT_NEAR(node->getPositionY(), 40 * 4 * 0.25f * 0.75f, 1e-2);
}

TEST_F(IntervalActions, RotateToTurnsTheShortWayAndEndsOnTheAngleGiven) {
    const struct {
        float from, to;
        float midway; // after half the time
    } cases[] = {{350, 10, 360}, {10, 350, 0}, {0, 270, -45}, {720, 90, 45}, {-30, 30, 0}};
    // Examples: 350 to 10 is a turn of +20 through 360, and 0 to 270 is one of -90, with -45
    // halfway. 720 counts as 0, so the way to 90 passes 45.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        node->setRotation(c.from);
        node->runAction(RotateTo::create(1, c.to));
        tick(30);
        // Compared modulo 360, because the angle may be kept as 360 or as 0 on the way. The end is
        // compared without this: it must be the very number given, 350 and not -10.
        EXPECT_NEAR(std::remainder(node->getRotation() - c.midway, 360.0f), 0, 1e-3);
        tickUntilIdle();
        EXPECT_EQ(node->getRotation(), c.to);
    }
}

TEST_F(IntervalActions, ProgressActionsDriveAProgressTargetAndLeaveOtherNodesAlone) {
    Gauge* gauge = Gauge::create();
    scene->addChild(gauge);
    gauge->percent = 20;
    // The first action starts from the gauge's own 20 and is at 60 halfway to 100. The second
    // brings its own start, so the gauge goes from 100 to 50 at the change and is at 25 halfway
    // down to 0.
    gauge->runAction(Sequence::create(ProgressTo::create(0.5, 100), ProgressFromTo::create(0.5, 50, 0)));
    tick(15);
    EXPECT_NEAR(gauge->percent, 60, 1e-3);
    tick(15); // the first part ends and the second starts from its own given value
    EXPECT_NEAR(gauge->percent, 50, 1e-3);
    tick(15);
    EXPECT_NEAR(gauge->percent, 25, 1e-3);
    tick(15);
    EXPECT_EQ(gauge->percent, 0);
    // A plain node just lets the time pass.
    node->runAction(ProgressTo::create(0.5, 100));
    // The action has nothing to drive here but still takes its 0.5 s, so a sequence around it
    // would keep its timing.
    EXPECT_EQ(tickUntilIdle(), 30);
}

TEST_F(IntervalActions, BlinkTogglesAndRestoresVisibility) {
    int changes = 0;
    bool last = true;
    node->runAction(Blink::create(1, 5));
    while (node->getNumberOfRunningActions() > 0) {
        tick();
        // Counts changes as seen after each tick; a switch there and back within one tick would
        // not show.
        if (node->isVisible() != last) ++changes, last = node->isVisible();
    }
    // Five blinks, off and on again, make up to ten changes. The bound of 9 leaves room for one
    // that cannot be seen at the start or the end.
    EXPECT_GE(changes, 9);
    EXPECT_TRUE(node->isVisible());
}

TEST_F(IntervalActions, ReversesOfRelativeActionsUndoThem) {
    const std::function<ActionInterval*()> makers[] = {
        [] {
            return MoveBy::create(0.3, {40, -8});
        },
        [] { return RotateBy::create(0.3, 90); },
        [] { return ScaleBy::create(0.3, 2, 4); },
        [] { return SkewBy::create(0.3, 10, 20); },
        [] {
            return JumpBy::create(0.3, {30, 0}, 20, 2);
        },
        [] {
            return BezierBy::create(0.3, {{0, 50}, {50, 50}, {64, 0}});
        },
        [] { return TintBy::create(0.3, 20, -20, 10); },
        [] {
            // The reverse of an eased action has to reverse the inner move and also swap the curve
            // for its dual, as checked at the end of this test.
            return EaseExponentialIn::create(MoveBy::create(0.3, {16, 16}));
        },
    };
    for (const auto& make : makers) {
        node->setPosition(1, 2), node->setRotation(3), node->setScale(1), node->setSkewX(0),
            node->setSkewY(0);
        // Starting at 100, the offsets of 20, -20 and 10 stay clear of 0 and 255. A channel cut
        // off at a limit could not be brought back by the opposite offset.
        node->setColor({100, 100, 100});
        ActionInterval* a = make();
        // The reverse is made before the action has run, so it can depend only on the parameters,
        // not on where the node was. For the scale by (2, 4) it has to be one by (1/2, 1/4).
        node->runAction(Sequence::create(a, a->reverse()));
        tickUntilIdle();
        EXPECT_EQ(node->getPosition(), (Vec2{1, 2}));
        EXPECT_EQ(node->getRotation(), 3);
        EXPECT_EQ(node->getScaleX(), 1);
        EXPECT_EQ(node->getScaleY(), 1);
        EXPECT_EQ(node->getSkewX(), 0);
        EXPECT_EQ(node->getColor(), (Color3B{100, 100, 100}));
    }
    EXPECT_NE(dynamic_cast<EaseExponentialOut*>(EaseExponentialIn::create(MoveBy::create(1, {}))->reverse()),
              nullptr);
    EXPECT_NE(dynamic_cast<FadeOut*>(FadeIn::create(1)->reverse()), nullptr);
    // An absolute goal does not say where the node came from, so there is nothing to go back to.
    EXPECT_EQ(MoveTo::create(1, {})->reverse(), nullptr);
}
