/*
 * Drives the two scroll views with simulated touches and frames, and checks drawing and cloning of
 * UI nodes. The scroll tests build a view in a running scene, drag, tap or set an offset, let
 * frames pass, then read the container's position or the events a listener logged. Offsets are
 * container positions, so scrolling to the right or down to the start of the range shows as zero
 * or negative numbers. The drawing test reads single pixels, and the clone tests compare a copied
 * panel with its source.
 */
#include "engine/events/EventDispatcher.h"
#include "engine/hosts/HeadlessDriver.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContainerScrollView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"

#include "../render/PixelCanvas.h"
#include "engine/audio/AudioComponent.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include <gtest/gtest.h>

#include <vector>

using namespace eng;
using namespace eng::ui;

namespace {

struct ScrollTest : ::testing::Test {
    HeadlessDriver driver;
    Scene* scene = nullptr;
    // Derived fixtures call this before their own set-up, because they add their view to the scene
    // it starts.
    void SetUp() override {
        scene = Scene::create();
        driver.start(scene);
    }
    void TearDown() override { Director::destroyInstance(); }
};

// A horizontal 300 × 100 view at the origin over a 900-wide container with a button in it.
struct UiScrollViewTest : ScrollTest {
    ScrollView* view = nullptr;
    Button* button = nullptr;
    int clicks = 0;
    void SetUp() override {
        ScrollTest::SetUp();
        view = ScrollView::create();
        view->setContentSize({300, 100});
        view->setDirection(ScrollView::Direction::HORIZONTAL);
        // Leaves 900 − 300 = 600 to scroll, so the container's x runs from 0 down to −600 and 50
        // percent is −300.
        view->setInnerContainerSize({900, 100});
        button = Button::create();
        button->ignoreContentAdaptWithSize(false);
        button->setContentSize({80, 80});
        button->setPosition(100, 50);
        button->addClickEventListener([this](Ref*) { ++clicks; });
        view->addChild(button);
        scene->addChild(view);
    }
};

TEST_F(UiScrollViewTest, ChildrenLiveInTheInnerContainer) {
    EXPECT_EQ(button->getParent(), view->getInnerContainer());
    EXPECT_EQ(view->getInnerContainer()->getParent(), view);
    // The view answers for its content: the one child counted is the button, not the inner
    // container, which is the view's own part.
    EXPECT_EQ(view->getChildren().size(), 1u);
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, 0));
    view->removeAllChildren();
    EXPECT_TRUE(view->getChildren().empty());
    EXPECT_EQ(view->getInnerContainer()->getParent(), view); // its own parts stay
}

TEST_F(UiScrollViewTest, ScrollToPercentTakesItsTimeAndSlowsDownWhenAttenuated) {
    // 0.2 s is 12 frames. At even speed the container would be at −150 after six of them, so being
    // further along shows that it starts fast and slows down.
    view->scrollToPercentHorizontal(50, 0.2f, true);
    driver.step(6); // half the time
    const float x = view->getInnerContainerPosition().x;
    EXPECT_LT(x, -300 * 0.5f); // more than half the way (-300) already
    EXPECT_GT(x, -300.0f);
    driver.step(6);
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().x, -300);
    EXPECT_FALSE(view->isAutoScrolling());
    view->jumpToPercentHorizontal(100);
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().x, -600);
}

TEST_F(UiScrollViewTest, DragOnAChildScrollsAndCancelsItsTap) {
    // The drag begins on the button and moves 60 to the left. The scroll takes the touch over, so
    // the button must not count a click. The last argument lifts the finger at the end.
    driver.drag({100, 50}, {40, 50}, 0.2, true);
    EXPECT_EQ(clicks, 0);
    driver.step(120);
    EXPECT_LT(view->getInnerContainerPosition().x, -50);
    EXPECT_GE(view->getInnerContainerPosition().x, -600);
    // A short tap on the child is still a tap.
    view->jumpToPercentHorizontal(0);
    driver.tap(Vec2{100, 50});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiScrollViewTest, BounceBringsAnOverscrolledContainerBack) {
    view->setBounceEnabled(true);
    driver.drag({150, 50}, {290, 50}, 0.2, true); // pulls the left end past the edge
    driver.step(120);
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().x, 0);
    view->setBounceEnabled(false);
    // The finger stays down here, so the position is read before any release. An overshoot could
    // not be hidden by a bounce back.
    driver.drag({150, 50}, {290, 50}, 0.2, false);
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().x, 0); // never left the edge
    driver.touchUp(0, {290, 50});
}

// The item strip's view: 200 × 100, vertical, over a 200 × 500 container.
struct ContainerScrollViewTest : ScrollTest {
    ContainerScrollView* view = nullptr;
    void SetUp() override {
        ScrollTest::SetUp();
        view = ContainerScrollView::create({200, 100});
        view->setDirection(ContainerScrollView::Direction::VERTICAL);
        // On this view the call sizes the container, not the view. The lowest offset becomes 100 −
        // 500 = −400, and since y points up, that is where the top of the content shows.
        view->setContentSize({200, 500});
        view->setContentOffset({0, -400}); // shows the top
        scene->addChild(view);
    }
};

TEST_F(ContainerScrollViewTest, ContentOffsetWithAndWithoutAnimation) {
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -400));
    EXPECT_EQ(view->minContainerOffset(), Vec2(0, -400));
    EXPECT_EQ(view->maxContainerOffset(), Vec2(0, 0));
    view->setContentOffset({0, -100}, true);
    // An animated offset has moved nothing until frames run; after kOffsetSeconds it is exactly at
    // its goal.
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -400));
    driver.advance(ContainerScrollView::kOffsetSeconds);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -100));
}

TEST_F(ContainerScrollViewTest, ThrowSlowsDownAndStaysInBounds) {
    driver.drag({100, 20}, {100, 80}, 0.1, true); // fast upwards flick
    // Read right after the finger is lifted, as the mark that one further frame must pass if the
    // throw goes on by itself.
    const float released = view->getContentOffset().y;
    EXPECT_TRUE(view->isScrolling());
    driver.step(1);
    EXPECT_GT(view->getContentOffset().y, released); // still moving after release
    driver.advance(5);
    EXPECT_FALSE(view->isScrolling());
    EXPECT_GE(view->getContentOffset().y, -400);
    EXPECT_LE(view->getContentOffset().y, 0);
    EXPECT_EQ(view->getContentOffset().x, 0); // vertical only
}

TEST_F(ContainerScrollViewTest, OnlyTouchesInsideTheViewScrollAndClippingIsASwitch) {
    // The start point decides: y = 150 lies above the 100-high view, so the whole drag is ignored.
    driver.drag({100, 150}, {100, 250}, 0.1, true); // begins above the view
    driver.advance(1);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -400));
    EXPECT_FALSE(view->isInsideClip({100, 150}));
    view->setClippingToBounds(false);
    // With clipping off there is no clip to be outside of, so the same point now counts as inside.
    EXPECT_TRUE(view->isInsideClip({100, 150}));
    view->unscheduleAllCallbacks();
}

// What a scroll listener hears: each event with the container's position at that moment.
struct ScrollLog {
    std::vector<ScrollEvent> events;
    std::vector<Vec2> offsets;
    int count(ScrollEvent e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
    // The listener keeps a pointer to this log, so the log must outlive its calls. Emptying it
    // with log = {} leaves the same object in place and the listener goes on working. The position
    // is read during the call, which shows that the container has already moved when the event
    // comes.
    ScrollListener listener(const Node* container) {
        return [this, container](ScrollEvent e) {
            events.push_back(e);
            offsets.push_back(container->getPosition());
        };
    }
};

TEST_F(ContainerScrollViewTest, ReportsEveryMoveAndOneStopWhenAThrowComesToRest) {
    ScrollLog log;
    view->setScrollListener(log.listener(view->getContainer()));
    driver.drag({100, 20}, {100, 80}, 0.1, true);
    const int whileDragging = log.count(ScrollEvent::SCROLLING);
    EXPECT_GT(whileDragging, 0);
    EXPECT_EQ(log.count(ScrollEvent::STOPPED), 0) << "thrown, not at rest yet";
    driver.advance(5);
    EXPECT_GT(log.count(ScrollEvent::SCROLLING), whileDragging) << "the throw moves it on";
    // An assertion that ends the test on failure, so the back() calls below never run on an empty
    // log.
    ASSERT_EQ(log.count(ScrollEvent::STOPPED), 1);
    EXPECT_EQ(log.events.back(), ScrollEvent::STOPPED);
    EXPECT_EQ(log.offsets.back(), view->getContentOffset());
    // Each move is reported once, with the new place.
    for (std::size_t i = 1; i + 1 < log.offsets.size(); ++i)
        EXPECT_FALSE(log.offsets[i] == log.offsets[i - 1]) << "move " << i << " reported twice";
}

TEST_F(ContainerScrollViewTest, TimedOffsetsReportTheirEndAndAStopInCodeReportsNothing) {
    ScrollLog log;
    view->setScrollListener(log.listener(view->getContainer()));
    view->setContentOffset({0, -100}, true);
    driver.advance(ContainerScrollView::kOffsetSeconds);
    EXPECT_GT(log.count(ScrollEvent::SCROLLING), 1);
    ASSERT_EQ(log.count(ScrollEvent::STOPPED), 1);
    EXPECT_EQ(log.offsets.back(), Vec2(0, -100));

    log = {};
    view->setContentOffset({0, -300}, true);
    driver.step(2);
    // Halts the timed scroll two frames in. The moves made so far are in the log, but a stop asked
    // for by code sends no STOPPED, not even in the second that follows.
    view->stopScrolling();
    driver.advance(1);
    EXPECT_GT(log.count(ScrollEvent::SCROLLING), 0);
    EXPECT_EQ(log.count(ScrollEvent::STOPPED), 0);

    // A tap that scrolls nothing still comes to rest once; a jump is one move and a rest.
    log = {};
    driver.tap(Vec2{100, 50});
    EXPECT_EQ(log.events, std::vector<ScrollEvent>{ScrollEvent::STOPPED});
    log = {};
    // Without animation both events arrive during the call itself; no frame is run before the
    // check.
    view->setContentOffset({0, -200});
    EXPECT_EQ(log.events, (std::vector<ScrollEvent>{ScrollEvent::SCROLLING, ScrollEvent::STOPPED}));
}

TEST_F(ContainerScrollViewTest, AListenerMayRemoveTheViewItHears) {
    // Holds the container but not the view, so that the removal inside the listener can let the
    // view go while it is still reporting.
    RefPtr<Node> container(view->getContainer());
    int heard = 0;
    view->setScrollListener([&](ScrollEvent) {
        ++heard;
        view->removeFromParent();
    });
    view->setContentOffset({0, -100}, true);
    driver.advance(1);
    // The timed scroll had many more moves to report. Once removed, the view must send none of
    // them.
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ContainerScrollViewTest, AScrollNeverMovesTheContainerAcrossItsDirection) {
    // A horizontal strip lower than its view, put at the bottom of it.
    view->setDirection(ContainerScrollView::Direction::HORIZONTAL);
    // The strip is 60 high in a view of 100. Limits worked out as view minus container would give
    // 100 − 60 = 40 for y, so keeping both axes in range would lift the strip off the bottom. Only
    // x may change.
    view->setContentSize({600, 60});
    view->setContentOffset({0, 0});
    // Pulled to the right at offset 0, the container has nowhere to go and must come back to
    // exactly 0.
    driver.drag({100, 50}, {160, 50}, 0.1, true); // past the left end: it bounces back
    driver.advance(2);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    driver.drag({150, 50}, {40, 50}, 0.1, true); // a throw to the left
    driver.advance(3);
    EXPECT_LT(view->getContentOffset().x, -100);
    EXPECT_EQ(view->getContentOffset().y, 0);
}

TEST_F(ContainerScrollViewTest, TheNodeIsTheViewAndTheContentSizeIsTheContainers) {
    EXPECT_EQ(view->getContentSize(), Size(200, 100));
    EXPECT_EQ(view->getContainerSize(), Size(200, 500));
    // Anchored at its middle, the view is centred on its position.
    view->setIgnoreAnchorPointForPosition(false);
    view->setAnchorPoint({0.5f, 0.5f});
    view->setPosition(300, 400);
    // Centred on (300, 400), the 200 × 100 view covers x from 200 to 400 and y from 350 to 450.
    // The four points lie one unit to either side of its edges.
    EXPECT_TRUE(view->isInsideView({201, 351}));
    EXPECT_TRUE(view->isInsideView({399, 449}));
    EXPECT_FALSE(view->isInsideView({401, 400}));
    EXPECT_FALSE(view->isInsideView({300, 349}));
    // Resizing the view must leave the container's own size alone.
    view->setViewSize({100, 100});
    EXPECT_EQ(view->getContentSize(), Size(100, 100));
    EXPECT_EQ(view->getContainerSize(), Size(200, 500));
}

TEST_F(UiScrollViewTest, ReportsScrollsToAPercentAndTheRestAfterADrag) {
    ScrollLog log;
    view->setScrollListener(log.listener(view->getInnerContainer()));
    view->scrollToPercentHorizontal(50, 0.2f, false);
    driver.advance(0.2);
    EXPECT_GT(log.count(ScrollEvent::SCROLLING), 1);
    ASSERT_EQ(log.count(ScrollEvent::STOPPED), 1);
    EXPECT_EQ(log.offsets.back(), Vec2(-300, 0));
    log = {};
    // At −300 the button has gone to x = 100 − 300 = −200, so this drag begins away from it.
    // However the drag ends, the rest is reported once.
    driver.drag({100, 50}, {60, 50}, 0.3, true);
    driver.advance(3);
    EXPECT_GT(log.count(ScrollEvent::SCROLLING), 0);
    EXPECT_EQ(log.count(ScrollEvent::STOPPED), 1);
    EXPECT_EQ(log.events.back(), ScrollEvent::STOPPED);
}

// A 40 × 40 clipping view at (20, 20) on a 100 × 100 canvas; red in the content and green in the
// unclipped child, both partly outside the view.
TEST(ContainerScrollViewDrawing, TheUnclippedChildIsDrawnOutsideTheClipAndAboveTheContent) {
    ContainerScrollView* view = ContainerScrollView::create({40, 40});
    RefPtr<Node> root(Node::create());
    root->addChild(view);
    view->setPosition(20, 20);
    Sprite* red = Sprite::createWithTexture(test::solidTexture(30, 30, Color4B(255, 0, 0, 255)));
    // With the anchor at the lower left corner, the positions below are corners and the covered
    // pixels follow by adding 30.
    red->setAnchorPoint({0, 0});
    red->setPosition(25, 25); // from (45, 45) to (75, 75) on the canvas: mostly outside the view
    view->getContainer()->addChild(red);
    Node* above = Node::create();
    Sprite* green = Sprite::createWithTexture(test::solidTexture(30, 30, Color4B(0, 255, 0, 255)));
    green->setAnchorPoint({0, 0});
    green->setPosition(30, -15); // from (50, 5) to (80, 35)
    above->addChild(green);
    view->addChild(above, -5); // drawn below the content if it were drawn in its z place
    view->setUnclippedChild(above);

    test::PixelCanvas canvas(100, 100);
    canvas.draw(*root);
    // The view covers 20 to 60 on both axes, so (50, 50) is red inside it, while (70, 70) is red's
    // area beyond the clip and must stay empty.
    EXPECT_TRUE(test::near(canvas.at(50, 50), Color4B(255, 0, 0, 255))) << "content inside the view";
    EXPECT_EQ(canvas.at(70, 70).a, 0) << "content outside the view is clipped";
    EXPECT_TRUE(test::near(canvas.at(70, 10), Color4B(0, 255, 0, 255))) << "the unclipped child outside";
    // However the child is kept out of the ordinary pass, drawing must leave it marked visible.
    EXPECT_TRUE(above->isVisible());

    // Where both are, the unclipped child is on top; without clipping it keeps its z place.
    green->setPosition(30, 30);
    test::PixelCanvas again(100, 100);
    again.draw(*root);
    EXPECT_TRUE(test::near(again.at(55, 55), Color4B(0, 255, 0, 255)));
    // Now z order −5 puts green below the content again: red wins at (55, 55), and also at (70,
    // 70), where it is no longer cut off.
    view->setClippingToBounds(false);
    test::PixelCanvas unclipped(100, 100);
    unclipped.draw(*root);
    EXPECT_TRUE(test::near(unclipped.at(55, 55), Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(test::near(unclipped.at(70, 70), Color4B(255, 0, 0, 255)));
    // There is no fixture here to do it, so the test drops the director itself before the next one
    // runs.
    Director::destroyInstance();
}

TEST(LayoutClone, CopiesTheWholeSubtreeIndependently) {
    Layout* panel = Layout::create();
    panel->setName("panel");
    panel->setContentSize({100, 80});
    panel->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
    panel->setBackGroundColor({10, 20, 30});
    panel->setClippingEnabled(true);
    Button* b = Button::create();
    b->setName("btn");
    b->ignoreContentAdaptWithSize(false);
    b->setContentSize({30, 30});
    b->setPosition(10, 20);
    b->setEnabled(false);
    panel->addChild(b, 3);
    // A plain node, not a widget, with a layout beneath it: the copy has to pass through it to
    // reach the inner layout, and must keep its rotation.
    Node* plain = Node::create();
    plain->setName("plain");
    plain->setRotation(30);
    Layout* inner = Layout::create();
    inner->setName("inner");
    plain->addChild(inner);
    panel->addChild(plain);

    // clone() hands back a widget; the cast checks that the copy is a real Layout again.
    auto* copy = dynamic_cast<Layout*>(panel->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getName(), "panel");
    EXPECT_EQ(copy->getContentSize(), Size(100, 80));
    EXPECT_EQ(copy->getBackGroundColor(), Color3B(10, 20, 30));
    EXPECT_TRUE(copy->isClippingEnabled());
    auto* cb = dynamic_cast<Button*>(copy->getChildByName("btn"));
    ASSERT_NE(cb, nullptr);
    EXPECT_NE(cb, b);
    EXPECT_EQ(cb->getPosition(), Vec2(10, 20));
    EXPECT_EQ(cb->getContentSize(), Size(30, 30));
    EXPECT_EQ(cb->getLocalZOrder(), 3);
    EXPECT_FALSE(cb->isEnabled());
    // Disabled but still touch-enabled: the two settings are separate and each is copied as it is.
    EXPECT_TRUE(cb->isTouchEnabled());
    Node* cplain = copy->getChildByName("plain");
    ASSERT_NE(cplain, nullptr);
    EXPECT_EQ(cplain->getRotation(), 30);
    ASSERT_NE(dynamic_cast<Layout*>(cplain->getChildByName("inner")), nullptr);
    // Only the user's children are copied, not the panel's own background picture.
    EXPECT_EQ(copy->getChildrenCount(), panel->getChildrenCount());
    // Moving the copy's button must not move the original, which shows that the two share no
    // child.
    cb->setPosition(99, 99);
    EXPECT_EQ(b->getPosition(), Vec2(10, 20));
    Director::destroyInstance();
}

// What documents put in panels besides widgets: sprites, and sounds on "Audio" children.
TEST(LayoutClone, CopiesSpritesAndTheSoundsOfTheSubtree) {
    Layout* panel = Layout::create();
    Sprite* cup = Sprite::createWithTexture(Texture::createWithImage(Image::create(12, 8, Color4B::WHITE)));
    cup->setName("cup");
    cup->setFlippedX(true);
    cup->setPosition(5, 6);
    panel->addChild(cup);
    Node* audio = Node::create();
    audio->setName("Audio");
    audio->addComponent(AudioComponent::create("sound/pop.mp3", true, 0.5f));
    // The sound hangs below the sprite, so copying it takes both the sprite's children and their
    // components.
    cup->addChild(audio);

    RefPtr<Widget> copy = panel->clone();
    auto* ccup = dynamic_cast<Sprite*>(copy->getChildByName("cup"));
    ASSERT_NE(ccup, nullptr);
    EXPECT_NE(ccup, cup);
    // The sprite is a new object but the texture is the same one: pictures are shared, not
    // duplicated.
    EXPECT_EQ(ccup->getTexture(), cup->getTexture());
    EXPECT_EQ(ccup->getContentSize(), Size(12, 8));
    EXPECT_TRUE(ccup->isFlippedX());
    EXPECT_EQ(ccup->getPosition(), Vec2(5, 6));
    Node* caudio = ccup->getChildByName("Audio");
    ASSERT_NE(caudio, nullptr);
    // Found by the component's own name, not the node's, though both are "Audio" here.
    auto* sound = dynamic_cast<AudioComponent*>(caudio->getComponent("Audio"));
    ASSERT_NE(sound, nullptr);
    EXPECT_NE(sound, audio->getComponent("Audio"));
    EXPECT_EQ(sound->getFile(), "sound/pop.mp3");
    EXPECT_TRUE(sound->isLoop());
    EXPECT_FLOAT_EQ(sound->getVolume(), 0.5f);
    Director::destroyInstance();
}

} // namespace
