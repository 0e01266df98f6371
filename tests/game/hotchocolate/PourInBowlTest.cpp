// Sharing the mixture into the small bowls, played through the headless driver on the built
// resources: which strokes scoop, the mixture sinking, a drop on a filled bowl, the hand prompts,
// and the finale after the third bowl.
#include "game/support/GameFixture.h"

#include "common/components/TouchMoveComponent.h"
#include "common/frame/particleLayer.h"
#include "common/spoon/SpoonScoop.h"
#include "hotchocolate/HotchocolateChooseRainbowFlavors.h"
#include "hotchocolate/HotchocolatePourInBowl.h"

namespace {

using eng::Vec2;
using Op = eng::RecordingAudioBackend::Op;

class PourInBowlTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        start("HotchocolatePourInBowl");
        step = top<HotchocolatePourInBowl>();
        ASSERT_TRUE(step);
        driver.advance(2.2); // the bowls (0.8 s of delays) and the spoon (1.25 s) have arrived
        spoon = driver.find("spoon");
        ASSERT_TRUE(spoon);
    }
    TouchMoveComponent* drag() const {
        return dynamic_cast<TouchMoveComponent*>(spoon->getComponent("TouchMoveComponent"));
    }
    eng::Node* inner() const { return driver.find("spoonInner"); }
    // Where the spoon's scoop end is on screen.
    Vec2 scoopEnd() const {
        const eng::Size s = spoon->getContentSize();
        return spoon->convertToWorldSpace(
            {s.width * SpoonScoop::kCheckPoint.x, s.height * SpoonScoop::kCheckPoint.y});
    }
    // A short stroke of the finger from the spoon's middle.
    void stroke(Vec2 d) {
        const Vec2 at = eng::HeadlessDriver::centreOf(spoon);
        driver.drag(at, at + d, 0.1);
    }
    void scoop() {
        stroke({-20, -20});
        driver.advance(1.1);
    }
    // Carries the full spoon so that its scoop end comes over `target`, and lets go.
    void carryTo(Vec2 target) {
        const Vec2 at = eng::HeadlessDriver::centreOf(spoon);
        driver.drag(at, at + (target - scoopEnd()), 0.5);
    }
    void carryTo(const char* bowl) { carryTo(eng::HeadlessDriver::centreOf(driver.find(bowl))); }
    int plays(const std::string& file) {
        int n = 0;
        for (const auto& call : audio().callsOf(Op::PlayEffect))
            n += call.path.size() >= file.size() &&
                 call.path.compare(call.path.size() - file.size(), file.size(), file) == 0;
        return n;
    }

    HotchocolatePourInBowl* step = nullptr;
    eng::Node* spoon = nullptr;
};

TEST_F(PourInBowlTest, OnlyAStrokeDownAndToTheLeftInsideTheBigBowlScoops) {
    eng::Node* mixture = driver.find("inBigBowl");
    const float level = mixture->getPositionY();
    const Vec2 rest = spoon->getPosition();
    const struct {
        const char* what;
        Vec2 d;
    } strokes[] = {{"right", {30, 0}},
                   {"up", {0, 30}},
                   {"straight down", {0, -30}},
                   {"straight left", {-30, 0}},
                   {"down and right", {30, -30}},
                   {"up and left", {-30, 30}}};
    for (const auto& s : strokes) {
        SCOPED_TRACE(s.what);
        stroke(s.d);
        driver.advance(1.1);
        EXPECT_TRUE(drag()->isEnabled());
        EXPECT_FALSE(inner()->isVisible());
        spoon->setPosition(rest);
    }
    spoon->setPosition(rest + Vec2{0, -300}); // the scoop end below the big bowl
    ASSERT_FALSE(eng::Rect(driver.find("bigbowl")->convertToWorldSpace({0, 0}),
                           driver.find("bigbowl")->getContentSize())
                     .containsPoint(scoopEnd()));
    stroke({-20, -20});
    driver.advance(1.1);
    EXPECT_FALSE(inner()->isVisible()) << "outside the big bowl";
    EXPECT_FLOAT_EQ(mixture->getPositionY(), level);

    spoon->setPosition(rest);
    scoop();
    EXPECT_TRUE(inner()->isVisible());
    EXPECT_FLOAT_EQ(inner()->getScale(), 1);
    EXPECT_EQ(inner()->getOpacity(), 255);
    EXPECT_FLOAT_EQ(mixture->getPositionY(), level - 25);
    EXPECT_EQ(plays("sound/scrape_ice.mp3"), 1) << "the spoon's own sound, once per scoop";
    ASSERT_TRUE(drag());
    EXPECT_EQ(drag()->getMoveType(), MOVE_TO_TARGET) << "now carrying";
}

// A child's one long stroke: pressed on the spoon's bowl, down and to the left to scoop, the finger
// going on while the spoon digs (its moves meanwhile leave the spoon to its dig), the spoon then
// back under the finger where it was held and on with it to a small bowl, where lifting the finger
// drops the spoonful.
TEST_F(PourInBowlTest, OneStrokeScoopsAndCarriesOn) {
    Vec2 finger = scoopEnd();
    driver.touchDown(0, finger);
    driver.step();
    auto moveBy = [&](Vec2 d, int ticks) {
        for (int k = 0; k < ticks; ++k) {
            finger += d * (1.0f / static_cast<float>(ticks));
            driver.touchMove(0, finger);
            driver.step();
        }
    };
    moveBy({-20, -20}, 6);
    ASSERT_EQ(step->getCurrentBowl(), 0) << "scooped";
    const Vec2 digging = spoon->getPosition();
    moveBy({-40, -60}, 30); // the hand goes on towards the small bowls while the spoon digs
    EXPECT_NE(spoon->getPosition(), digging) << "the dig moves the spoon, not the finger";
    EXPECT_FALSE(scoopEnd().fuzzyEquals(finger, 20)) << "the finger went on without the spoon";
    driver.advance(0.6);
    const Vec2 target = eng::HeadlessDriver::centreOf(driver.find("smallbowl0"));
    moveBy(target - finger, 40);
    EXPECT_TRUE(scoopEnd().fuzzyEquals(target, 1))
        << "the spoon came back under the finger, which took it by its bowl";
    driver.touchUp(0, finger);
    driver.advance(2.5);
    EXPECT_EQ(step->getFilledBowls(), 1);
}

TEST_F(PourInBowlTest, AFilledBowlCountsAsOutsideAndThreeScoopsSinkTheMixtureBy75) {
    eng::Node* mixture = driver.find("inBigBowl");
    const float level = mixture->getPositionY();
    eng::Node* portion0 = driver.find("smallbowl0")->getChildByName("insmallBowl");
    EXPECT_FALSE(portion0->isVisible());

    scoop();
    const Vec2 full = spoon->getPosition();
    carryTo(Vec2{600, 450}); // onto the cloth, clear of every bowl
    driver.advance(0.4);
    EXPECT_EQ(spoon->getPosition(), full) << "sprung back";
    EXPECT_EQ(step->getFilledBowls(), 0);

    carryTo("smallbowl0");
    driver.advance(2.5); // 0.5 s to the pose, 0.9 s pour, 0.5 s back to the big bowl
    EXPECT_EQ(step->getFilledBowls(), 1);
    EXPECT_TRUE(portion0->isVisible());
    EXPECT_EQ(portion0->getOpacity(), 255);
    EXPECT_FLOAT_EQ(portion0->getScale(), 1);
    EXPECT_EQ(step->getSmallBowlTarget(0)->getPolygonPoits(), std::vector<Vec2>(4, Vec2{}));

    scoop();
    carryTo("smallbowl0");
    driver.advance(0.4);
    EXPECT_EQ(step->getFilledBowls(), 1) << "a filled bowl takes nothing more";
    EXPECT_TRUE(inner()->isVisible());
    EXPECT_EQ(inner()->getOpacity(), 255);

    carryTo("smallbowl2");
    driver.advance(2.5);
    EXPECT_EQ(step->getFilledBowls(), 2);
    scoop();
    EXPECT_FLOAT_EQ(mixture->getPositionY(), level - 75);
}

TEST_F(PourInBowlTest, ThePromptPointsToTheFirstBowlOnlyWhileNoneIsFilled) {
    eng::Node* hand = driver.find("finger");
    EXPECT_GT(hand->getNumberOfRunningActions(), 0u) << "the hint at the spoon";
    scoop();
    driver.advance(1.1); // one pass of the arc takes 1.3 s from the end of the scoop
    EXPECT_LT(hand->getPosition().distance(driver.find("smallbowl0")->convertToWorldSpaceAR({0, 0})), 15)
        << "the hint towards small bowl 0";
    carryTo("smallbowl1");
    driver.advance(2.5);
    EXPECT_EQ(step->getFilledBowls(), 1);
    EXPECT_GT(hand->getNumberOfRunningActions(), 0u) << "the hint at the spoon, each time scooping starts";
    scoop();
    EXPECT_FALSE(hand->isVisible());
    EXPECT_EQ(hand->getNumberOfRunningActions(), 0u) << "no hint towards a bowl once one is filled";
}

TEST_F(PourInBowlTest, TheThirdBowlGoesStraightToTheFinale) {
    for (const char* bowl : {"smallbowl2", "smallbowl0"}) {
        scoop();
        carryTo(bowl);
        driver.advance(2.5);
    }
    EXPECT_EQ(plays("sound/general/draw_success.mp3"), 2);
    scoop();
    carryTo("smallbowl1");
    driver.advance(1.5); // 0.5 s to the pose and the 0.9 s pour
    EXPECT_EQ(step->getFilledBowls(), 3);
    EXPECT_EQ(plays("sound/general/draw_success.mp3"), 2) << "no sparkle of its own for the third";
    driver.advance(1.0);
    EXPECT_EQ(driver.find("spoon"), nullptr) << "left to the right and removed";
    EXPECT_EQ(driver.find("bigbowl"), nullptr) << "left to the left and removed";
    driver.advance(0.5); // bowl 0 starts last, 0.7 s after bowl 2, and lands 0.7 s later
    const eng::Size size = step->getContentSize();
    const Vec2 landing[] = {{0.25f * size.width, 0.35f * size.height},
                            {0.75f * size.width, 0.35f * size.height},
                            {0.5f * size.width, 0.65f * size.height}};
    for (int i = 0; i < 3; ++i) {
        eng::Node* bowl = driver.find("smallbowl" + std::to_string(i));
        EXPECT_LT(bowl->convertToWorldSpaceAR({0, 0}).distance(landing[i]), 0.01f) << i;
        EXPECT_FLOAT_EQ(bowl->getScale(), 1) << i;
    }
    bool celebrating = false;
    for (eng::Node* child : step->getChildren())
        celebrating = celebrating || dynamic_cast<particleLayer*>(child);
    EXPECT_TRUE(celebrating);
    driver.advance(1.8 + 1.9); // then the page turns to the colour step
    EXPECT_TRUE(top<HotchocolateChooseRainbowFlavors>());
}

} // namespace
