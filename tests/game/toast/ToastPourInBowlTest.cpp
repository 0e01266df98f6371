// Spooning the toast spread: only a down-left stroke inside the big bowl scoops; a full spoon
// released beside the small bowl springs back; each spoonful lowers the mixture by 25; the first
// four send the small bowl round, the fifth ends the step through the overlay.
#include "game/toast/SpoonFixture.h"

#include "common/frame/AdLoadingLayerBase.h"
#include "common/frame/particleLayer.h"
#include "common/motion/NodeHelper.h"
#include "toast/ToastChooseFlavors.h"
#include "toast/ToastPourInBowl.h"

#include "engine/render/ClippingNode.h"

namespace {

// The tests share one bowl-to-bowl routine built on the spoon helpers of SpoonFixture, and all
// begin with an empty spoon.
class ToastPourInBowlTest : public SpoonFixture {
protected:
    void SetUp() override {
        SpoonFixture::SetUp();
        start("ToastPourInBowl");
        ASSERT_TRUE(step = top<ToastPourInBowl>());
        driver.advance(1.8); // the small bowl and the spoon have arrived
    }
    eng::Vec2 bigBowlCentre() const { return driver.centreOf(driver.find("bigbowl")); }
    // A scoop, then the carry to the small bowl, then the whole emptying.
    void spoonful() {
        // World y grows upwards, so (-30, -30) is down and left, the stroke that scoops. The wait
        // after it lets the spoon fill before it is carried.
        strokeFrom(bigBowlCentre(), {-30, -30});
        driver.advance(1.05);
        carryTip(driver.centreOf(driver.find("smallbowl")));
        driver.advance(1.45);
    }
    ToastPourInBowl* step = nullptr;
};

TEST_F(ToastPourInBowlTest, OnlyADownLeftStrokeInsideTheBigBowlScoops) {
    // All rows run on one step without a restart. The row that scoops stands last, because it
    // leaves the spoon full and would spoil any miss after it.
    const struct {
        const char* label;
        bool inside;
        eng::Vec2 stroke;
        bool scoops;
    } cases[] = {
        {"right", true, {30, 0}, false},
        {"up", true, {0, 30}, false},
        {"straight down", true, {0, -30}, false},
        {"straight left", true, {-30, 0}, false},
        {"down right", true, {25, -25}, false},
        {"down left outside", false, {-25, -25}, false},
        {"down left inside", true, {-25, -25}, true},
    };
    const eng::Rect bowl = NodeHelper::getNodeRectInWorld(driver.find("bigbowl"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The outside start lies 60 to the right of the bowl's edge. Its stroke equals that of the
        // last row, so only the place differs.
        const eng::Vec2 from =
            c.inside ? bigBowlCentre() : eng::Vec2{bowl.origin.x + bowl.size.width + 60, bowl.origin.y + 40};
        strokeFrom(from, c.stroke);
        driver.advance(1.1);
        EXPECT_EQ(driver.find("spoonInner")->isVisible(), c.scoops);
    }
}

TEST_F(ToastPourInBowlTest, AFullSpoonReleasedBesideTheSmallBowlSpringsBack) {
    strokeFrom(bigBowlCentre(), {-30, -30});
    driver.advance(1.05);
    // Taken after the scoop, since this is where the spoon must return, not where it first
    // arrived.
    const eng::Vec2 full = spoon()->getPosition();
    driver.drag(driver.centreOf(spoon()), {40, 880}, 0.4);
    driver.advance(0.5);
    EXPECT_EQ(spoon()->getPosition(), full);
    EXPECT_EQ(step->getSpoonfuls(), 0);
    EXPECT_FALSE(driver.find("insmallBowl")->isVisible());
}

TEST_F(ToastPourInBowlTest, FiveSpoonfulsLowerTheMixtureBy125AndEndThroughTheOverlay) {
    eng::Node* mixture = driver.find("inBigBowl");
    ASSERT_TRUE(mixture->getParent() && dynamic_cast<eng::ClippingNode*>(mixture->getParent()))
        << "the mixture sinks inside its own outline";
    // Hides the fixture's top template inside this test, which is why the call at the end is
    // written with this->.
    const float top = mixture->getPositionY();
    eng::Node* small = driver.find("smallbowl");
    const eng::Vec2 smallHome = small->getPosition();
    // After each spoonful the bowl is past the right edge at 1.85 s and home again at 3.15 s, so
    // the next round finds it in place.
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        spoonful();
        EXPECT_EQ(step->getSpoonfuls(), k);
        // Measured from the starting height: 25 lower after the first round, 100 lower after the
        // fourth.
        EXPECT_FLOAT_EQ(mixture->getPositionY(), top - 25 * k);
        driver.advance(1.0);
        EXPECT_FLOAT_EQ(small->getScale(), 1.0f) << "its pulse ends at 1";
        driver.advance(0.85);
        EXPECT_GT(small->getPositionX(), 640) << "out to the right";
        EXPECT_FALSE(driver.find("insmallBowl")->isVisible()) << "emptied while out";
        driver.advance(1.3);
        EXPECT_EQ(small->getPosition(), smallHome);
    }
    spoonful();
    EXPECT_EQ(step->getSpoonfuls(), 5);
    EXPECT_FLOAT_EQ(mixture->getPositionY(), top - 125);
    EXPECT_TRUE(driver.find("insmallBowl")->isVisible()) << "the last portion stays";
    driver.advance(1.0);
    EXPECT_EQ(small->getPosition(), smallHome) << "no trip after the fifth";
    EXPECT_EQ(driver.find("spoon"), nullptr) << "the spoon left";
    // 1.85 s after the fifth spoonful, the moment at which the earlier rounds had the bowl off
    // screen.
    driver.advance(0.85);
    EXPECT_TRUE(AdLoadingLayerBase::s_currentInstance) << "the overlay opens for the colouring";
    EXPECT_FALSE(driver.find("inBigBowlParent")->isVisible());
    // Steps until the overlay has closed, but at most 480 ticks, so an overlay that never closes
    // fails the last check instead of hanging the test.
    for (int tick = 0; tick < 60 * 8 && AdLoadingLayerBase::s_currentInstance; ++tick)
        driver.step();
    driver.step();
    EXPECT_TRUE(this->top<ToastChooseFlavors>()) << "the overlay done, the page turns to colouring";
}

} // namespace
