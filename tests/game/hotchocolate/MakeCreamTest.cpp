// The cream step on its own document (the containers' way in: tests/game/make/RockingInTest.cpp):
// the dollop that becomes the in-bowl picture before its pour ends, the sugar's pour, input off
// until each container has gone, the spoon only after both, the hints again for a player who waits,
// and the end: the finished cream in the bowl, the celebration and the overlay on the way to the
// spooning step.
#include "game/make/MakePlay.h"
#include "game/support/GameFixture.h"

#include "common/frame/AdLoadingLayerBase.h"
#include "common/frame/particleLayer.h"
#include "common/registry/DynObject.h"
#include "hotchocolate/HotchocolateMakeCream.h"

#include "engine/base/TypeName.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <map>

namespace {

using Op = eng::RecordingAudioBackend::Op;

class MakeCreamTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        start("HotchocolateMakeCream");
        step = top<HotchocolateMakeCream>();
        ASSERT_TRUE(step);
    }
    int playsOf(const std::string& sound) {
        int n = 0;
        for (const auto& c : audio().callsOf(Op::PlayEffect))
            n += c.path.find(sound) != std::string::npos;
        return n;
    }
    // Times of the pourer's start and end of pour, recorded as they happen.
    struct PourTimes {
        double started = -1, ended = -1;
    };
    PourTimes& watch(const std::string& name) {
        auto* fall = dynamic_cast<DragFall*>(play.node(name)->getComponent("DragFall"));
        EXPECT_TRUE(fall);
        PourTimes& t = times[name];
        if (fall) {
            fall->addListners(FallThingstartFall,
                              [&t](ZoComponent*, OperateListner*) { t.started = MakePlay::now(); });
            fall->addListners(FallThingfallEnd,
                              [&t](ZoComponent*, OperateListner*) { t.ended = MakePlay::now(); });
        }
        return t;
    }

    HotchocolateMakeCream* step = nullptr;
    MakePlay play{driver};
    std::map<std::string, PourTimes> times;
};

// The dollop flies for 0.9 s; as it lands the in-bowl picture replaces it, then the pour ends.
// The sugar pours for 2.4 s. Input comes back 0.6 s after each end; 0.3 s after it a bell rings.
TEST_F(MakeCreamTest, BothPoursWithTheirLengthsAndTheSpoonOnlyAfterBoth) {
    driver.advance(2.6);
    PourTimes& cheese = watch("creamcheese");
    PourTimes& sugar = watch("sugar");
    bool inBowlShownFirst = false;
    auto* fall = dynamic_cast<DragFall*>(play.node("creamcheese")->getComponent("DragFall"));
    eng::Node* inBowl = play.node("creamcheeseInbowl");
    fall->addListners(FallThingfallEnd, [&](ZoComponent*, OperateListner*) {
        inBowlShownFirst = inBowl->isVisible() && inBowl->getOpacity() == 255;
    });
    EXPECT_FALSE(inBowl->isVisible());
    play.pour("creamcheese");
    EXPECT_NEAR(cheese.ended - cheese.started, 0.9, 0.05);
    EXPECT_TRUE(inBowlShownFirst);
    EXPECT_NEAR(MakePlay::now() - cheese.ended, 0.6, 0.05);
    EXPECT_FALSE(play.node("creamcheeseInner")->isVisible()) << "the tub is empty";
    driver.advance(1.0);
    EXPECT_FALSE(play.node("spoon")->isVisible());
    EXPECT_EQ(playsOf(HotchocolateMakeCream::kPouredSound), 1) << "0.3 s after the end";

    play.pour("sugar");
    EXPECT_NEAR(sugar.ended - sugar.started, 2.4, 0.05);
    EXPECT_NEAR(MakePlay::now() - sugar.ended, 0.6, 0.05);
    eng::Node* sugarInBowl = play.node("sugarInbowl");
    EXPECT_EQ(sugarInBowl->getOpacity(), 255);
    EXPECT_FLOAT_EQ(sugarInBowl->getScale(), 1.0f);
    EXPECT_TRUE(play.node("spoon")->isVisible()) << "0.4 s after the second pour";
    driver.advance(1.0);
    EXPECT_FALSE(driver.find("sugar")) << "sent away";
}

TEST_F(MakeCreamTest, APlayerWhoWaitsIsShownTheNextPourAndTheStirringAgain) {
    driver.advance(2.6);
    play.pour("sugar");
    eng::Node* hand = play.node("finger");
    ASSERT_TRUE(hintShowsAgainAfterTheWait(hand)) << "the cream cheese to the bowl";
    EXPECT_LT(
        hand->convertToWorldSpaceAR({0, 0}).distance(eng::HeadlessDriver::centreOf(play.node("creamcheese"))),
        80);
    EXPECT_EQ(hintsCutWithin(BaseStepLayer::kHintAgainShowsFor), "");
    play.pour("creamcheese");
    driver.advance(1.6); // the spoon comes and the stirring hint turns
    eng::Node* stirHint = play.node("mixPrompt");
    EXPECT_TRUE(stirHint->isVisible());
    play.spoonIn();
    play.stirFor(1.0);
    play.release();
    EXPECT_FALSE(stirHint->isVisible()) << "gone while it stirred";
    EXPECT_TRUE(hintShowsAgainAfterTheWait(stirHint)) << "a stirrer who stopped";
    EXPECT_EQ(hintsCutWithin(BaseStepLayer::kHintAgainShowsFor), "");
}

TEST_F(MakeCreamTest, TheFinishedCreamStaysInTheBowlAndTheOverlayLeadsOn) {
    driver.advance(2.6);
    play.pour("sugar");
    play.pour("creamcheese");
    driver.advance(1.6);
    play.spoonIn();
    play.stirFor(3 * BaseMakeLayer::kMixDelayPerUnit + 0.4f);
    play.release();
    EXPECT_FALSE(step->getMixGrid()) << "the stirred contents are gone";
    EXPECT_FALSE(driver.find("mixLayer"));
    eng::Node* bowl = play.node("bowl");
    bool cream = false;
    for (eng::Node* child : bowl->getChildren())
        if (auto* s = dynamic_cast<eng::Sprite*>(child))
            cream |= s->getTexture() &&
                     s->getTexture()->getPath().find("bowl_mix2.png") != std::string::npos &&
                     s->getPosition() ==
                         eng::Vec2(bowl->getContentSize().width / 2, bowl->getContentSize().height / 2);
    EXPECT_TRUE(cream);
    bool celebrating = false;
    for (eng::Node* child : step->getChildren())
        celebrating |= dynamic_cast<particleLayer*>(child) != nullptr;
    EXPECT_TRUE(celebrating);
    EXPECT_FALSE(AdLoadingLayerBase::s_currentInstance);
    driver.advance(0.8);
    EXPECT_TRUE(AdLoadingLayerBase::s_currentInstance) << "the overlay opens 0.8 s after the end";
    EXPECT_TRUE(AdLoadingLayerBase::loadingDoneCallback);
    for (int tick = 0; tick < 60 * 8 && AdLoadingLayerBase::s_currentInstance; ++tick)
        driver.step();
    driver.step(2);
    // The spooning step when it is built; until then the name opens nothing and the cream stays.
    const std::vector<std::string> names = DynObject::registeredNames();
    const bool next = std::find(names.begin(), names.end(), "HotchocolatePourInBowl") != names.end();
    eng::Scene* scene = driver.runningScene();
    ASSERT_TRUE(scene && !scene->getChildren().empty());
    EXPECT_EQ(eng::typeName(*scene->getChildren().front()),
              next ? "HotchocolatePourInBowl" : "HotchocolateMakeCream");
}

} // namespace
