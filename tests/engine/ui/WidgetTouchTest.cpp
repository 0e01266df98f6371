/*
 * Drives buttons, a clipping panel, a check box and a slider with simulated touches in a scene run
 * without a window. The fixture starts the scene first and then adds one button whose listeners
 * write into the fixture's log and click count. Each test sends downs, moves and ups through the
 * driver in world coordinates and compares what the listeners recorded with the widget's state.
 * Destroying the director afterwards keeps one test's scene from reaching the next.
 */
#include "engine/hosts/HeadlessDriver.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Slider.h"

#include <gtest/gtest.h>

using namespace eng;
using namespace eng::ui;
using Type = Widget::TouchEventType;

namespace {

// A 100 × 50 button centred at (200, 200) in a running scene, recording what it reports.
struct WidgetTouchTest : ::testing::Test {
    HeadlessDriver driver;
    Scene* scene = nullptr;
    Button* button = nullptr;
    std::vector<Type> events;
    int clicks = 0;

    void SetUp() override {
        scene = Scene::create();
        driver.start(scene);
        button = makeButton("b", {200, 200}, events, clicks);
        scene->addChild(button);
    }
    void TearDown() override { Director::destroyInstance(); }

    // The listeners hold references to log and clickCount, so both must outlive the last touch the
    // button can receive.
    static Button* makeButton(const std::string& name, Vec2 at, std::vector<Type>& log, int& clickCount) {
        Button* b = Button::create();
        b->setName(name);
        // The edge coordinates used in the tests count on the 100 × 50 set next: around (200, 200)
        // the button spans x 150..250 and y 175..225.
        b->ignoreContentAdaptWithSize(false);
        b->setContentSize({100, 50});
        b->setPosition(at);
        b->addTouchEventListener([&log](Ref*, Type t) { log.push_back(t); });
        b->addClickEventListener([&clickCount](Ref*) { ++clickCount; });
        return b;
    }
};

TEST_F(WidgetTouchTest, TapInsideReportsBeganEndedAndOneClick) {
    driver.touchDown(0, {160, 190});
    EXPECT_TRUE(button->isHighlighted());
    driver.touchMove(0, {170, 200});
    driver.touchUp(0, {170, 200});
    EXPECT_EQ(events, (std::vector<Type>{Type::BEGAN, Type::MOVED, Type::ENDED}));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->isHighlighted());
}

TEST_F(WidgetTouchTest, TouchBeginningOutsideIsNotClaimedEvenIfItEndsInside) {
    driver.touchDown(0, {251, 200}); // one point right of the edge
    // The claim is decided at the touch down, so entering the button later reports nothing.
    driver.touchMove(0, {200, 200});
    driver.touchUp(0, {200, 200});
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(clicks, 0);
}

TEST_F(WidgetTouchTest, ReleasedOutsideIsCanceledWithoutClick) {
    driver.touchDown(0, {200, 200});
    driver.touchMove(0, {400, 400});
    // The highlight goes while the finger is still down, before the release decides between ENDED
    // and CANCELED.
    EXPECT_FALSE(button->isHighlighted());
    driver.touchUp(0, {400, 400});
    EXPECT_EQ(events.back(), Type::CANCELED);
    EXPECT_EQ(clicks, 0);
}

TEST_F(WidgetTouchTest, DisabledOrHiddenButtonIgnoresTouchesAndLetsThemThrough) {
    std::vector<Type> below;
    int belowClicks = 0;
    Button* under = makeButton("under", {200, 200}, below, belowClicks);
    // Order -1 puts this twin beneath the fixture's button at the same spot, so its click count
    // shows whether a touch got through.
    scene->addChild(under, -1);
    button->setEnabled(false);
    driver.tap(Vec2{200, 200});
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(belowClicks, 1);

    button->setEnabled(true);
    Node* hiddenParent = Node::create();
    scene->addChild(hiddenParent, 5);
    // Leaving the scene drops the parent's reference; this extra one keeps the button alive until
    // hiddenParent holds it.
    button->retain();
    button->removeFromParent();
    hiddenParent->addChild(button);
    button->release();
    // The button itself stays visible and enabled, so this checks that a hidden ancestor is enough
    // to take it out of touch handling.
    hiddenParent->setVisible(false);
    driver.tap(Vec2{200, 200});
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(belowClicks, 2);
}

TEST_F(WidgetTouchTest, SwallowingDecidesWhetherTheWidgetBelowHearsTheTouch) {
    std::vector<Type> below;
    int belowClicks = 0;
    scene->addChild(makeButton("under", {200, 200}, below, belowClicks), -1);
    driver.tap(Vec2{200, 200});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(belowClicks, 0);
    // With swallowing on, the upper button kept the tap to itself; with it off, the same tap
    // clicks both, giving 2 above and 1 below.
    button->setSwallowTouches(false);
    driver.tap(Vec2{200, 200});
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(belowClicks, 1);
}

TEST_F(WidgetTouchTest, ClippingPanelHidesTouchesOutsideItsRectangle) {
    Layout* panel = Layout::create();
    panel->setContentSize({60, 60});
    panel->setPosition(150, 150); // covers 150..210
    panel->setClippingEnabled(true);
    button->retain();
    button->removeFromParent();
    panel->addChild(button);
    button->release();
    button->setPosition(50, 50); // world (200, 200): spans 150..250 × 175..225
    scene->addChild(panel);
    // x = 240 lies within the button's 150..250 but past the panel's right edge at 210, so the
    // clipping alone decides the result.
    driver.tap(Vec2{240, 200}); // on the button, outside the panel
    EXPECT_EQ(clicks, 0);
    driver.tap(Vec2{190, 200});
    EXPECT_EQ(clicks, 1);
    // The tap that missed before now clicks, which shows that a child may be hit outside its
    // parent's rectangle when the parent does not clip.
    panel->setClippingEnabled(false);
    driver.tap(Vec2{240, 200});
    EXPECT_EQ(clicks, 2);
}

TEST_F(WidgetTouchTest, CheckBoxTogglesOnTapAndSetSelectedIsSilent) {
    CheckBox* box = CheckBox::create();
    box->ignoreContentAdaptWithSize(false);
    box->setContentSize({80, 80});
    box->setPosition(400, 400);
    std::vector<CheckBox::EventType> changes;
    box->addEventListener([&](Ref*, CheckBox::EventType t) { changes.push_back(t); });
    scene->addChild(box);
    driver.tap(Vec2{400, 400});
    EXPECT_TRUE(box->isSelected());
    driver.tap(Vec2{400, 400});
    EXPECT_FALSE(box->isSelected());
    // Selecting from code changes the state without an event, so the list below still ends with
    // the UNSELECTED of the second tap.
    box->setSelected(true);
    EXPECT_EQ(changes, (std::vector<CheckBox::EventType>{CheckBox::EventType::SELECTED,
                                                         CheckBox::EventType::UNSELECTED}));
    box->setEnabled(false);
    driver.tap(Vec2{400, 400});
    EXPECT_TRUE(box->isSelected());
    EXPECT_EQ(changes.size(), 2u);
}

// A 200-point slider whose left edge is at x = 100.
TEST_F(WidgetTouchTest, SliderReportsEachPercentChange) {
    Slider* slider = Slider::create();
    slider->ignoreContentAdaptWithSize(false);
    slider->setContentSize({200, 20});
    slider->setPosition(200, 500);
    std::vector<int> changes;
    slider->addEventListener([&](Ref* s, Slider::EventType t) {
        if (t == Slider::EventType::ON_PERCENTAGE_CHANGED)
            changes.push_back(static_cast<Slider*>(s)->getPercent());
    });
    scene->addChild(slider);
    slider->setPercent(10); // reports nothing
    driver.touchDown(0, {150, 500});
    driver.touchMove(0, {150.4f, 500}); // 25.2 %: still 25, no report
    // Percent is (x - 100) / 2 cut to a whole number: 150 gives 25, 242 gives 71, and 400 would
    // give 150 but is held at 100.
    driver.touchMove(0, {242, 500});
    driver.touchMove(0, {400, 500}); // past the end: 100
    driver.touchUp(0, {400, 500});
    EXPECT_EQ(changes, (std::vector<int>{25, 71, 100}));
    EXPECT_EQ(slider->getPercent(), 100);

    slider->setEnabled(false);
    // On an enabled slider x = 120 would mean 10 %, so an unchanged 100 shows that the touch was
    // ignored.
    driver.touchDown(0, {120, 500});
    driver.touchUp(0, {120, 500});
    EXPECT_EQ(slider->getPercent(), 100);
    EXPECT_EQ(changes.size(), 3u);
}

} // namespace
