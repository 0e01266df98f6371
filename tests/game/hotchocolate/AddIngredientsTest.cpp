// The first hot chocolate step on its own document: the knob (disabled at first, turned once),
// containers that wait until they have landed, the four pours in any order with their lengths and
// input off until each container has left, the hint of the next pour for a player who waits, the
// spoon after the fourth, the end with the page turn to the cream, and the fire that stops
// whichever way the step is left.
#include "game/make/MakePlay.h"
#include "game/support/GameFixture.h"

#include "common/frame/particleLayer.h"
#include "hotchocolate/HotchocolateAddIngredients.h"
#include "hotchocolate/HotchocolateMakeCream.h"
#include "screens/HomeLayer.h"

#include "engine/effects/GridNode.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Transition.h"
#include "engine/ui/Button.h"

namespace {

using Op = eng::RecordingAudioBackend::Op;

class AddIngredientsTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        start("HotchocolateAddIngredients");
        step = top<HotchocolateAddIngredients>();
        ASSERT_TRUE(step);
    }
    int playsOf(const std::string& sound) const {
        int n = 0;
        for (const auto& c : const_cast<AddIngredientsTest*>(this)->audio().callsOf(Op::PlayEffect))
            n += c.path.find(sound) != std::string::npos;
        return n;
    }
    bool fireBurning() {
        for (const auto& c : audio().callsOf(Op::PlayEffect))
            if (c.path.find(HotchocolateAddIngredients::kFireSound) != std::string::npos && c.loop &&
                audio().isEffectActive(c.id))
                return true;
        return false;
    }
    // The knob turned when it can be, and every container landed.
    void lightAndBringIn() {
        driver.advance(1.8);
        driver.tap(play.node("btn"));
        driver.advance(2.6);
    }
    void pourAll(const std::vector<std::string>& order) {
        for (const std::string& name : order)
            play.pour(name);
    }
    void stirToTheEnd() {
        driver.advance(1.6); // the spoon comes
        play.spoonIn();
        play.stirFor(3 * HotchocolateAddIngredients::kMixDelayPerUnit + 0.5f);
        play.release();
    }

    HotchocolateAddIngredients* step = nullptr;
    MakePlay play{driver};
};

TEST_F(AddIngredientsTest, TheKnobWorksFrom1_7sAndOnlyOnce) {
    driver.advance(1.0);
    driver.tap(play.node("btn"));
    driver.step();
    EXPECT_FALSE(play.node("stove_fire")->isVisible()) << "disabled before 1.7 s";
    EXPECT_EQ(playsOf("fire.mp3"), 0);
    driver.advance(0.8);
    EXPECT_TRUE(play.node("finger")->isVisible()) << "the hand pulses on the knob";
    driver.tap(play.node("btn"));
    driver.step();
    EXPECT_TRUE(play.node("stove_fire")->isVisible());
    EXPECT_TRUE(fireBurning());
    EXPECT_FALSE(play.node("finger")->isVisible());
    if (auto* fire = dynamic_cast<eng::Sprite*>(play.node("stove_fire"))) {
        const eng::RefPtr<eng::SpriteFrame> before(fire->getSpriteFrame());
        driver.advance(0.25);
        EXPECT_FALSE(fire->isFrameDisplayed(before.get())) << "the flames flicker";
    }
    driver.advance(0.5);
    driver.tap(play.node("btn"));
    driver.step();
    EXPECT_EQ(playsOf("fire.mp3"), 1) << "it turns once";
}

TEST_F(AddIngredientsTest, AContainerCannotBeDraggedBeforeItHasLanded) {
    driver.advance(1.8);
    driver.tap(play.node("btn"));
    driver.advance(0.6); // the chips are still flying in
    eng::Node* chips = play.node("whitechocolatechips");
    play.dragToLimit("whitechocolatechips");
    driver.advance(1.0);
    EXPECT_TRUE(MakePlay::inputOn());
    EXPECT_FALSE(step->isBowlRaised()) << "its drag was off";
    const eng::Vec2 home = chips->getPosition();
    play.dragToLimit("whitechocolatechips");
    EXPECT_NE(chips->getPosition(), home);
    EXPECT_TRUE(step->isBowlRaised());
}

// Each pour, from "FallThingstartFall" to "FallThingfallEnd", lasts as long as its own picture
// in the pot takes; input stays off until the emptied container has left (1.3 s, the milk 1.6 s).
TEST_F(AddIngredientsTest, PoursInAnyOrderWithTheirLengthsAndTheSpoonAfterTheFourth) {
    struct Pour {
        const char* name;
        double length, inputBack;
    };
    const Pour pours[] = {
        {"sprinkle", 2.9, 1.3}, {"milk", 3.2, 1.6}, {"vanilla", 2.9, 1.3}, {"whitechocolatechips", 2.9, 1.3}};
    lightAndBringIn();
    for (std::size_t i = 0; i < std::size(pours); ++i) {
        const Pour& p = pours[i];
        SCOPED_TRACE(p.name);
        auto* fall = dynamic_cast<DragFall*>(play.node(p.name)->getComponent("DragFall"));
        ASSERT_TRUE(fall);
        double started = -1, ended = -1;
        fall->addListners(FallThingstartFall,
                          [&](ZoComponent*, OperateListner*) { started = MakePlay::now(); });
        fall->addListners(FallThingfallEnd, [&](ZoComponent*, OperateListner*) { ended = MakePlay::now(); });
        play.pour(p.name);
        const double back = MakePlay::now();
        ASSERT_GE(started, 0);
        EXPECT_NEAR(ended - started, p.length, 0.05);
        EXPECT_NEAR(back - ended, p.inputBack, 0.05);
        auto* inPot = play.node(std::string(p.name) + "Inbowl");
        EXPECT_EQ(inPot->getOpacity(), 255);
        EXPECT_FLOAT_EQ(inPot->getScale(), 1.0f);
        EXPECT_EQ(step->getPouredCount(), static_cast<int>(i + 1));
        driver.advance(0.9);
        EXPECT_FALSE(driver.find(p.name)) << "sent away";
        EXPECT_EQ(play.node("spoon")->isVisible(), i + 1 == std::size(pours));
    }
}

TEST_F(AddIngredientsTest, APlayerWhoWaitsIsShownTheNextContainerToPourAgain) {
    lightAndBringIn();
    eng::Node* hand = play.node("finger");
    EXPECT_TRUE(hand->isVisible()) << "from the milk to the pot";
    EXPECT_EQ(hintsCutWithin(1.2), "") << "on its way up from the milk";
    play.pour("milk"); // the input is back: the next pour's hint waits for the player
    ASSERT_TRUE(hintShowsAgainAfterTheWait(hand));
    // It carries the chips (the first container still to pour) over to the pot.
    const eng::Vec2 from = hand->convertToWorldSpaceAR({0, 0});
    const eng::Vec2 chips = eng::HeadlessDriver::centreOf(play.node("whitechocolatechips"));
    EXPECT_LT(std::abs(from.x - chips.x), 60) << from.x << " " << chips.x;
    EXPECT_EQ(hintsCutWithin(BaseStepLayer::kHintAgainShowsFor), "");
    EXPECT_FALSE(hand->isVisible()) << "it rests again";
    // Over the pot the tilt hint shows the way: the hand waits.
    play.dragToLimit("vanilla");
    driver.advance(2 * BaseStepLayer::kHintAgainSeconds);
    EXPECT_FALSE(hand->isVisible());
    EXPECT_TRUE(play.node("gravityPrompt")->getNumberOfRunningActions() > 0);
}

// A player holding the milk up high, or at the screen's edge, while the last container lands is
// shown the pour from where the milk is, by a hand that shows whole from the tick it comes on and
// all along its way up and over to the pot.
TEST_F(AddIngredientsTest, TheHandShowsWholeFromAContainerHeldUpHigh) {
    const struct {
        const char* where;
        eng::Vec2 heldAt; // a coordinate of 0: where the milk is
    } cases[] = {{"up high", {0, 880}}, {"at the right edge", {630, 0}}, {"at the left edge", {10, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        resetGameState();
        start("HotchocolateAddIngredients");
        // The game's own watch, looking at the hints within every tick as the monkey's does.
        GameChecks::Check cutHints = GameChecks::promptsInFrame();
        cutHints();
        driver.advance(1.8);
        driver.tap(play.node("btn"));
        driver.advance(2.15); // the milk has landed, the sprinkle not yet
        const eng::Vec2 from = eng::HeadlessDriver::centreOf(play.node("milk"));
        const eng::Vec2 to{c.heldAt.x > 0 ? c.heldAt.x : from.x, c.heldAt.y > 0 ? c.heldAt.y : from.y};
        driver.touchDown(0, from);
        for (int i = 1; i <= 20; ++i) {
            driver.touchMove(0, from + (to - from) * (static_cast<float>(i) / 20));
            driver.step();
        }
        driver.advance(0.5); // held there while the sprinkle lands
        EXPECT_TRUE(play.node("finger")->isVisible());
        driver.advance(3);
        EXPECT_EQ(cutHints(), "");
        driver.touchUp(0, to);
    }
}

TEST_F(AddIngredientsTest, DuringAPourNothingCanBeTapped) {
    lightAndBringIn();
    play.startPour("milk");
    driver.advance(1.0);
    EXPECT_FALSE(MakePlay::inputOn());
    driver.tap(play.node("btn_home"));
    driver.backKey();
    driver.advance(0.5);
    EXPECT_FALSE(driver.find("btn_yes")) << "no start-over dialog while the milk pours";
}

TEST_F(AddIngredientsTest, StirringEndsWithTheJumpAndThePageTurnsToTheCream) {
    lightAndBringIn();
    pourAll({"whitechocolatechips", "vanilla", "milk", "sprinkle"});
    ASSERT_TRUE(step->getMixTimer());
    EXPECT_FLOAT_EQ(step->getMixTimer()->getDelayPerUnit(), HotchocolateAddIngredients::kMixDelayPerUnit);
    stirToTheEnd();
    eng::Node* bowl = play.node("bowl");
    EXPECT_EQ(play.node("mixLayer")->getParent(), bowl) << "the contents back in the pot";
    EXPECT_EQ(play.node("bowlUp")->getParent(), bowl);
    EXPECT_FALSE(step->getMixGrid()->getParent());
    driver.advance(1.5); // the jump is over
    EXPECT_NEAR(bowl->getScale(), 1.25f, 0.01f);
    EXPECT_EQ(bowl->getPosition(), eng::Vec2(320, 480));
    bool celebrating = false;
    for (eng::Node* child : step->getChildren())
        celebrating |= dynamic_cast<particleLayer*>(child) != nullptr;
    EXPECT_TRUE(celebrating);
    EXPECT_TRUE(top<HotchocolateAddIngredients>());
    driver.advance(1.9);
    EXPECT_TRUE(dynamic_cast<eng::TransitionPageTurn*>(driver.runningScene())) << "a page turn";
    EXPECT_TRUE(top<HotchocolateMakeCream>());
    EXPECT_FALSE(fireBurning()) << "the fire stops as the page turns";
    driver.advance(2);
    EXPECT_TRUE(top<HotchocolateMakeCream>());
}

// However the step is left, the fire goes out: the start-over dialog, from the home button or
// from the back key, answered yes (the next step is in the case above).
class LeavingTest : public AddIngredientsTest {
protected:
    void leaveThroughTheStartOverDialog(bool byBackKey) {
        lightAndBringIn();
        ASSERT_TRUE(fireBurning());
        if (byBackKey)
            driver.backKey();
        else
            driver.tap(play.node("btn_home"));
        driver.advance(0.8);
        ASSERT_TRUE(driver.find("btn_yes"));
        driver.tap(driver.find("btn_yes"));
        for (int tick = 0; tick < 60 * 8 && !top<HomeLayer>(); ++tick)
            driver.step();
        ASSERT_TRUE(top<HomeLayer>());
        EXPECT_FALSE(fireBurning());
    }
};

TEST_F(LeavingTest, ByTheHomeButton) {
    leaveThroughTheStartOverDialog(false);
}

TEST_F(LeavingTest, ByTheBackKey) {
    leaveThroughTheStartOverDialog(true);
}

} // namespace
