// Tilting: sample thresholds, rotation between the start and end angles, and
// the tap shortcut.
#include "ComponentFixture.h"

#include "common/components/TouchAccleRoteComponent.h"

#include "engine/platform/Device.h"

namespace {

// Sends made-up accelerometer samples through the headless driver to tilt components on the
// fixture's owner node, then compares the node's rotation and the order of the events. The wanted
// angle is the start angle plus 90 times the sample's x, held between start and end. Samples count
// only while the device's accelerometer is on, so it is switched on after the scene runs and off
// before the director goes.
class AccleRoteTest : public ComponentFixture {
protected:
    // The steps that tilt switch the accelerometer on when they start.
    void SetUp() override {
        ComponentFixture::SetUp();
        eng::Device::setAccelerometerEnabled(true);
    }
    void TearDown() override {
        eng::Device::setAccelerometerEnabled(false);
        ComponentFixture::TearDown();
    }
    // The component goes onto the owner first, then gets one listener per event. Each listener
    // copies its name, because the loop's reference ends with the iteration.
    template <class T> T* attach(T* c) {
        owner->addComponent(c);
        for (const std::string& name : {ACCLE_ROTE_END, ACCLE_ROTE_BACK, ACCLE_ROTE_NULL})
            c->addListners(name, [this, name](ZoComponent*, OperateListner*) { log.names.push_back(name); });
        return c;
    }
    EventLog log;
};

TEST_F(AccleRoteTest, SamplesUnderTheThresholdsAreIgnored) {
    AccleComponent* c = AccleComponent::create();
    owner->addComponent(c);
    driver.accelerate(0.1, 0, -1);
    EXPECT_EQ(c->getLastSample(), (eng::Vec3{0.1f, 0, -1}));
    driver.accelerate(0.12, 0, -0.9); // x changes by less than 0.025
    driver.accelerate(0.5, 0, -1);    // z unchanged
    EXPECT_EQ(c->getLastSample(), (eng::Vec3{0.1f, 0, -1}));
    // Accepted because it is measured against the last accepted sample (0.1, 0, -1): x differs by
    // 0.4 and z by 0.05. The refused sample before it already had x = 0.5.
    driver.accelerate(0.5, 0.3, -0.95);
    EXPECT_EQ(c->getLastSample(), (eng::Vec3{0.5f, 0.3f, -0.95f}));
}

TEST_F(AccleRoteTest, TiltsTowardsTheEndAndHoldsThereUnderTheBackThreshold) {
    owner->setRotation(10);
    AccleRoteComponent* c = attach(AccleRoteComponent::create());
    EXPECT_FLOAT_EQ(c->getMagnification(), 90);
    // start 10, end -55: the way runs downwards (direction 0)
    driver.accelerate(-0.2, 0, -1.0); // 10 - 18 = -8
    EXPECT_EQ(c->getDirection(), 0);
    EXPECT_FLOAT_EQ(owner->getRotation(), -8);
    EXPECT_EQ(log.names, (std::vector<std::string>{ACCLE_ROTE_NULL}));
    // z changes from sample to sample throughout this case, since a sample with the same z as the
    // last accepted one is dropped.
    driver.accelerate(0.3, 0, -0.9); // 37: before the start
    EXPECT_FLOAT_EQ(owner->getRotation(), 10);
    // Being held at the start angle fires nothing, unlike being held at the end.
    EXPECT_EQ(log.names.size(), 1u);
    driver.accelerate(-0.8, 0, -1.0); // -62: beyond the end
    EXPECT_FLOAT_EQ(owner->getRotation(), -55);
    driver.accelerate(-0.9, 0, -0.9); // beyond again
    // The end event marks the arrival only; a further sample beyond the end gives the null event.
    EXPECT_EQ(log.names, (std::vector<std::string>{ACCLE_ROTE_NULL, ACCLE_ROTE_END, ACCLE_ROTE_NULL}));
    log.names.clear();
    driver.accelerate(-0.69, 0, -1.0); // -52.1: less than 5 back, holds at the end
    EXPECT_FLOAT_EQ(owner->getRotation(), -55);
    EXPECT_TRUE(log.names.empty());
    driver.accelerate(-0.6, 0, -0.9); // -44: back by 11
    EXPECT_FLOAT_EQ(owner->getRotation(), -44);
    EXPECT_EQ(log.names, (std::vector<std::string>{ACCLE_ROTE_BACK}));
    driver.accelerate(-0.5, 0, -1.0); // -35: further back
    EXPECT_EQ(log.names, (std::vector<std::string>{ACCLE_ROTE_BACK, ACCLE_ROTE_NULL}));
}

TEST_F(AccleRoteTest, AnUpwardWayAndADisabledComponent) {
    AccleRoteComponent* c = attach(AccleRoteComponent::create());
    c->setEndRote(30);
    // While enabled, x = 0.5 would ask for 45 and be held at 30, so a rotation of 0 shows that the
    // sample had no effect.
    c->setEnabled(false);
    driver.accelerate(0.5, 0, -1.0);
    EXPECT_FLOAT_EQ(owner->getRotation(), 0);
    c->setEnabled(true);
    driver.accelerate(0.4, 0, -0.9); // 36
    EXPECT_EQ(c->getDirection(), 1);
    EXPECT_FLOAT_EQ(owner->getRotation(), 30);
    EXPECT_EQ(log.names, (std::vector<std::string>{ACCLE_ROTE_END}));
}

TEST_F(AccleRoteTest, ATapPutsTheNodeAtTheEndAtOnce) {
    TouchAccleRoteComponent* c = attach(TouchAccleRoteComponent::create());
    EXPECT_EQ(owner->getComponent("TouchNodeComponent"), c->getTouchComponent());
    EXPECT_FALSE(c->getTouchComponent()->isSwallowTouches());
    driver.tap(eng::Vec2{200, 300});
    EXPECT_FLOAT_EQ(owner->getRotation(), -55);
    EXPECT_EQ(log.names, (std::vector<std::string>{ACCLE_ROTE_END}));
    // Both parts switch off after the tap, so neither the second tap nor the sample that follows
    // can report another event.
    EXPECT_FALSE(c->isEnabled());
    EXPECT_FALSE(c->getTouchComponent()->isEnabled());
    driver.tap(eng::Vec2{200, 300});
    driver.accelerate(-0.9, 0, -1.0);
    EXPECT_EQ(log.names.size(), 1u);
}

} // namespace
