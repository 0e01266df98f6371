// Pouring into the cup on its own document: the cup's chocolate out of sight at entry, the pot
// landing in its pouring pose without a drag (or, landing outside "limit", waiting to be dragged
// there), the pour by a tilt or a tap with its stream, the pot rising and the cup filling over
// 4 s with every touch ignored meanwhile, the pot leaving 0.3 s after, and the plain change to
// the cream step 1.2 s after the pour.
#include "game/make/MakePlay.h"
#include "game/support/GameFixture.h"

#include "common/components/TouchAccleRoteComponent.h"
#include "hotchocolate/HotchocolatePourInCup.h"
#include "hotchocolate/HotchocolatePutCream.h"

#include "engine/platform/Device.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Transition.h"

namespace {

using Op = eng::RecordingAudioBackend::Op;

// The pot lands 0.5 s + 1.25 s after the entry.
constexpr double kLanded = 1.8;

class PourInCupTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        start("HotchocolatePourInCup");
        step = top<HotchocolatePourInCup>();
        ASSERT_TRUE(step);
    }
    void TearDown() override {
        eng::Device::setAccelerometerEnabled(false);
        GameFixture::TearDown();
    }
    DragFall* pourer() const { return dynamic_cast<DragFall*>(play.node("pot")->getComponent("DragFall")); }
    TouchAccleRoteComponent* tilt() const {
        DragFall* fall = pourer();
        return fall ? dynamic_cast<TouchAccleRoteComponent*>(fall->getComponent("TouchAccleRoteComponent"))
                    : nullptr;
    }
    // The cup's chocolate: the clipped copy inside "cup_hotchocolate".
    eng::Node* cupChocolate() const { return play.node("bowl")->findChildByNameRecursive("inner"); }
    // Records the pour's start and end as they happen.
    void watchPour() {
        DragFall* fall = pourer();
        ASSERT_TRUE(fall);
        fall->addListners(FallThingstartFall,
                          [this](ZoComponent*, OperateListner*) { started = MakePlay::now(); });
        fall->addListners(FallThingfallEnd,
                          [this](ZoComponent*, OperateListner*) { ended = MakePlay::now(); });
    }
    // A lean of the device that stays short of the pot's end angle, then one past it.
    void tiltToPour() {
        driver.accelerate(-0.1, 0, -1.0);
        driver.step();
        EXPECT_LT(play.node("pot")->getRotation(), 0) << "the pot follows the lean";
        EXPECT_LT(started, 0) << "not yet";
        driver.accelerate(-0.7, 0, -0.9);
    }
    int playsOf(const std::string& sound) {
        int n = 0;
        for (const auto& c : audio().callsOf(Op::PlayEffect))
            n += c.path.find(sound) != std::string::npos;
        return n;
    }
    bool stepStillOn() { return top<HotchocolatePourInCup>() == step; }

    HotchocolatePourInCup* step = nullptr;
    MakePlay play{driver};
    double started = -1, ended = -1;
};

TEST_F(PourInCupTest, TheCupLooksEmptyAndThePotLandsInItsPouringPoseWithoutADrag) {
    eng::Node* chocolate = cupChocolate();
    ASSERT_TRUE(chocolate);
    EXPECT_FLOAT_EQ(chocolate->getPositionY(), -chocolate->getContentSize().height / 4)
        << "lowered to -0.5 times its centred place";
    const eng::Vec2 place = play.node("pot")->getPosition();
    driver.advance(kLanded);
    eng::Node* pot = play.node("pot");
    ASSERT_TRUE(pourer());
    EXPECT_FALSE(pourer()->getMoveComponent()->isEnabled()) << "it took its pose as if dragged into limit";
    EXPECT_EQ(pot->getPosition(), place);
    EXPECT_FLOAT_EQ(pot->getRotation(), 0) << "it waits for the tilt";
    ASSERT_TRUE(tilt());
    EXPECT_TRUE(tilt()->isEnabled());
    EXPECT_FLOAT_EQ(tilt()->getEndRote(), -40);
    EXPECT_TRUE(step->isBowlRaised()) << "the cup took its pouring pose";
    EXPECT_TRUE(play.node("gravityPrompt")->getActionByTag(BaseMakeLayer::kGravityHintTag));
    EXPECT_FALSE(play.node("fallSprite")->isVisible());
}

// Tilting past the end angle and tapping the pot pour alike.
class PourWaysTest : public PourInCupTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PourWaysTest, ThePourFillsTheCupInFourSecondsAndThePotLeaves) {
    const bool byTap = GetParam();
    driver.advance(kLanded);
    watchPour();
    eng::Node* pot = play.node("pot");
    const float potY = pot->getPositionY();
    if (byTap)
        driver.tap(pot);
    else
        tiltToPour();
    driver.advance(0.65); // the pot turns to its end angle, then pours
    ASSERT_GT(started, 0);
    EXPECT_FLOAT_EQ(pot->getRotation(), -40);
    EXPECT_FALSE(MakePlay::inputOn());
    EXPECT_FALSE(play.node("gravityPrompt")->isVisible());

    auto* stream = dynamic_cast<eng::Sprite*>(play.node("fallSprite"));
    ASSERT_TRUE(stream);
    EXPECT_TRUE(stream->isVisible());
    EXPECT_LT(stream->getScaleX(), 1.0f) << "the stream widens";
    driver.advance(0.9);
    EXPECT_FLOAT_EQ(stream->getScaleX(), 1.0f);
    std::vector<std::string> pictures;
    for (int tick = 0; tick < 30; ++tick) {
        driver.step();
        const std::string path = stream->getTexture()->getPath();
        if (pictures.empty() || pictures.back() != path) pictures.push_back(path);
    }
    EXPECT_GE(pictures.size(), 2u) << "its two pictures swap";

    while (ended < 0 && MakePlay::now() - started < 5)
        driver.step();
    EXPECT_NEAR(ended - started, HotchocolatePourInCup::kPourSeconds, 0.02);
    EXPECT_NEAR(pot->getPositionY() - potY, HotchocolatePourInCup::kPotRise, 0.01) << "it rose as it emptied";
    eng::Node* chocolate = cupChocolate();
    EXPECT_EQ(chocolate->getPosition(),
              eng::Vec2(chocolate->getContentSize().width / 2, chocolate->getContentSize().height / 2))
        << "the cup is full";
    EXPECT_FALSE(stream->isVisible());
    EXPECT_EQ(step->getPouredCount(), 1);
    EXPECT_EQ(playsOf("sound/hotchocolate/plop.mp3"), 1) << "the cup's sound as the pour lands";

    driver.advance(0.25);
    EXPECT_FALSE(pot->findChildByNameRecursive("inner")->isVisible()) << "the pot is empty";
    EXPECT_FALSE(MakePlay::inputOn());
    driver.advance(0.1);
    EXPECT_TRUE(MakePlay::inputOn()) << "0.3 s after the pour";
    driver.advance(0.9);
    EXPECT_FALSE(driver.find("pot")) << "sent away";
}

INSTANTIATE_TEST_SUITE_P(ByTiltOrTap, PourWaysTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Tap" : "Tilt"; });

TEST_F(PourInCupTest, DuringThePourNothingCanBeTapped) {
    driver.advance(kLanded);
    driver.tap(play.node("pot"));
    driver.advance(1.5);
    ASSERT_FALSE(MakePlay::inputOn());
    driver.tap(play.node("btn_home"));
    driver.backKey();
    driver.advance(0.5);
    EXPECT_FALSE(driver.find("btn_yes")) << "no start-over dialog while the chocolate pours";
}

// 1.2 s after the pour the cream step replaces this one at once, without a transition.
TEST_F(PourInCupTest, TheCreamStepFollowsWithoutATransition) {
    driver.advance(kLanded);
    watchPour();
    driver.tap(play.node("pot"));
    while (ended < 0 && MakePlay::now() < 10)
        driver.step();
    driver.advance(1.15);
    EXPECT_TRUE(stepStillOn());
    driver.advance(0.1);
    EXPECT_FALSE(dynamic_cast<eng::TransitionScene*>(driver.runningScene()));
    EXPECT_TRUE(top<HotchocolatePutCream>());
}

// A pot whose resting place leaves its check point outside "limit" is a pourer like any other:
// the player drags it there, and then it waits for the tilt.
TEST_F(PourInCupTest, APotLandingOutsideTheLimitWaitsToBeDragged) {
    driver.advance(1.0);
    eng::Node* limit = play.node("limit");
    limit->setPosition(limit->getPosition() + eng::Vec2{0, -400});
    driver.advance(kLanded - 1.0);
    ASSERT_TRUE(pourer());
    EXPECT_TRUE(pourer()->getMoveComponent()->isEnabled());
    EXPECT_FALSE(tilt());
    EXPECT_FALSE(step->isBowlRaised());
    play.dragToLimit("pot");
    EXPECT_FALSE(pourer()->getMoveComponent()->isEnabled());
    ASSERT_TRUE(tilt());
    EXPECT_TRUE(tilt()->isEnabled());
    EXPECT_TRUE(step->isBowlRaised());
}

} // namespace
