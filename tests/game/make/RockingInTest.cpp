// The containers that rock in (the cream step and the toast spread): not while still off screen (a
// hidden node hears touches too), but as soon as one is on its way in the finger takes it from its
// place; the hand waits for the last container to have landed.
#include "game/make/MakePlay.h"
#include "game/support/GameFixture.h"

#include "common/make/BaseMakeLayer.h"

namespace {

struct Step {
    const char* name;
    const char* first;  // sets off 0.95 s after entry
    const char* second; // sets off 1.3 s after entry, settled 1.16 s later
};

const Step kSteps[] = {
    {"HotchocolateMakeCream", "sugar", "creamcheese"},
    {"ToastAddIngredients", "creamcheese", "marshmallowfluff"},
};

class RockingInTest : public GameFixture, public ::testing::WithParamInterface<Step> {};

TEST_P(RockingInTest, AContainerCanBeTakenWhileArrivingAndTheHandWaitsForTheLast) {
    const Step& s = GetParam();
    start(s.name);
    auto* step = top<BaseMakeLayer>();
    ASSERT_TRUE(step);
    MakePlay play(driver);
    auto until = [&](double t) { driver.advance(t - MakePlay::now()); };
    until(0.5);
    EXPECT_FALSE(play.node(s.first)->isVisible());
    play.dragToLimit(s.first);
    EXPECT_FALSE(step->isBowlRaised()) << "it had not set off yet";
    until(1.45);
    play.dragToLimit(s.first);
    EXPECT_FALSE(dynamic_cast<DragFall*>(play.node(s.first)->getComponent("DragFall"))
                     ->getMoveComponent()
                     ->isEnabled())
        << "it reached the bowl and takes its pouring pose";
    EXPECT_TRUE(step->isBowlRaised());
    until(2.43);
    EXPECT_FALSE(play.node("finger")->isVisible());
    until(2.5);
    EXPECT_TRUE(play.node("finger")->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Steps, RockingInTest, ::testing::ValuesIn(kSteps),
                         [](const ::testing::TestParamInfo<Step>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
