// The components demo played through headless with the built resources: the jug
// is dragged over the pot, tilted and pours; the spoon stirs the pot's pictures
// through. No warning and no missing resource is allowed. With MM_DEMO_SHOTS set
// to a folder, a picture of each stage is written there.
#include "game/support/GameFixture.h"

#include "common/components/DragFall.h"
#include "common/components/TimerChangeComponent.h"
#include "demos/ComponentsDemo.h"
#include "demos/DemoScenes.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/hosts/HeadlessDriver.h"
#include "engine/hosts/Screenshot.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

class ComponentsDemoTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        useBuiltResources();
        eng::setLogSink([this](eng::LogLevel level, const std::string& line) {
            if (level != eng::LogLevel::Info) problems.push_back(line);
        });
        if (const char* dir = std::getenv("MM_DEMO_SHOTS")) shots = dir;
    }
    void TearDown() override {
        eng::setLogSink({});
        GameFixture::TearDown();
    }
    void shot(const std::string& name) {
        if (shots.empty()) return;
        EXPECT_TRUE(eng::saveScreenshot(*eng::Director::getInstance(), shots + "/" + name + ".png"));
    }
    // Moves finger 0 (already down) along a circle, one point per tick, for `seconds`.
    void stirAround(eng::Vec2 centre, float radius, double seconds) {
        const int ticks = int(seconds * 60);
        for (int i = 0; i < ticks; ++i) {
            const float a = float(i) * 0.25f;
            driver.touchMove(0, centre + eng::Vec2{std::cos(a) * radius, std::sin(a) * radius});
            driver.step();
        }
    }

    std::vector<std::string> problems;
    std::string shots;
};

TEST_F(ComponentsDemoTest, PoursAndStirsThrough) {
    eng::Scene* scene = DemoScenes::create("components-demo");
    ASSERT_NE(scene, nullptr);
    driver.start(scene);
    driver.advance(0.2);
    shot("1-start");
    eng::Node* jug = driver.find("jug");
    eng::Node* pot = driver.find("pot");
    ASSERT_NE(jug, nullptr);
    ASSERT_NE(pot, nullptr);
    auto* fall = dynamic_cast<DragFall*>(jug->getComponent("DragFall"));
    auto* timer = dynamic_cast<TimerChangeComponent*>(pot->getComponent("TimerChangeComponent"));
    ASSERT_NE(fall, nullptr);
    ASSERT_NE(timer, nullptr);
    int starts = 0, ends = 0;
    fall->addListners(FallThingstartFall, [&](ZoComponent*, OperateListner*) { ++starts; });
    timer->addListners(FrameChangeeEnd, [&](ZoComponent*, OperateListner*) { ++ends; });

    // Over the pot the spout enters the area: the jug takes its pose and waits.
    driver.dragAlong({{480, 230}, {430, 330}, {380, 430}, {330, 520}});
    driver.advance(0.6);
    EXPECT_EQ(jug->getPosition(), (eng::Vec2{300, 600}));
    EXPECT_EQ(starts, 0);
    shot("2-pose");

    // Tilted past -50 degrees it pours.
    driver.accelerate(-0.3, 0, -0.95);
    driver.step();
    driver.accelerate(-0.7, 0, -0.7);
    driver.advance(1.0);
    EXPECT_EQ(starts, 1);
    EXPECT_FLOAT_EQ(jug->getRotation(), -50);
    auto* drops = jug->getChildByName<eng::ParticleSystem>("particle");
    ASSERT_NE(drops, nullptr);
    EXPECT_TRUE(drops->isActive());
    EXPECT_EQ(jug->getChildByName("pouring")->getOpacity(), 255);
    EXPECT_FALSE(eng::AudioEngine::getInstance()
                     ->getRecorder()
                     ->callsOf(eng::RecordingAudioBackend::Op::PlayEffect)
                     .empty());
    shot("3-pouring");
    driver.advance(ComponentsDemo::kPourTime);
    EXPECT_FALSE(drops->isActive());
    driver.advance(1.2);
    EXPECT_FLOAT_EQ(jug->getRotation(), 0);
    EXPECT_EQ(jug->getPosition(), (eng::Vec2{480, 230})); // put back

    // The spoon's bowl inside the pot's opening: stirring runs the pictures.
    eng::Node* spoon = driver.find("spoon");
    ASSERT_NE(spoon, nullptr);
    driver.touchDown(0, {560, 520});
    driver.touchMove(0, {380, 500});
    driver.touchMove(0, {200, 500});
    stirAround({200, 500}, 30, 1.6);
    EXPECT_EQ(timer->getCurrentIndex(), 0);
    shot("4-stirring");
    stirAround({200, 500}, 30, 3.0);
    driver.touchUp(0, {200, 500});
    EXPECT_EQ(ends, 1);
    auto* potSprite = dynamic_cast<eng::Sprite*>(pot);
    ASSERT_NE(potSprite, nullptr);
    EXPECT_EQ(potSprite->getTexture(),
              eng::TextureCache::getInstance()->addImage("componentsDemo/stir3.png"));
    driver.advance(0.5);
    EXPECT_FLOAT_EQ(pot->getScaleX(), 1); // its bounce is not held by the spoon's release
    shot("5-stirred");

    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_TRUE(eng::FileUtils::getInstance().getMissingFiles().empty())
        << *eng::FileUtils::getInstance().getMissingFiles().begin();
}

TEST_F(ComponentsDemoTest, StirringOutsideThePotChangesNothing) {
    eng::Scene* scene = DemoScenes::create("components-demo");
    ASSERT_NE(scene, nullptr);
    driver.start(scene);
    auto* timer =
        dynamic_cast<TimerChangeComponent*>(driver.find("pot")->getComponent("TimerChangeComponent"));
    ASSERT_NE(timer, nullptr);
    driver.touchDown(0, {560, 520});
    stirAround({520, 560}, 30, 3.0);
    driver.touchUp(0, {520, 560});
    EXPECT_EQ(timer->getCurrentIndex(), -1);
}

} // namespace
