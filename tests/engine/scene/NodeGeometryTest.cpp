// Node space and world space: conversions with and without the anchor under
// rotation (clockwise degrees), scale and anchor, the bounding box, and nesting.
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

// Checks Node's coordinate conversions against positions worked out by hand. A table case pairs a
// Pose, which place turns into a node, with a point in node space and the world point, anchor
// position and bounding box expected for it; one parameterized test runs the conversions both
// ways. Further tests nest nodes, to see ancestor transforms compose and refresh, and hit-test a
// node whose parent is scaled to zero. The cases fill a Pose by position, so its field order
// matters.
struct Pose {
    Vec2 position;
    Vec2 anchor;
    Size size;
    float scaleX = 1, scaleY = 1, rotation = 0;
    bool ignoreAnchor = false;
};

struct GeometryCase {
    // Also becomes the test's name suffix, so it must be unique and use letters, digits or
    // underscores alone.
    const char* name;
    Pose pose;
    Vec2 nodePoint;   // in node space (bottom-left origin)
    Vec2 worldPoint;  // where it lands
    Vec2 anchorWorld; // convertToWorldSpaceAR({0, 0}): where the anchor lands
    Rect box;         // bounding box in the parent
};

// GoogleTest prints the parameter of a failing test through this operator; without it the output
// would be raw bytes.
std::ostream& operator<<(std::ostream& os, const GeometryCase& c) {
    return os << c.name;
}

// The caller has to hold the result, in a RefPtr or by adding it to a parent, as the tests here
// do.
Node* place(const Pose& p) {
    Node* n = Node::create();
    n->setContentSize(p.size);
    n->setAnchorPoint(p.anchor);
    n->setPosition(p.position);
    n->setScale(p.scaleX, p.scaleY);
    n->setRotation(p.rotation);
    n->setIgnoreAnchorPointForPosition(p.ignoreAnchor);
    return n;
}

// The tolerance absorbs float rounding, since the sine and cosine of a quarter turn need not come
// out as exact zeros and ones.
void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

struct NodeGeometry : ::testing::TestWithParam<GeometryCase> {
    void TearDown() override { Director::destroyInstance(); }
};

TEST_P(NodeGeometry, ConversionsAndBoundingBox) {
    const GeometryCase& c = GetParam();
    // The node has no parent, so its parent's space and world space are the same, and the box can
    // be compared with world numbers.
    RefPtr<Node> n = place(c.pose);
    expectNear(n->convertToWorldSpace(c.nodePoint), c.worldPoint);
    expectNear(n->convertToNodeSpace(c.worldPoint), c.nodePoint);
    expectNear(n->convertToWorldSpaceAR({0, 0}), c.anchorWorld);
    expectNear(n->convertToNodeSpaceAR(c.anchorWorld), {0, 0});
    // The AR forms measure from the anchor: the same world point, shifted by it.
    const Vec2 ap = n->getAnchorPointInPoints();
    // In the Plain case the anchor is at (20, 10) in points. Node point (0, 0) is then (-20, -10)
    // from the anchor and must land on the same (80, 40).
    expectNear(n->convertToWorldSpaceAR(c.nodePoint - ap), c.worldPoint);
    expectNear(n->convertToNodeSpaceAR(c.worldPoint), c.nodePoint - ap);
    const Rect box = n->getBoundingBox();
    expectNear(box.origin, c.box.origin);
    EXPECT_NEAR(box.size.width, c.box.size.width, 1e-3f);
    EXPECT_NEAR(box.size.height, c.box.size.height, 1e-3f);
}

// A clockwise quarter turn sends (x, y) to (y, -x). In ScaleRotateAnchor the anchor is at (10,
// 10), so (40, 10) is 30 to its right; scale 2 makes that 60, the turn points it down, and it
// lands at (200, 300 - 60) = (200, 240). In IgnoreAnchorRotate90 the position places the unturned
// corner, which puts the anchor at (120, 60); the corner, (-20, -10) from it, turns to (-10, 20)
// and lands at (110, 80).
INSTANTIATE_TEST_SUITE_P(
    Poses, NodeGeometry,
    ::testing::Values(
        GeometryCase{
            "Plain", {{100, 50}, {0.5f, 0.5f}, {40, 20}}, {0, 0}, {80, 40}, {100, 50}, {80, 40, 40, 20}},
        GeometryCase{
            "NoAnchor", {{10, 10}, {0, 0}, {10, 10}, 2, 3}, {5, 5}, {20, 25}, {10, 10}, {10, 10, 20, 30}},
        // Clockwise: the right edge's middle turns to below the anchor.
        GeometryCase{"Rotate90",
                     {{100, 50}, {0.5f, 0.5f}, {40, 20}, 1, 1, 90},
                     {40, 10},
                     {100, 30},
                     {100, 50},
                     {90, 30, 20, 40}},
        GeometryCase{"RotateMinus90",
                     {{100, 50}, {0.5f, 0.5f}, {40, 20}, 1, 1, -90},
                     {40, 10},
                     {100, 70},
                     {100, 50},
                     {90, 30, 20, 40}},
        GeometryCase{"Rotate180TopRightAnchor",
                     {{0, 0}, {1, 1}, {40, 20}, 1, 1, 180},
                     {0, 0},
                     {40, 20},
                     {0, 0},
                     {0, 0, 40, 20}},
        GeometryCase{"ScaleRotateAnchor",
                     {{200, 300}, {0.25f, 0.5f}, {40, 20}, 2, 0.5f, 90},
                     {40, 10},
                     {200, 240},
                     {200, 300},
                     {195, 240, 10, 80}},
        GeometryCase{"Rotate45",
                     {{0, 0}, {0, 0}, {10, 0}, 1, 1, 45},
                     {10, 0},
                     {7.0710678f, -7.0710678f},
                     {0, 0},
                     {0, -7.0710678f, 7.0710678f, 7.0710678f}},
        GeometryCase{"IgnoreAnchor",
                     {{100, 50}, {0.5f, 0.5f}, {40, 20}, 1, 1, 0, true},
                     {0, 0},
                     {100, 50},
                     {120, 60},
                     {100, 50, 40, 20}},
        // Ignoring the anchor for the position still turns the node about its anchor.
        GeometryCase{"IgnoreAnchorRotate90",
                     {{100, 50}, {0.5f, 0.5f}, {40, 20}, 1, 1, 90, true},
                     {0, 0},
                     {110, 80},
                     {120, 60},
                     {110, 40, 20, 40}},
        GeometryCase{"NegativeScaleFlips",
                     {{50, 50}, {0.5f, 0.5f}, {20, 10}, -1, 1},
                     {0, 0},
                     {60, 45},
                     {50, 50},
                     {40, 45, 20, 10}}),
    [](const auto& info) { return std::string(info.param.name); });

struct NodeNesting : ::testing::Test {
    void TearDown() override { Director::destroyInstance(); }
};

TEST_F(NodeNesting, WorldTransformComposesEveryAncestor) {
    // Held by reference, as the parent keeps the child and the child the grandchild.
    RefPtr<Node> parent = place({{100, 100}, {0, 0}, {0, 0}, 2, 2});
    Node* child = place({{10, 0}, {0, 0}, {0, 0}, 1, 1, 90});
    parent->addChild(child);
    Node* grandchild = place({{5, 0}, {0, 0}, {0, 0}});
    child->addChild(grandchild);
    // (5,0) in the child turns to (0,-5), moves to (10,-5), doubles and moves: (120, 90).
    expectNear(child->convertToWorldSpace({5, 0}), {120, 90});
    // The grandchild's origin sits at (5, 0) in the child, so it has to land where the line above
    // did.
    expectNear(grandchild->convertToWorldSpace({0, 0}), {120, 90});
    expectNear(grandchild->convertToNodeSpace({120, 90}), {0, 0});
    // A change of an ancestor reaches the descendants' world transforms.
    parent->setPosition(0, 0);
    // The transforms were already read once, so a stale cached one would show here. With the
    // parent at the origin, (10, -5) doubles to (20, -10).
    expectNear(grandchild->convertToWorldSpace({0, 0}), {20, -10});
    parent->setRotation(90);
    // The quarter turn applies to the whole subtree: (20, -10) becomes (-10, -20).
    expectNear(grandchild->convertToWorldSpace({0, 0}), {-10, -20});
}

} // namespace

TEST(NodeHitTest, AFlattenedNodeCoversNothing) {
    RefPtr<Node> parent = Node::create();
    Node* child = Node::create();
    child->setContentSize({100, 100});
    child->setPosition(200, 200);
    parent->addChild(child);
    // The child covers 200 to 300 on both axes, so this is its middle and the next point its
    // corner.
    EXPECT_TRUE(child->containsWorldPoint({250, 250}));
    EXPECT_TRUE(child->containsWorldPoint({300, 300})); // edges count
    EXPECT_FALSE(child->containsWorldPoint({10, 10}));
    // The child now collapses onto the point (0, 0), and a transform with zero scale has no
    // inverse to bring a world point back. Even (0, 0) must count as a miss.
    parent->setScale(0); // a pop-in that has not started yet
    EXPECT_FALSE(child->containsWorldPoint({0, 0}));
    EXPECT_FALSE(child->containsWorldPoint({10, 10}));
}
