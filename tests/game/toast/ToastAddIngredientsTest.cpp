// Mixing the toast spread on its own document (the containers' way in:
// tests/game/make/RockingInTest.cpp): the dollop that becomes the in-bowl picture as its pour ends,
// the fluff whose stream stops 2.4 s into its pour and whose pour ends a second later, input off
// until each container has gone, the spoon only after both, and the end: the spread behind the
// rim for good, the bowl's jump with the celebration and the page turn to spooning.
#include "game/make/MakePlay.h"
#include "game/support/GameFixture.h"

#include "common/frame/particleLayer.h"
#include "toast/ToastAddIngredients.h"
#include "toast/ToastPourInBowl.h"

#include "engine/effects/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <map>

namespace {

using Op = eng::RecordingAudioBackend::Op;

class ToastAddIngredientsTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        start("ToastAddIngredients");
        step = top<ToastAddIngredients>();
        ASSERT_TRUE(step);
        driver.advance(2.6); // both containers have landed
    }
    int playsOf(const std::string& sound) {
        int n = 0;
        for (const auto& c : audio().callsOf(Op::PlayEffect))
            n += c.path.find(sound) != std::string::npos;
        return n;
    }
    DragFall* pourer(const std::string& name) {
        return dynamic_cast<DragFall*>(play.node(name)->getComponent("DragFall"));
    }
    // Times of the pourer's start and end of pour, and whatever `atEnd` notes as the pour ends.
    struct Pour {
        double started = -1, ended = -1;
        bool noted = false;
    };
    Pour& watch(
        const std::string& name, std::function<bool()> atEnd = [] { return true; }) {
        Pour& p = pours[name];
        DragFall* fall = pourer(name);
        EXPECT_TRUE(fall);
        if (fall) {
            fall->addListners(FallThingstartFall,
                              [&p](ZoComponent*, OperateListner*) { p.started = MakePlay::now(); });
            fall->addListners(FallThingfallEnd, [&p, atEnd](ZoComponent*, OperateListner*) {
                p.ended = MakePlay::now();
                p.noted = atEnd();
            });
        }
        return p;
    }
    static std::string pictureOf(eng::Node* node) {
        auto* sprite = dynamic_cast<eng::Sprite*>(node);
        return sprite && sprite->getTexture() ? sprite->getTexture()->getPath() : "";
    }
    void pourBothAndStir(double seconds) {
        play.pour("marshmallowfluff");
        play.pour("creamcheese");
        driver.advance(1.6); // the spoon comes
        play.spoonIn();
        play.stirFor(seconds);
    }

    ToastAddIngredients* step = nullptr;
    MakePlay play{driver};
    std::map<std::string, Pour> pours;
};

// The dollop flies for 0.9 s; as it lands the in-bowl picture replaces it, then the pour ends.
TEST_F(ToastAddIngredientsTest, TheDollopBecomesTheCreamCheeseInTheBowlAsItsPourEnds) {
    eng::Node* inBowl = play.node("creamcheeseInbowl");
    Pour& cheese =
        watch("creamcheese", [inBowl] { return inBowl->isVisible() && inBowl->getOpacity() == 255; });
    EXPECT_FALSE(inBowl->isVisible());
    play.startPour("creamcheese");
    driver.advance(0.65); // it turns over (0.6 s) and the dollop sets off
    ASSERT_GE(cheese.started, 0);
    EXPECT_FALSE(play.node("creamcheeseInner")->isVisible()) << "the tub is empty";
    EXPECT_FALSE(MakePlay::inputOn());
    driver.advance(1.0);
    EXPECT_NEAR(cheese.ended - cheese.started, 0.9, 0.02);
    EXPECT_TRUE(cheese.noted) << "the in-bowl picture was in place before the pour ended";
    EXPECT_FALSE(MakePlay::inputOn());
    for (int tick = 0; tick < 60 && !MakePlay::inputOn(); ++tick)
        driver.step();
    EXPECT_NEAR(MakePlay::now() - cheese.ended, 0.6, 0.02) << "the tub leaves and input is back";
    EXPECT_EQ(playsOf(ToastAddIngredients::kPouredSound), 1) << "0.3 s after the end";
}

// The fluff runs out with its stream, which stops 2.4 s into the pour; the pour ends 1 s later.
// The spoon comes only after both pours.
TEST_F(ToastAddIngredientsTest, TheFluffsStreamStopsBeforeItsPourEndsAndTheSpoonWaitsForBoth) {
    auto* stream = dynamic_cast<eng::ParticleSystem*>(driver.find("particle"));
    ASSERT_TRUE(stream && stream->getParent() == play.node("marshmallowfluff"));
    Pour& fluff = watch("marshmallowfluff");
    play.startPour("marshmallowfluff");
    for (int tick = 0; tick < 60 && fluff.started < 0; ++tick)
        driver.step();
    ASSERT_GE(fluff.started, 0);
    EXPECT_TRUE(stream->isActive());
    EXPECT_NE(pictureOf(play.node("marshmallowfluffInner")).find(ToastAddIngredients::kFluffFallPicture),
              std::string::npos);
    driver.advance(2.35);
    EXPECT_TRUE(stream->isActive());
    driver.advance(0.1);
    EXPECT_FALSE(stream->isActive()) << "the fluff is in";
    eng::Node* inBowl = play.node("marshmallowfluffInbowl");
    EXPECT_EQ(inBowl->getOpacity(), 255);
    EXPECT_FLOAT_EQ(inBowl->getScale(), 1.0f);
    EXPECT_LT(fluff.ended, 0);
    driver.advance(1.0);
    EXPECT_NEAR(fluff.ended - fluff.started, 3.4, 0.02);
    EXPECT_FALSE(MakePlay::inputOn()) << "until the jar leaves";
    for (int tick = 0; tick < 60 && !MakePlay::inputOn(); ++tick)
        driver.step();
    EXPECT_NEAR(MakePlay::now() - fluff.ended, 0.6, 0.02);
    driver.advance(2);
    EXPECT_FALSE(driver.find("marshmallowfluff")) << "sent away";
    EXPECT_FALSE(play.node("spoon")->isVisible()) << "one pour to go";
    play.pour("creamcheese");
    EXPECT_TRUE(play.node("spoon")->isVisible()) << "0.4 s after the second pour";
}

// Three pictures of 2.4 s of stirring each; 0.4 s after the last the spread goes behind the rim for
// good, the rim into the bowl, and the bowl grows and jumps to the middle; the celebration comes
// as it has grown, and 1.8 s later the page turns to spooning.
TEST_F(ToastAddIngredientsTest, StirringEndsWithTheJumpTheCelebrationAndThePageTurnToSpooning) {
    pourBothAndStir(3 * BaseMakeLayer::kMixDelayPerUnit - 0.6f);
    EXPECT_EQ(step->getMixTimer()->getCurrentIndex(), 1) << "the base's 2.4 s a picture";
    play.stirFor(0.8);
    play.release();
    EXPECT_EQ(step->getMixTimer()->getCurrentIndex(), 2);
    eng::Node* bowl = play.node("bowl");
    eng::Node* rim = play.node("bowlUp");
    eng::Node* mixLayer = play.node("mixLayer");
    EXPECT_NE(mixLayer->getParent(), rim);
    driver.advance(0.45);
    EXPECT_EQ(mixLayer->getParent(), rim);
    EXPECT_EQ(mixLayer->getLocalZOrder(), -1) << "behind the rim's own picture";
    EXPECT_EQ(rim->getParent(), bowl);
    EXPECT_FALSE(step->getMixGrid());
    const auto celebrating = [&] {
        for (eng::Node* child : step->getChildren())
            if (dynamic_cast<particleLayer*>(child)) return true;
        return false;
    };
    EXPECT_FALSE(celebrating());
    driver.advance(1.0);
    EXPECT_TRUE(celebrating());
    EXPECT_NEAR(bowl->getScale(), 1.2f, 0.001f);
    EXPECT_EQ(bowl->getPosition(), eng::Vec2(320, 480)) << "the middle of its stage";
    driver.advance(1.7);
    EXPECT_TRUE(top<ToastAddIngredients>()) << "the page turns 1.8 s after the celebration";
    driver.advance(0.2);
    EXPECT_TRUE(top<ToastPourInBowl>());
}

} // namespace
