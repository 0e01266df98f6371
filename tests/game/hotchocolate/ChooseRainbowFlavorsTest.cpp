// Rainbow flavours through the headless driver on the built resources: bottles dropped or
// not, the time without touches, stirring inside and outside the bowl, the fresh bowl
// between colours, the three colours kept, and the stirring loop stopped on leaving.
#include "game/support/GameFixture.h"

#include "common/components/TimerChangeComponent.h"
#include "common/decoration/MoveSprite.h"
#include "common/frame/MyDialog.h"
#include "common/frame/Navigation.h"
#include "common/motion/NodeHelper.h"
#include "common/records/HotchocolateFoodData.h"
#include "hotchocolate/HotchocolateChooseRainbowFlavors.h"
#include "hotchocolate/HotchocolatePourInCup.h"
#include "screens/HomeLayer.h"

#include "engine/effects/GridNode.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Transition.h"
#include "engine/ui/Button.h"

#include <cmath>

namespace {

using eng::Vec2;
using Op = eng::RecordingAudioBackend::Op;

enum Colour { GREEN, BLUE, YELLOW, RED, PURPLE };

class ChooseRainbowFlavorsTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        start("HotchocolateChooseRainbowFlavors");
        driver.advance(2.5); // the bowl has landed, the bottles are on the shelf
        step = top<HotchocolateChooseRainbowFlavors>();
        ASSERT_TRUE(step);
    }
    Mip::EventSprite* bottle(int colour) const {
        return step->getItemStrip()->getItems().at(static_cast<std::size_t>(colour)).get();
    }
    eng::Node* find(const char* name) const { return step->getStudioLayer()->findNode(name); }
    Vec2 centre(const char* name) const { return eng::HeadlessDriver::centreOf(find(name)); }
    int bottlesOnShelf() const {
        int n = 0;
        for (auto& item : step->getItemStrip()->getItems())
            n += item->isVisible();
        return n;
    }
    bool touchesOn() const { return eng::Director::getInstance()->getEventDispatcher()->isEnabled(); }
    TimerChangeComponent* mixing() const {
        return dynamic_cast<TimerChangeComponent*>(find("mixLayer")->getComponent("TimerChangeComponent"));
    }
    // Where the finger holds the spoon: its stirring point (a tenth of its size from its corner).
    Vec2 spoonTip() const {
        eng::Node* spoon = find("spoon");
        const eng::Size s = spoon->getContentSize();
        return spoon->convertToWorldSpace({s.width * 0.1f, s.height * 0.1f});
    }
    // Moves the held finger round in circles about `centre` for `seconds`, 10 points a tick.
    void circle(Vec2 centre, double seconds) {
        const int ticks = static_cast<int>(std::lround(seconds * 60));
        for (int i = 0; i < ticks; ++i) {
            _angle += 0.5;
            driver.touchMove(0, centre + Vec2{20 * std::cos(_angle), 20 * std::sin(_angle)});
            driver.step();
        }
    }
    void holdSpoon() {
        driver.touchDown(0, spoonTip());
        driver.step();
    }
    // Drops the bottle on the bowl and stirs until the colour is mixed in.
    void pourAndStir(int colour) {
        driver.drag(eng::HeadlessDriver::centreOf(bottle(colour)), centre("bowl"), 0.6);
        driver.advance(2.8);
        holdSpoon();
        circle(centre("limit"), 4.6);
        driver.touchUp(0, centre("limit"));
    }
    // The same, and on until the bowl is back.
    void makeColour(int colour) {
        pourAndStir(colour);
        driver.advance(3.0);
    }

    HotchocolateChooseRainbowFlavors* step = nullptr;
    float _angle = 0;
};

TEST_F(ChooseRainbowFlavorsTest, ABottleTappedOrDroppedBesideTheBowlFliesBackAndNothingElseHappens) {
    auto* blue = dynamic_cast<Mip::MoveSprite*>(bottle(BLUE));
    ASSERT_TRUE(blue);
    const Vec2 rest = blue->getPosition();
    driver.tap(blue);
    driver.advance(0.3);
    const eng::Rect limit = NodeHelper::getNodeRectInWorld(find("limitBottle"));
    const Vec2 beside{limit.getMaxX() + 40, limit.getMidY()};
    driver.drag(eng::HeadlessDriver::centreOf(blue), beside, 0.5);
    driver.step(6);
    EXPECT_FALSE(blue->isBackDone()) << "on its way back";
    driver.advance(Mip::MoveSprite::kBackSeconds);
    EXPECT_EQ(blue->getPosition(), rest);
    EXPECT_TRUE(blue->isVisible());
    EXPECT_TRUE(step->getChosenColours().empty());
    EXPECT_FALSE(find("flavor")->isVisible());
    EXPECT_TRUE(touchesOn());
    EXPECT_EQ(bottlesOnShelf(), 5);
}

TEST_F(ChooseRainbowFlavorsTest, NoTouchReachesAnythingForTheTwoPointSevenSecondsOfThePour) {
    driver.drag(eng::HeadlessDriver::centreOf(bottle(RED)), centre("bowl"), 0.6);
    EXPECT_EQ(step->getChosenColours(), std::vector<int>{RED});
    EXPECT_FALSE(bottle(RED)->isVisible());
    EXPECT_FALSE(touchesOn());
    driver.advance(1.0);
    driver.tap(find("btn_home"));
    driver.tap(bottle(GREEN));
    driver.advance(1.5); // 2.6 s after the drop
    EXPECT_FALSE(touchesOn());
    EXPECT_FALSE(find("flavorInbowl")->getParent() == nullptr);
    driver.step(9);
    EXPECT_TRUE(touchesOn());
    EXPECT_FALSE(find("flavor")->isVisible()) << "the bottle has gone";
    bool dialog = false;
    for (eng::Node* n : driver.runningScene()->getChildren())
        dialog = dialog || dynamic_cast<MyDialog*>(n);
    EXPECT_FALSE(dialog) << "the home button was not heard";
    EXPECT_EQ(step->getChosenColours(), std::vector<int>{RED});
    // The spoon is in its working pose and the bottles wait until the bowl is back.
    EXPECT_EQ(find("spoon")->getOpacity(), 255);
    EXPECT_FALSE(bottle(GREEN)->isEnable());
    ASSERT_TRUE(mixing());
    EXPECT_EQ(mixing()->getPictures().size(), 3u);
}

TEST_F(ChooseRainbowFlavorsTest, StirringCountsOnlyInsideTheBowlAndPausesWhenTheSpoonIsHeldStill) {
    driver.drag(eng::HeadlessDriver::centreOf(bottle(YELLOW)), centre("bowl"), 0.6);
    driver.advance(2.8);
    holdSpoon();
    circle(centre("limit"), 1.6);
    EXPECT_EQ(mixing()->getCurrentIndex(), 0) << "one picture after 1.4 s of stirring";
    EXPECT_EQ(find("opreating")->getOpacity(), 255);
    EXPECT_EQ(find("spoon")->getOpacity(), 0);
    const eng::Rect limit = NodeHelper::getNodeRectInWorld(find("limit"));
    circle({limit.getMaxX() + 200, limit.getMidY() + 150}, 2.0); // the spoon's point well out of the bowl
    EXPECT_EQ(mixing()->getCurrentIndex(), 0) << "paused outside";
    EXPECT_EQ(find("opreating")->getOpacity(), 0);
    EXPECT_EQ(find("spoon")->getOpacity(), 255);
    circle(centre("limit"), 1.4); // back in: resumed where it stopped
    EXPECT_EQ(mixing()->getCurrentIndex(), 1);
    // Held still (a last move of at most 4 points): 0.4 s later the pictures and the wobble stop.
    const Vec2 held = centre("limit") + Vec2{20 * std::cos(_angle), 20 * std::sin(_angle)} + Vec2{2, 1};
    driver.touchMove(0, held);
    driver.advance(0.5);
    eng::GridNode* grid = step->getWobbleGrid();
    ASSERT_TRUE(grid->isGridActive());
    const Vec2 wobble = grid->vertex(1, 1);
    driver.advance(2.0);
    EXPECT_EQ(mixing()->getCurrentIndex(), 1);
    EXPECT_EQ(grid->vertex(1, 1), wobble) << "the cream is still";
    EXPECT_EQ(find("opreating")->getOpacity(), 0);
    circle(centre("limit"), 1.6);
    EXPECT_EQ(mixing()->getCurrentIndex(), 2);
    driver.touchUp(0, centre("limit"));
    driver.advance(0.3);
    EXPECT_FALSE(grid->isGridActive()) << "no wobble once the colour is mixed";
    EXPECT_EQ(audio().callsOf(Op::PlayEffect).back().path.find("draw_success") != std::string::npos, true);
}

TEST_F(ChooseRainbowFlavorsTest, TheBowlComesBackFreshAndTheThreeColoursAreKeptInTheirOrder) {
    makeColour(BLUE);
    EXPECT_EQ(bottlesOnShelf(), 4);
    EXPECT_TRUE(find("bowl")->isVisible());
    eng::Node* mixLayer = find("mixLayer");
    EXPECT_EQ(mixLayer->getComponent("TimerChangeComponent"), nullptr);
    EXPECT_EQ(mixLayer->getChildByName("changing"), nullptr);
    EXPECT_EQ(find("bowl2_2")->getOpacity(), 255);
    EXPECT_TRUE(bottle(GREEN)->isEnable());
    EXPECT_EQ(HotchocolateFoodData::getRainbowFlavorIndexs(), (std::vector<int>{1, 2, 3})) << "not saved yet";
    makeColour(RED);
    EXPECT_EQ(bottlesOnShelf(), 3);
    EXPECT_EQ(find("spoon")->getComponent("TouchMoveComponent"), nullptr);

    // The third colour: saved at the end of the bowl's pulse, the bowl keeps its colour a second.
    pourAndStir(GREEN);
    driver.advance(1.2);
    EXPECT_EQ(HotchocolateFoodData::getRainbowFlavorIndexs(), (std::vector<int>{BLUE, RED, GREEN}));
    EXPECT_EQ(step->getChosenColours(), (std::vector<int>{BLUE, RED, GREEN}));
    EXPECT_NE(mixLayer->getParent(), find("bowl"));
    driver.advance(1.0);
    EXPECT_EQ(mixLayer->getParent(), find("bowl")) << "the mixture stays in the bowl for the page turn";
    EXPECT_FALSE(step->getWobbleGrid()->isVisible());
    // Then the page turns to pouring into the cup.
    for (int tick = 0; tick < 60 * 3 && !top<HotchocolatePourInCup>(); ++tick)
        driver.step();
    EXPECT_TRUE(top<HotchocolatePourInCup>());
    EXPECT_TRUE(dynamic_cast<eng::TransitionPageTurn*>(driver.runningScene())) << "a page turn";
}

TEST_F(ChooseRainbowFlavorsTest, TheStirringLoopStopsWhenTheStepIsLeftMidStir) {
    driver.drag(eng::HeadlessDriver::centreOf(bottle(PURPLE)), centre("bowl"), 0.6);
    driver.advance(2.8);
    holdSpoon();
    circle(centre("limit"), 0.5);
    int loop = -1;
    for (const auto& call : audio().callsOf(Op::PlayEffect))
        if (call.loop && call.path.find("sound/other/stir.mp3") != std::string::npos) loop = call.id;
    ASSERT_NE(loop, -1) << "the stirring sound loops while the spoon stirs";
    EXPECT_TRUE(audio().isEffectActive(loop));
    const Vec2 bowl = centre("limit");
    // Left with the finger still stirring; the step stays on screen while the page turns.
    eng::RefPtr<HotchocolateChooseRainbowFlavors> leaving(step);
    Navigation::go<HomeLayer>(SceneChange::pageTurn(1.2f));
    circle(bowl, 0.2);
    EXPECT_TRUE(leaving->getParent()) << "still in the page turn";
    EXPECT_FALSE(audio().isEffectActive(loop));
    driver.touchUp(0, bowl);
    driver.advance(1.5);
    EXPECT_TRUE(top<HomeLayer>());
}

TEST_F(ChooseRainbowFlavorsTest, TheNextButtonKeepsTheColoursSoFarAndLocksTheButtons) {
    makeColour(YELLOW);
    eng::RefPtr<eng::ui::Button> next(eng::ui::Button::create());
    next->setName("btn_next");
    step->touchEnd(next.get());
    EXPECT_EQ(HotchocolateFoodData::getRainbowFlavorIndexs(), std::vector<int>{YELLOW});
    EXPECT_TRUE(step->getStudioLayer()->getIsChange());
}

} // namespace
