// A script's tilt reaches the game only while the game has the accelerometer on,
// as a player's tilt does: a step that forgets to switch it on fails its script.
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/hosts/Autoplay.h"
#include "engine/hosts/HeadlessDriver.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

TEST(AutoplayTiltTest, TiltsArriveOnlyWhileTheAccelerometerIsOn) {
    // A run fails on resources missed before it too: those of earlier tests are not this one's.
    FileUtils::getInstance().clearMissingFiles();
    HeadlessDriver driver;
    Scene* scene = Scene::create();
    int samples = 0;
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        EventListenerAcceleration::create([&](Acceleration*, Event*) { ++samples; }), scene);
    driver.start(scene);
    Autoplay play(driver, "");
    std::string err;
    ASSERT_TRUE(play.load("tilt 0.5 0.1\n", "t.play", err)) << err;

    const Autoplay::Result off = play.run();
    EXPECT_TRUE(off.ok) << off.message;
    EXPECT_EQ(samples, 0);
    Device::setAccelerometerEnabled(true);
    EXPECT_TRUE(play.run().ok);
    Device::setAccelerometerEnabled(false);
    EXPECT_EQ(samples, 6); // a sample a tick for 0.1 s
    Director::destroyInstance();
}

} // namespace
