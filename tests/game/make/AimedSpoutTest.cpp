// A container is taken by the hand that brings its spout over what it fills: held by its body
// (between its spout and its bottom, as a child holds it), a drag that stops with the spout just
// inside the pouring area makes the pourer take it; the same drag stopped just short does not.
#include "game/support/GameFixture.h"

#include "common/components/DragFall.h"
#include "common/components/MoveHideShade.h"
#include "common/motion/NodeHelper.h"

namespace {

using eng::Vec2;

struct Case {
    const char* screen;
    const char* container;
    double landed;     // seconds until every container has landed
    bool knob = false; // the stove's knob must be turned first
};

class AimedSpoutTest : public GameFixture, public ::testing::WithParamInterface<Case> {
protected:
    // The pourer of `container` once it has been carried so that its spout is `inside` points
    // inside the bottom edge of "limit" (a negative `inside` stops short of it).
    DragFall* carry(const Case& c, float inside) {
        start(c.screen);
        if (c.knob) {
            driver.advance(1.8);
            driver.tap(driver.find("btn"));
        }
        driver.advance(c.landed);
        eng::Node* container = driver.find(c.container);
        eng::Node* limit = driver.find("limit");
        EXPECT_TRUE(container && limit);
        if (!container || !limit) return nullptr;
        auto* fall = dynamic_cast<DragFall*>(container->getComponent("DragFall"));
        EXPECT_TRUE(fall);
        eng::Node* spout = container->getChildByName("spout");
        EXPECT_TRUE(spout) << "the container names its spout";
        if (!fall || !spout) return nullptr;
        const Vec2 at = spout->getPosition();
        const Vec2 tip = container->convertToWorldSpace(at);
        const Vec2 hold = container->convertToWorldSpace({at.x, at.y / 2}); // on its body
        const eng::Rect area = NodeHelper::getNodeRectInWorld(limit);
        const Vec2 goal{area.getMidX(), area.getMinY() + inside};
        driver.drag(hold, hold + (goal - tip), 0.6, false);
        return fall;
    }
};

TEST_P(AimedSpoutTest, TheSpoutBroughtOverTheAreaCounts) {
    DragFall* fall = carry(GetParam(), 4);
    ASSERT_TRUE(fall);
    EXPECT_FALSE(fall->getMoveComponent()->isEnabled()) << "the pourer took it";
    driver.touchUp(0, {0, 0});
}

TEST_P(AimedSpoutTest, TheSpoutShortOfTheAreaDoesNot) {
    DragFall* fall = carry(GetParam(), -4);
    ASSERT_TRUE(fall);
    EXPECT_TRUE(fall->getMoveComponent()->isEnabled()) << "still carried";
    driver.touchUp(0, {0, 0});
}

INSTANTIATE_TEST_SUITE_P(BothFoods, AimedSpoutTest,
                         ::testing::Values(Case{"HotchocolateAddIngredients", "milk", 2.6, true},
                                           Case{"HotchocolateAddIngredients", "whitechocolatechips", 2.6,
                                                true},
                                           Case{"HotchocolateAddIngredients", "vanilla", 2.6, true},
                                           Case{"HotchocolateAddIngredients", "sprinkle", 2.6, true},
                                           Case{"HotchocolateMakeCream", "sugar", 2.6},
                                           Case{"HotchocolateMakeCream", "creamcheese", 2.6},
                                           Case{"ToastAddIngredients", "creamcheese", 2.6},
                                           Case{"ToastAddIngredients", "marshmallowfluff", 2.6},
                                           Case{"ToastChooseFlavors", "blue", 3.2}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.screen) + "_" + info.param.container;
                         });

} // namespace
