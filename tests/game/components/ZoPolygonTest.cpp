// Target shapes and the point-list geometry.
#include "common/components/ZoPolygon.h"
#include "common/components/PolygonHelp.h"

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

namespace {

// The cases use shapes and nodes without starting a scene. The director is destroyed after each,
// so no engine state passes to the next.
struct ShapeTest : ::testing::Test {
    void TearDown() override { eng::Director::destroyInstance(); }
};

TEST_F(ShapeTest, ARectangleIsHalfOpen) {
    // Origin (100, 200) and size 50 by 40 put the right edge at 150 and the top at 240. Those two
    // edges are outside, so a point on the border between two touching rectangles belongs to one
    // of them.
    ZoRect* r = ZoRect::create({100, 200, 50, 40});
    const std::vector<eng::Vec2> corners{{100, 200}, {150, 200}, {150, 240}, {100, 240}};
    EXPECT_EQ(r->getPolygonPoits(), corners);
    struct Case {
        eng::Vec2 p;
        bool inside;
    };
    for (const Case& c : std::vector<Case>{{{125, 220}, true},
                                           {{100, 220}, true},  // left edge
                                           {{125, 200}, true},  // bottom edge
                                           {{100, 200}, true},  // bottom-left corner
                                           {{150, 220}, false}, // right edge
                                           {{125, 240}, false}, // top edge
                                           {{99.9f, 220}, false},
                                           {{125, 199.9f}, false}})
        EXPECT_EQ(r->containsPoint(c.p), c.inside) << c.p.x << "," << c.p.y;
}

TEST_F(ShapeTest, EmptyPolygonsContainEverythingButThePointTestContainsNothing) {
    // A polygon object without points means no limit, while the plain point test on an empty list
    // answers false. Code switching between the two must handle the empty case itself.
    EXPECT_TRUE(ZoPolygon::ZERO->containsPoint({-1e6f, 3}));
    EXPECT_TRUE(ZoPolygon::create()->containsPoint({0, 0}));
    EXPECT_FALSE(PolygonHelp::isPointInPolygon({0, 0}, {}));
    // Having no points to test, the inner list counts as inside.
    EXPECT_TRUE(PolygonHelp::isPolygonInPolygon({}, {{0, 0}, {1, 0}, {1, 1}}));
}

TEST_F(ShapeTest, EvenOddRuleOnAConcavePolygon) {
    // A "U": the notch between the arms is outside.
    const std::vector<eng::Vec2> u{{0, 0},   {30, 0},  {30, 30}, {20, 30},
                                   {20, 10}, {10, 10}, {10, 30}, {0, 30}};
    ZoPolygon* p = ZoPolygon::create(u);
    // At height 20 the sides stand at x 0, 10, 20 and 30. From x 5 a ray to the right crosses
    // three, an odd number, so the point is inside. From x 15 it crosses two and is outside.
    EXPECT_TRUE(p->containsPoint({5, 20}));
    EXPECT_TRUE(p->containsPoint({25, 20}));
    EXPECT_TRUE(p->containsPoint({15, 5}));
    EXPECT_FALSE(p->containsPoint({15, 20}));
    EXPECT_TRUE(PolygonHelp::isPolygonInPolygon({{2, 2}, {28, 2}}, u));
    // One point outside is enough to fail, here the one in the notch.
    EXPECT_FALSE(PolygonHelp::isPolygonInPolygon({{2, 2}, {15, 20}}, u));
}

TEST_F(ShapeTest, CircleAndEllipse) {
    ZoCircle* c = ZoCircle::create({0, 0}, 10);
    EXPECT_TRUE(c->containsPoint({10, 0}));
    // 7.1 squared twice is 100.82, just over the squared radius of 100.
    EXPECT_FALSE(c->containsPoint({7.1f, 7.1f}));
    // Measured from the rim: 20 from the centre less the radius 10.
    EXPECT_FLOAT_EQ(c->distanceToPoint({20, 0}), 10);
    EXPECT_FLOAT_EQ(ZoPolygon::create()->distanceToPoint({20, 0}), 0);
    ZoEllipse* e = ZoEllipse::create({100, 100}, 20, 10);
    EXPECT_TRUE(e->containsPoint({120, 100}));
    EXPECT_TRUE(e->containsPoint({100, 110}));
    EXPECT_FALSE(e->containsPoint({100, 111}));
    // The last two arguments are half axes. (15/20) squared plus (8/10) squared is about 1.20,
    // above 1 and so outside.
    EXPECT_FALSE(e->containsPoint({115, 108}));
}

TEST_F(ShapeTest, CentreRelativePointsConvertThroughTheNode) {
    eng::Node* parent = eng::Node::create();
    parent->setPosition({100, 50});
    eng::Node* n = eng::Node::create();
    n->setContentSize({40, 20});
    n->setPosition({10, 10});
    parent->addChild(n);
    // The node's centre is at (20, 10) in its own space, so (-20, -10) lands on its lower left
    // corner. In world space the parent's (100, 50), the node's (10, 10) and the centre add up to
    // (130, 70).
    EXPECT_EQ(PolygonHelp::convertoNodePoints(n, {{0, 0}, {-20, -10}}),
              (std::vector<eng::Vec2>{{20, 10}, {0, 0}}));
    EXPECT_EQ(PolygonHelp::convertoWordPoints(n, {{0, 0}}), (std::vector<eng::Vec2>{{130, 70}}));
    EXPECT_TRUE(PolygonHelp::convertoWordPoints(nullptr, {{0, 0}}).empty());
    EXPECT_TRUE(PolygonHelp::convertoNodePoints(nullptr, {{0, 0}}).empty());
}

} // namespace
