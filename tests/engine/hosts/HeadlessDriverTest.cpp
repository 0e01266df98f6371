// The headless driver as tests and autoplay use it: finding nodes by name,
// taps on nodes, drags along straight lines and paths, one move per tick, and
// time advanced in whole ticks.
#include "engine/hosts/HeadlessDriver.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace eng;

namespace {

// One touch callback as listen() records it; the frame count lets a test check tick spacing as
// well as order.
struct Seen {
    std::string what;
    Vec2 at;
    std::uint64_t frame;
};

// The Director is a singleton, so it is destroyed after each test and no scene or frame count
// carries over into the next.
struct HeadlessDriverTest : ::testing::Test {
    void TearDown() override { Director::destroyInstance(); }
    HeadlessDriver driver;
    std::vector<Seen> seen;

    // Records the touches that reach `node` in `seen`. The callbacks capture the fixture's `this`,
    // so they must not run once the fixture is gone.
    void listen(Node* node) {
        auto* l = EventListenerTouchOneByOne::create();
        auto note = [this](const char* what, Touch* t) {
            seen.push_back({what, t->getLocation(), Director::getInstance()->getTotalFrames()});
        };
        // Returning true claims the touch; without the claim the dispatcher would deliver no
        // moved, ended or cancelled for it.
        l->onTouchBegan = [note](Touch* t, Event*) {
            note("began", t);
            return true;
        };
        l->onTouchMoved = [note](Touch* t, Event*) { note("moved", t); };
        l->onTouchEnded = [note](Touch* t, Event*) { note("ended", t); };
        l->onTouchCancelled = [note](Touch* t, Event*) { note("cancelled", t); };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, node);
    }
    // Strips position and frame, so the order of a whole gesture can be compared in one
    // expression.
    std::vector<std::string> kinds() const {
        std::vector<std::string> k;
        for (const Seen& s : seen)
            k.push_back(s.what);
        return k;
    }
};

TEST_F(HeadlessDriverTest, FindsNodesByNameAlsoDuringATransition) {
    Scene* a = Scene::create();
    Node* panel = Node::create();
    a->addChild(panel, 0, "panel");
    Node* button = Node::create();
    panel->addChild(button, 0, "btn_next");
    driver.start(a);
    EXPECT_EQ(driver.find("btn_next"), button);
    EXPECT_EQ(driver.find("panel"), panel);
    EXPECT_EQ(driver.find("nothing"), nullptr);

    Scene* b = Scene::create();
    b->setName("next");
    Node* other = Node::create();
    // Both scenes now hold a node with this name, so the result of find() shows which of them was
    // searched.
    b->addChild(other, 0, "btn_next");
    Director::getInstance()->replaceScene(TransitionPageTurn::create(1.0f, b, false));
    driver.step();
    // While the page turns, names are found in the scene that is coming.
    EXPECT_EQ(driver.find("btn_next"), other);
    // The name belongs to the scene itself, so the search has to include the root and not just its
    // children.
    EXPECT_EQ(driver.find("next"), b);
    // The page turn lasts 1.0 s; 1.1 s goes past its end, after which the incoming scene itself
    // must be running and not the transition.
    driver.advance(1.1);
    EXPECT_EQ(driver.runningScene(), b);
}

TEST_F(HeadlessDriverTest, TapHitsTheCentreOfARotatedNode) {
    Scene* s = Scene::create();
    Node* parent = Node::create();
    parent->setPosition(100, 200);
    parent->setScale(2);
    s->addChild(parent);
    Node* n = Node::create();
    n->setContentSize({40, 20});
    // With the anchor in the corner, the node turns about its own (0, 0), and its position says
    // where that corner lies in the parent.
    n->setAnchorPoint({0, 0});
    n->setPosition(10, 10);
    n->setRotation(90);
    parent->addChild(n);
    driver.start(s);
    listen(n);
    // After the doubling the centre is (40, -20); the parent's position (100, 200) then brings it
    // to (140, 180).
    driver.tap(n);
    ASSERT_EQ(kinds(), (std::vector<std::string>{"began", "ended"}));
    // Centre (20, 10) in the node: turned clockwise to (10, -20), moved to (20, -10), then doubled.
    EXPECT_TRUE(seen[0].at.fuzzyEquals({140, 180})) << seen[0].at.x << "," << seen[0].at.y;
    EXPECT_EQ(seen[1].frame, seen[0].frame + 1) << "down and up on successive ticks";
    EXPECT_FALSE(driver.isTouching(0));
}

TEST_F(HeadlessDriverTest, DragMovesOncePerTickAlongTheLine) {
    Scene* s = Scene::create();
    driver.start(s);
    listen(s);
    // At 60 ticks a second, 0.1 s gives 6 moves, which with the down and the up makes 8 events.
    // Move i lies at i/6 of the line, so the third is at (50, 25).
    driver.drag({0, 0}, {100, 50}, 0.1); // 6 ticks
    ASSERT_EQ(seen.size(), 8u);
    EXPECT_EQ(seen.front().what, "began");
    EXPECT_EQ(seen.back().what, "ended");
    EXPECT_TRUE(seen.back().at.fuzzyEquals({100, 50}));
    for (std::size_t i = 1; i <= 6; ++i) {
        EXPECT_EQ(seen[i].what, "moved");
        EXPECT_TRUE(seen[i].at.fuzzyEquals(Vec2{100, 50} * (i / 6.0f))) << i;
        // The first pass compares the first move with the down, so the finger rests for one tick
        // before it starts to move.
        EXPECT_EQ(seen[i].frame, seen[i - 1].frame + 1) << i;
    }
}

TEST_F(HeadlessDriverTest, DragAlongAPathVisitsEveryPoint) {
    Scene* s = Scene::create();
    driver.start(s);
    listen(s);
    const std::vector<Vec2> path{{10, 10}, {50, 10}, {50, 80}, {20, 80}};
    // The first point is the down and the other three are moves. Passing false leaves finger 3 on
    // the screen, so the caller has to lift it with touchUp().
    driver.dragAlong(path, false, 3);
    EXPECT_TRUE(driver.isTouching(3));
    ASSERT_EQ(kinds(), (std::vector<std::string>{"began", "moved", "moved", "moved"}));
    for (std::size_t i = 0; i < path.size(); ++i)
        EXPECT_TRUE(seen[i].at.fuzzyEquals(path[i])) << i;
    driver.touchUp(3, path.back());
    EXPECT_EQ(seen.back().what, "ended");
    EXPECT_FALSE(driver.isTouching(3));

    seen.clear();
    // A path without points has nowhere to put the finger down, so not even the requested lift may
    // produce an event.
    driver.dragAlong({}, true);
    EXPECT_TRUE(seen.empty());
}

TEST_F(HeadlessDriverTest, PuttingAFingerDownTwiceCancelsTheFirstTouch) {
    Scene* s = Scene::create();
    driver.start(s);
    listen(s);
    driver.touchDown(0, {1, 1});
    // The same finger id goes down again without a lift. The first touch has to be cancelled
    // before the second begins, so that each began gets its own end; the move and the lift then
    // belong to the second touch.
    driver.touchDown(0, {2, 2});
    driver.touchMove(0, {3, 3});
    driver.touchUp(0, {3, 3});
    EXPECT_EQ(kinds(), (std::vector<std::string>{"began", "cancelled", "began", "moved", "ended"}));
    // A finger that is not down neither moves nor lifts.
    seen.clear();
    driver.touchMove(5, {1, 1});
    driver.touchUp(5, {1, 1});
    EXPECT_TRUE(seen.empty());
}

TEST_F(HeadlessDriverTest, AdvanceRoundsToWholeTicks) {
    driver.start(Scene::create());
    Clock& clock = Director::getInstance()->getClock();
    // Both baselines are read after start(), so whatever time or frames starting takes is not
    // counted.
    const double t0 = clock.now();
    const std::uint64_t f0 = Director::getInstance()->getTotalFrames();
    driver.advance(1.0);
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), f0 + 60);
    EXPECT_NEAR(clock.now() - t0, 1.0, 1e-9);
    // 0.001 s is only 0.06 of a tick and would round to none, yet the frame count must still go up
    // by one.
    driver.advance(0.001); // at least one tick
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), f0 + 61);
}

} // namespace
