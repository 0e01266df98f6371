// Colouring the toast spread through the headless driver on the built resources: one colour at a
// time (also for a bottle still arriving when another has reached the bowl), the drop and the
// length of a pour, the spoon that springs back when let go beside the bowl and stays when let go
// in it, the plain bowl coming back between colours with its pulse ending at its own size, the
// page turn to spreading after the fifth colour in any order, and the stirring loop stopped on
// leaving. (What the stir itself does inside and outside the bowl: rainbow flavours' test.)
#include "game/support/GameFixture.h"

#include "common/components/DragFall.h"
#include "common/components/TimerChangeComponent.h"
#include "common/components/TouchMoveComponent.h"
#include "common/frame/Navigation.h"
#include "screens/HomeLayer.h"
#include "toast/ToastChooseFlavors.h"
#include "toast/ToastPutCream.h"

#include "engine/effects/GridNode.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <cmath>

namespace {

using eng::Vec2;
using Op = eng::RecordingAudioBackend::Op;

class ToastChooseFlavorsTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        start("ToastChooseFlavors");
        step = top<ToastChooseFlavors>();
        ASSERT_TRUE(step);
    }
    static double now() { return eng::Director::getInstance()->getClock().now(); }
    eng::Node* node(const char* name) const { return step->getStudioLayer()->findNode(name); }
    Vec2 centre(const char* name) const { return eng::HeadlessDriver::centreOf(node(name)); }
    DragFall* pourer(const char* bottle) const {
        eng::Node* b = node(bottle);
        return b ? dynamic_cast<DragFall*>(b->getComponent("DragFall")) : nullptr;
    }
    bool takes(const char* bottle) const {
        DragFall* fall = pourer(bottle);
        return fall && fall->isEnabled() && fall->getMoveComponent()->isEnabled();
    }
    TimerChangeComponent* mixing() const {
        return dynamic_cast<TimerChangeComponent*>(node("mixLayer")->getComponent("TimerChangeComponent"));
    }
    // The spoon's point that must be in the bowl to stir (a tenth of its size from its corner).
    Vec2 spoonTip() const {
        eng::Node* spoon = node("spoon1");
        const eng::Size s = spoon->getContentSize();
        return spoon->convertToWorldSpace({s.width * 0.1f, s.height * 0.1f});
    }
    // The bottle dragged by its middle onto the middle of "limit"; it takes its pouring pose.
    void toBowl(const char* bottle) {
        driver.drag(centre(bottle), centre("limit"), 0.5);
        driver.advance(0.5);
    }
    // Dragged over, tapped: it pours; the spoon has come when this returns.
    void pour(const char* bottle) {
        toBowl(bottle);
        driver.tap(centre(bottle));
        driver.advance(2.2);
    }
    // The finger round in circles of 20 about `about`, 10 points a tick, for `seconds`.
    void circle(Vec2 about, double seconds) {
        const int ticks = static_cast<int>(std::lround(seconds * 60));
        for (int i = 0; i < ticks; ++i) {
            _angle += 0.5f;
            _finger = about + Vec2{20 * std::cos(_angle), 20 * std::sin(_angle)};
            driver.touchMove(0, _finger);
            driver.step();
        }
    }
    void holdSpoon() {
        _finger = spoonTip();
        driver.touchDown(0, _finger);
        driver.step();
    }
    void release() { driver.touchUp(0, _finger); }
    // Poured, stirred until mixed in, and on until the bowl is back (or the step moves on).
    void makeColour(const char* bottle) {
        pour(bottle);
        holdSpoon();
        circle(centre("limit"), 4.6);
        release();
        driver.advance(3.0);
    }

    ToastChooseFlavors* step = nullptr;
    Vec2 _finger;
    float _angle = 0;
};

TEST_F(ToastChooseFlavorsTest, OneColourAtATimeAndTheBowlComesBackPlainWithTheOthersReady) {
    driver.advance(3.2); // every bottle has landed
    for (const std::string& c : step->getColourNames())
        EXPECT_TRUE(takes(c.c_str())) << c;
    toBowl("blue");
    for (const char* other : {"green", "yellow", "red", "purple"})
        EXPECT_FALSE(takes(other)) << other;
    const Vec2 green = node("green")->getPosition();
    driver.drag(centre("green"), centre("limit"), 0.5);
    EXPECT_EQ(node("green")->getPosition(), green) << "it cannot be taken";
    node("bowl1")->setScale(0.8f); // the pulse ends at full size whatever the bowl's scale
    driver.tap(centre("blue"));
    driver.advance(2.2);
    holdSpoon();
    circle(centre("limit"), 4.6);
    release();
    driver.advance(0.8);
    EXPECT_FLOAT_EQ(node("bowl1")->getScale(), 1.0f);
    EXPECT_FALSE(takes("green")) << "not while the bowl is out";
    driver.advance(2.2);
    EXPECT_EQ(node("blue"), nullptr) << "a poured bottle does not come back";
    for (const char* other : {"green", "yellow", "red", "purple"})
        EXPECT_TRUE(takes(other)) << other;
    eng::Node* mixLayer = node("mixLayer");
    EXPECT_EQ(mixing(), nullptr);
    EXPECT_EQ(mixLayer->getChildByName("changing"), nullptr);
    EXPECT_EQ(node("bowl2_2")->getOpacity(), 255);
    EXPECT_FALSE(node("flavorInbowl")->isVisible());
    EXPECT_EQ(node("bowl1")->getPosition(), Vec2(320, 470)) << "back in its place";
    EXPECT_EQ(step->getPouredColours(), 1);
}

// A bottle that lands while another colour is under way is not taken at once: taken to the bowl
// while the first bottle waits in its pouring pose, it would switch that one off over the bowl and
// pour a second colour into the first. It waits like the others until the bowl is back, and so
// does the hand's hint towards the bowl.
TEST_F(ToastChooseFlavorsTest, ABottleLandingWhileAColourIsUnderWayWaitsForTheBowl) {
    driver.advance(1.8); // green has landed; purple sets off at 1.9 s
    ASSERT_TRUE(takes("green"));
    EXPECT_FALSE(takes("purple"));
    toBowl("green");
    driver.advance(1.5); // purple has landed
    EXPECT_TRUE(node("purple")->isVisible());
    EXPECT_FALSE(takes("purple"));
    EXPECT_FALSE(node("finger")->isVisible()) << "no hand towards the bowl while green waits to pour";
    const Vec2 purple = node("purple")->getPosition();
    driver.drag(centre("purple"), centre("limit"), 0.5);
    EXPECT_EQ(node("purple")->getPosition(), purple) << "it cannot be taken to the bowl";
    driver.tap(centre("green"));
    driver.advance(2.2);
    holdSpoon();
    circle(centre("limit"), 4.6);
    release();
    driver.advance(3.0);
    EXPECT_TRUE(takes("purple"));
}

// The drop leaves the nozzle as the pour starts and lands on the spread a second later; the pour
// ends 1.4 s after its start, the bottle leaves and the spoon takes its place in 0.6 s.
TEST_F(ToastChooseFlavorsTest, TheDropFallsFromTheNozzleAndTheSpoonComesAsTheBottleLeaves) {
    driver.advance(3.2);
    double started = -1, ended = -1;
    pourer("red")->addListners(FallThingstartFall, [&](ZoComponent*, OperateListner*) { started = now(); });
    pourer("red")->addListners(FallThingfallEnd, [&](ZoComponent*, OperateListner*) { ended = now(); });
    eng::Node* drop = node("flavorInbowl");
    const Vec2 place = drop->getPosition();
    toBowl("red");
    driver.tap(centre("red"));
    driver.step();
    ASSERT_GE(started, 0);
    EXPECT_TRUE(drop->isVisible());
    auto* picture = dynamic_cast<eng::Sprite*>(drop);
    ASSERT_TRUE(picture && picture->getTexture());
    EXPECT_NE(picture->getTexture()->getPath().find("Toast/PNG/toast_4/bowl_foodcoloring_red.png"),
              std::string::npos);
    eng::Node* red = node("red");
    const eng::Size bottle = red->getContentSize();
    EXPECT_LT((drop->getParent()->convertToWorldSpace(drop->getPosition()) -
               red->convertToWorldSpace({bottle.width / 2, bottle.height}))
                  .length(),
              30)
        << "it starts at the nozzle";
    driver.advance(1.0);
    EXPECT_EQ(drop->getPosition(), place);
    EXPECT_FLOAT_EQ(drop->getScale(), 1.0f);
    EXPECT_LT(ended, 0);
    driver.advance(0.45);
    EXPECT_NEAR(ended - started, ToastChooseFlavors::kPourSeconds, 0.02);
    eng::Node* spoon = node("spoon1");
    EXPECT_EQ(spoon->getOpacity(), 255);
    EXPECT_EQ(spoon->getComponent("TouchMoveComponent"), nullptr) << "still on its way";
    driver.advance(0.6);
    EXPECT_EQ(spoon->getPosition(), Vec2(514, 653)) << "its working pose";
    EXPECT_TRUE(spoon->getComponent("TouchMoveComponent"));
    ASSERT_TRUE(mixing());
    EXPECT_EQ(mixing()->getPictures().size(), 3u);
    EXPECT_TRUE(node("mixPrompt")->isVisible()) << "the arrows show how to stir";
    driver.advance(1.0);
    EXPECT_EQ(node("red"), nullptr) << "sent away";
}

TEST_F(ToastChooseFlavorsTest, TheSpoonSpringsBackWhenLetGoBesideTheBowlAndStaysWhenLetGoInIt) {
    driver.advance(3.2);
    pour("yellow");
    eng::Node* spoon = node("spoon1");
    const Vec2 rest = spoon->getPosition();
    holdSpoon();
    circle(centre("limit"), 1.6);
    EXPECT_FALSE(node("mixPrompt")->isVisible()) << "gone once the spoon stirs";
    EXPECT_EQ(mixing()->getCurrentIndex(), 0);
    const Vec2 inside = spoon->getPosition();
    release();
    driver.advance(0.5);
    EXPECT_EQ(spoon->getPosition(), inside) << "let go in the bowl, it stays";
    holdSpoon();
    circle(centre("limit") + Vec2{0, 300}, 1.0);
    release();
    driver.advance(0.5);
    EXPECT_EQ(spoon->getPosition(), rest) << "let go beside the bowl, back where its first drag began";
    EXPECT_EQ(mixing()->getCurrentIndex(), 0) << "no stirring outside";
    holdSpoon();
    circle(centre("limit"), 3.0);
    release();
    EXPECT_EQ(mixing()->getCurrentIndex(), 2);
    driver.advance(0.9);
    EXPECT_GT(spoon->getPositionX(), 640) << "out to the right once the colour is in";
    EXPECT_EQ(spoon->getOpacity(), 0);
    EXPECT_EQ(spoon->getComponent("TouchMoveComponent"), nullptr);
}

// Every colour once, in any order: nothing moves on before the fifth; after it the spread stays
// in the bowl and the page turns to spreading a second later.
TEST_F(ToastChooseFlavorsTest, TheFifthColourInAnyOrderLeadsToSpreading) {
    const std::vector<std::vector<const char*>> orders{{"green", "blue", "yellow", "red", "purple"},
                                                       {"purple", "yellow", "green", "red", "blue"}};
    for (const auto& order : orders) {
        SCOPED_TRACE(order.front());
        resetGameState();
        start("ToastChooseFlavors");
        step = top<ToastChooseFlavors>();
        ASSERT_TRUE(step);
        driver.advance(3.2);
        for (std::size_t k = 0; k + 1 < order.size(); ++k)
            makeColour(order[k]);
        EXPECT_EQ(step->getPouredColours(), 4);
        driver.advance(5);
        EXPECT_EQ(top<ToastChooseFlavors>(), step) << "waiting for the last colour";
        pour(order.back());
        holdSpoon();
        circle(centre("limit"), 4.6);
        release();
        driver.advance(1.1); // the bowl's pulse
        EXPECT_EQ(step->getPouredColours(), 5);
        eng::Node* mixLayer = node("mixLayer");
        EXPECT_NE(mixLayer->getParent(), node("bowl1"));
        driver.advance(1.0);
        EXPECT_EQ(mixLayer->getParent(), node("bowl1")) << "the coloured spread stays for the page turn";
        EXPECT_FALSE(step->getWobbleGrid()->isVisible());
        driver.advance(2.0);
        EXPECT_TRUE(top<ToastPutCream>());
    }
}

TEST_F(ToastChooseFlavorsTest, TheStirringLoopStopsWhenTheStepIsLeftMidStir) {
    driver.advance(3.2);
    pour("purple");
    holdSpoon();
    circle(centre("limit"), 0.5);
    int loop = -1;
    for (const auto& call : audio().callsOf(Op::PlayEffect))
        if (call.loop && call.path.find("sound/other/stir.mp3") != std::string::npos) loop = call.id;
    ASSERT_NE(loop, -1) << "the stirring sound loops while the spoon stirs";
    EXPECT_TRUE(audio().isEffectActive(loop));
    eng::RefPtr<ToastChooseFlavors> leaving(step);
    Navigation::go<HomeLayer>(SceneChange::pageTurn(1.2f));
    circle(centre("limit"), 0.2);
    EXPECT_TRUE(leaving->getParent()) << "still in the page turn";
    EXPECT_FALSE(audio().isEffectActive(loop));
    release();
    driver.advance(1.5);
    EXPECT_TRUE(top<HomeLayer>());
}

} // namespace
