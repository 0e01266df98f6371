#include "engine/effects/ParticleSystem.h"
#include "engine/base/Log.h"
#include "engine/hosts/HeadlessDriver.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

struct ParticleSystemTest : ::testing::Test {
    HeadlessDriver driver;
    Scene* scene = nullptr;
    void SetUp() override {
        std::srand(7);
        scene = Scene::create();
        driver.start(scene);
    }
    void TearDown() override {
        TextureCache::destroyInstance();
        Director::destroyInstance();
    }
    static ParticleConfig steady() {
        ParticleConfig c;
        c.maxParticles = 50;
        c.emissionRate = 10;
        c.life = 2;
        c.speed = 0;
        return c;
    }
};

} // namespace

TEST_F(ParticleSystemTest, EmitsAtItsRateAndParticlesDieAtTheEndOfTheirLife) {
    ParticleSystem* p = ParticleSystem::createWithConfig(steady());
    scene->addChild(p);
    driver.advance(1.0);
    EXPECT_NEAR(static_cast<int>(p->getParticleCount()), 10, 1);
    p->stopSystem();
    EXPECT_FALSE(p->isActive());
    driver.advance(2.1);
    EXPECT_EQ(p->getParticleCount(), 0u);
    p->resetSystem();
    EXPECT_TRUE(p->isActive());
    driver.advance(0.5);
    EXPECT_GT(p->getParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, NeverHoldsMoreThanItsTotal) {
    ParticleConfig c = steady();
    c.maxParticles = 5;
    c.emissionRate = 100;
    ParticleSystem* p = ParticleSystem::createWithConfig(c);
    scene->addChild(p);
    driver.advance(1.0);
    EXPECT_EQ(p->getParticleCount(), 5u);
}

TEST_F(ParticleSystemTest, DurationEndsEmissionAndAutoRemoveTakesTheNodeAway) {
    ParticleConfig c = steady();
    c.duration = 0.5f;
    c.life = 0.5f;
    ParticleSystem* p = ParticleSystem::createWithConfig(c);
    p->setAutoRemoveOnFinish(true);
    p->setName("burst");
    scene->addChild(p);
    driver.advance(0.6);
    EXPECT_FALSE(p->isActive());
    driver.advance(0.6);
    EXPECT_EQ(scene->getChildByName("burst"), nullptr);
}

// What a live particle follows after the emitter (and its parent) move.
TEST_F(ParticleSystemTest, PositionTypes) {
    struct Case {
        ParticleSystem::PositionType type;
        Vec2 expectedWorldShift; // of the particle, when the parent moves by (100, 0) and the emitter by (0,
                                 // 50)
    };
    for (const Case& k : {Case{ParticleSystem::PositionType::FREE, {0, 0}},
                          Case{ParticleSystem::PositionType::RELATIVE, {100, 0}},
                          Case{ParticleSystem::PositionType::GROUPED, {100, 50}}}) {
        Node* parent = Node::create();
        scene->addChild(parent);
        ParticleConfig c = steady();
        c.maxParticles = 1;
        ParticleSystem* p = ParticleSystem::createWithConfig(c);
        p->setPositionType(k.type);
        p->setPosition(200, 300);
        parent->addChild(p);
        driver.advance(0.2);
        ASSERT_EQ(p->getParticleCount(), 1u);
        const Vec2 before = p->convertToWorldSpace(p->particlePositionInNode(p->getParticles()[0]));
        parent->setPosition(100, 0);
        p->setPosition(200, 350);
        const Vec2 after = p->convertToWorldSpace(p->particlePositionInNode(p->getParticles()[0]));
        EXPECT_TRUE((after - before).fuzzyEquals(k.expectedWorldShift, 0.01f)) << static_cast<int>(k.type);
        parent->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, MalformedDescriptionsAreRefusedWithOneErrorLine) {
    const char* bad[] = {
        "",
        "[1, 2]",
        R"({"life": "long"})",
        R"({"gravity": [1]})",
        R"({"startColor": [1, 1, 1]})",
        R"({"maxParticles": 1e9})",
        R"({"texture": "../outside.png"})",
        R"({"texture": "/etc/passwd"})",
        R"({"blend": "screen"})",
    };
    std::vector<std::string> lines;
    setLogSink([&](LogLevel, const std::string& m) { lines.push_back(m); });
    for (const char* text : bad) {
        lines.clear();
        EXPECT_FALSE(parseParticleConfig(text, "p.plist")) << text;
        ASSERT_EQ(lines.size(), 1u) << text;
        EXPECT_EQ(lines[0].rfind("p.plist: ", 0), 0u) << lines[0];
    }
    setLogSink(nullptr);
}

TEST_F(ParticleSystemTest, ParsesEveryField) {
    auto c = parseParticleConfig(R"({"maxParticles": 30, "duration": 1.5, "emissionRate": 12, "life": 0.8,
        "angle": 45, "speed": 120, "gravity": [0, -200], "startColor": [1, 0.5, 0, 1], "endSize": 4,
        "startSpin": 10, "blend": "additive"})",
                                 "p.plist");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->maxParticles, 30);
    EXPECT_FLOAT_EQ(c->duration, 1.5f);
    EXPECT_FLOAT_EQ(c->effectiveEmissionRate(), 12.0f);
    EXPECT_EQ(c->gravity, Vec2(0, -200));
    EXPECT_FLOAT_EQ(c->startColor.g, 0.5f);
    EXPECT_FLOAT_EQ(c->endSize, 4.0f);
    EXPECT_TRUE(c->additive);
}
