// Touches on a node that does not move.
#include "ComponentFixture.h"

#include "common/components/TouchNodeComponent.h"

namespace {

// The owner covers x 150..250 and y 250..350, which decides whether the touches below count as
// inside. As in the drag tests, data holds the payload of the latest event only.
class TouchNodeComponentTest : public ComponentFixture {
protected:
    void SetUp() override {
        ComponentFixture::SetUp();
        touch = TouchNodeComponent::create();
        owner->addComponent(touch);
        for (const std::string& name : {ComponentTouchBegan, ComponentTouchMove, ComponentTouchMoveStand,
                                        ComponentTouchEnd, ComponentTouchCancle})
            touch->addListners(name, [this, name](ZoComponent*, OperateListner* l) {
                log.names.push_back(name);
                data = l->getData();
            });
    }
    TouchNodeComponent* touch = nullptr;
    EventLog log;
    DynAny data;
};

// Move and end events carry the finger's current location, not an offset: the release at (230,
// 320) reports that very point.
TEST_F(TouchNodeComponentTest, ReleasedInsideEndsWithTheLocation) {
    driver.touchDown(0, {210, 310});
    driver.touchMove(0, {230, 310});
    EXPECT_EQ(data.value<eng::Vec2>(), (eng::Vec2{230, 310}));
    driver.touchUp(0, {230, 320});
    EXPECT_EQ(log.names,
              (std::vector<std::string>{ComponentTouchBegan, ComponentTouchMove, ComponentTouchEnd}));
    EXPECT_EQ(data.value<eng::Vec2>(), (eng::Vec2{230, 320}));
    EXPECT_EQ(owner->getPosition(), (eng::Vec2{200, 300})); // never moved
}

// The finger may leave the node during a touch; what counts is where it lifts. Outside, the cancel
// event takes the place of the end event.
TEST_F(TouchNodeComponentTest, ReleasedOutsideCancelsAndNeverEnds) {
    driver.touchDown(0, {210, 310});
    driver.touchMove(0, {400, 600});
    driver.touchUp(0, {400, 600});
    EXPECT_FALSE(log.has(ComponentTouchEnd));
    EXPECT_EQ(log.count(ComponentTouchCancle), 1);
}

// Moving to a fixed priority, 0 included, keeps the input: the touch under way and later ones.
TEST_F(TouchNodeComponentTest, AFixedPriorityKeepsTheInput) {
    for (int priority : {0, -3, 7}) {
        log.names.clear();
        driver.touchDown(0, {210, 310});
        touch->setTouchPorit(priority);
        driver.touchUp(0, {212, 310});
        driver.touchDown(0, {210, 310});
        driver.touchUp(0, {212, 310});
        EXPECT_TRUE(touch->isFixedPriority());
        ASSERT_TRUE(touch->getListener()->isRegistered()) << priority;
        EXPECT_EQ(touch->getListener()->getFixedPriority(), priority);
        EXPECT_EQ(log.names, (std::vector<std::string>{ComponentTouchBegan, ComponentTouchEnd,
                                                       ComponentTouchBegan, ComponentTouchEnd}))
            << priority;
    }
}

// The start of a touch decides who owns it, so lifting the finger over the node later reports
// nothing.
TEST_F(TouchNodeComponentTest, ATouchOutsideIsNotClaimed) {
    driver.touchDown(0, {400, 600});
    driver.touchUp(0, {210, 310});
    EXPECT_TRUE(log.names.empty());
}

TEST_F(TouchNodeComponentTest, AStillFingerStandsAfterWhatRemainsOfTheDelay) {
    driver.touchDown(0, {210, 310});
    driver.touchMove(0, {212, 311});
    driver.advance(0.3);
    EXPECT_FALSE(log.has(ComponentTouchMoveStand));
    driver.advance(0.2);
    EXPECT_EQ(log.count(ComponentTouchMoveStand), 1);
    // A long move starts the wait again from where the finger is.
    driver.touchMove(0, {213, 311});
    driver.advance(0.2);
    driver.touchMove(0, {240, 311});
    driver.advance(0.3);
    EXPECT_EQ(log.count(ComponentTouchMoveStand), 1);
    driver.advance(0.15);
    EXPECT_EQ(log.count(ComponentTouchMoveStand), 2);
}

// A second node lies exactly under the owner, one order lower, so the owner is offered the touch
// first. By default it keeps the touch to itself; with the flag off, the same tap reaches the
// lower node too.
TEST_F(TouchNodeComponentTest, SwallowingFollowsTheFlag) {
    TouchNodeComponent* below = TouchNodeComponent::create();
    eng::Node* under = eng::Node::create();
    under->setContentSize({100, 100});
    under->setAnchorPoint({0.5f, 0.5f});
    under->setPosition({200, 300});
    scene->addChild(under, -1);
    under->addComponent(below);
    int belowBegan = 0;
    below->addListners(ComponentTouchBegan, [&](ZoComponent*, OperateListner*) { ++belowBegan; });
    driver.tap(eng::Vec2{210, 310});
    EXPECT_EQ(belowBegan, 0);
    touch->setSwallowTouches(false);
    driver.tap(eng::Vec2{210, 310});
    EXPECT_EQ(belowBegan, 1);
}

} // namespace
