/*
 * Runs particle emitters in a headless scene and checks how many particles live, when emission
 * ends, where particles go when nodes move, and how they are coloured and blended. The fixture
 * starts a driver on a new scene; a test builds an emitter from a config, adds it to the scene and
 * advances the driver's clock before it looks at the result. Other tests feed JSON descriptions to
 * the parser, catching its log lines through a replaced sink, and one runs it over the description
 * files on disk. The log sink, random seed, texture cache and director are shared by the whole
 * process, so setup and teardown must leave nothing for the next test.
 */
#include "engine/effects/ParticleSystem.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/documents/NodeFactory.h"
#include "engine/documents/SceneParser.h"
#include "engine/hosts/HeadlessDriver.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>

using namespace eng;

namespace {

struct ParticleSystemTest : ::testing::Test {
    HeadlessDriver driver;
    Scene* scene = nullptr;
    void SetUp() override {
        // A fixed seed makes the random spreads and palette picks the same on each run.
        Random::seed(7);
        scene = Scene::create();
        driver.start(scene);
    }
    void TearDown() override {
        TextureCache::destroyInstance();
        Director::destroyInstance();
    }
    // Ten particles a second living two seconds gives about 20 alive at once, well below the 50
    // allowed. The cap therefore plays no part unless a test lowers it.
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
    // The tolerance of 1 covers a particle falling just before or after a frame boundary. None has
    // died yet, since the life of 2 seconds outlasts the one second run.
    EXPECT_NEAR(static_cast<int>(p->getParticleCount()), 10, 1);
    p->stopSystem();
    EXPECT_FALSE(p->isActive());
    // Longer than one full life, so that even a particle emitted right before the stop is gone.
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
    // One second at this rate asks for 100 particles and the life of 2 seconds frees no slot
    // meanwhile, so the count must stand at exactly 5.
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
    // Past the 0.5 s duration, but the last particles, born near its end, still live and keep the
    // node in the scene.
    driver.advance(0.6);
    EXPECT_FALSE(p->isActive());
    // At 1.2 s the latest possible death, 0.5 s of emission plus 0.5 s of life, has passed.
    driver.advance(0.6);
    // Looked up by name because the scene may have freed the node, so `p` must not be used from
    // here on.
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
        // With a single slot, index 0 is the same particle before and after the move.
        c.maxParticles = 1;
        ParticleSystem* p = ParticleSystem::createWithConfig(c);
        p->setPositionType(k.type);
        p->setPosition(200, 300);
        parent->addChild(p);
        driver.advance(0.2);
        ASSERT_EQ(p->getParticleCount(), 1u);
        // Particle positions are first brought into the emitter's own space and then into the
        // world, so the three types can be compared. A FREE particle has to shift by (-100, -50)
        // in emitter space to stay put in the world.
        const Vec2 before = p->convertToWorldSpace(p->particlePositionInNode(p->getParticles()[0]));
        // No time passes between the two readings, so the difference comes from moving the nodes
        // and not from the particle's own motion.
        parent->setPosition(100, 0);
        p->setPosition(200, 350);
        const Vec2 after = p->convertToWorldSpace(p->particlePositionInNode(p->getParticles()[0]));
        EXPECT_TRUE((after - before).fuzzyEquals(k.expectedWorldShift, 0.01f)) << static_cast<int>(k.type);
        parent->removeFromParent();
    }
}

namespace {
// The smallest valid description, with `extra` keys spliced in.
std::string description(const std::string& extra) {
    // `extra` must be bare key and value pairs, without braces or a leading comma. An empty one
    // adds no comma, which would break the JSON. A key already listed here appears twice in the
    // text.
    return R"({"format": "mellowmug-particles", "version": 1, "texture": "particles/dot.png",
               "maxParticles": 30, "duration": 1.5, "emissionRate": 12, "life": [0.8, 0.2],
               "angle": 45, "speed": [120, 10])" +
           (extra.empty() ? std::string() : ", " + extra) + "}";
}
} // namespace

TEST_F(ParticleSystemTest, MalformedDescriptionsAreRefusedWithOneErrorLine) {
    // These cover text that is not an object, absent keys, wrong types, unknown keys and values
    // out of range. The grouped position type can be set in code but is refused in a description.
    const std::string bad[] = {
        "",
        "[1, 2]",
        R"({"format": "mellowmug-particles", "version": 1})", // required keys missing
        description(R"("life": "long")").replace(0, 0, ""),
        description(R"("gravity": [1])"),
        description(R"("startColor": "#12345"))"),
        description(R"("startColorVariance": [1, 1, 2, 0])"),
        description(R"("palette": ["#zzzzzz"])"),
        description(R"("blend": "screen")"),
        description(R"("positionType": "grouped")"),
        description(R"("sparkle": true)"),
        description(R"("speed": [1, -2])"),
        R"({"format": "other", "version": 1})",
    };
    std::vector<std::string> lines;
    setLogSink([&](LogLevel, const std::string& m) { lines.push_back(m); });
    for (const std::string& text : bad) {
        lines.clear();
        EXPECT_FALSE(parseParticleConfig(text, "p.plist")) << text;
        // An assertion, not an expectation, because the next line reads the first entry.
        ASSERT_EQ(lines.size(), 1u) << text;
        // Searching backwards from position 0 can only match at the start, so this tests that the
        // line begins with the name passed to the parser.
        EXPECT_EQ(lines[0].rfind("p.plist: ", 0), 0u) << lines[0];
    }
    // Just the texture value is swapped in an otherwise valid description, so the refusal must
    // come from that value.
    for (const char* path : {"../outside.png", "/etc/passwd", "a\\b.png"}) {
        lines.clear();
        std::string text = description("");
        text.replace(text.find("particles/dot.png"), std::string("particles/dot.png").size(), path);
        EXPECT_FALSE(parseParticleConfig(text, "p.plist")) << path;
        EXPECT_EQ(lines.size(), 1u);
    }
    setLogSink(nullptr);
}

TEST_F(ParticleSystemTest, ReadsSpreadsColoursPaletteAndBlend) {
    auto c = parseParticleConfig(description(R"("gravity": [0, -200], "startColor": "#ff800080",
        "endSize": [4, 1], "startSpin": 10, "palette": ["#5cc85a", "#4aa3ff"], "blend": "additive",
        "positionType": "relative")"),
                                 "p.plist");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->maxParticles, 30);
    EXPECT_FLOAT_EQ(c->duration, 1.5f);
    EXPECT_FLOAT_EQ(c->effectiveEmissionRate(), 12.0f);
    // A pair is read as a value and its spread: [0.8, 0.2] becomes life 0.8 and lifeVar 0.2.
    EXPECT_FLOAT_EQ(c->life, 0.8f);
    EXPECT_FLOAT_EQ(c->lifeVar, 0.2f);
    EXPECT_FLOAT_EQ(c->speedVar, 10.0f);
    EXPECT_EQ(c->gravity, Vec2(0, -200));
    // The digits run red, green, blue, alpha, so the two 80 pairs of #ff800080 are green and
    // alpha, each 128 / 255.
    EXPECT_NEAR(c->startColor.g, 128 / 255.0f, 1e-6);
    EXPECT_NEAR(c->startColor.a, 128 / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(c->endSize, 4.0f);
    ASSERT_EQ(c->palette.size(), 2u);
    EXPECT_EQ(c->palette[1], Color3B(0x4a, 0xa3, 0xff));
    EXPECT_TRUE(c->additive);
    EXPECT_TRUE(c->relative);
}

TEST_F(ParticleSystemTest, PaletteColoursEachParticleAndKeepsTheFade) {
    ParticleConfig c = steady();
    c.palette = {{255, 0, 0}, {0, 0, 255}};
    // White at both ends, so any red or blue comes from the palette, while alpha falling from 1 to
    // 0 supplies the fade.
    c.startColor = {1, 1, 1, 1};
    c.endColor = {1, 1, 1, 0};
    ParticleSystem* p = ParticleSystem::createWithConfig(c);
    scene->addChild(p);
    driver.advance(1.0);
    ASSERT_GT(p->getParticleCount(), 2u);
    for (const auto& particle : p->getParticles()) {
        const bool red = particle.color.r > 0.99f && particle.color.b < 0.01f;
        const bool blue = particle.color.b > 0.99f && particle.color.r < 0.01f;
        EXPECT_TRUE(red || blue);
        // A negative alpha step shows that the palette colour did not replace the fade.
        EXPECT_LT(particle.deltaColor.a, 0.0f);
    }
}

namespace {
// Notes the blend of every picture drawn.
class BlendRecorder : public Renderer {
public:
    // Everything counts as visible, so culling cannot keep a picture from reaching the recorder.
    bool isVisible(const Rect&, const AffineTransform&) const override { return true; }
    void fillRect(const Rect&, const DrawState&) override {}
    void drawTexture(const Texture&, const TextureDraw& d, const DrawState&) override {
        blends.push_back(d.blend);
    }
    void pushClip(const Drawing&, float, bool, const Drawing&) override {}
    void popClip() override {}
    void drawPageTurn(const Drawing&, const Drawing&, float) override {}
    std::vector<BlendFunc> blends;
};
} // namespace

// A blend set on the node in code wins over the description's, whatever that says.
TEST_F(ParticleSystemTest, ABlendSetInCodeWinsOverTheDescriptions) {
    const BlendFunc inverse{BlendFunc::ONE_MINUS_SRC_ALPHA, BlendFunc::ONE_MINUS_SRC_ALPHA};
    // An empty `inCode` leaves the description's blend in force; otherwise `drawn` equals
    // `inCode`, whatever `blend` names.
    struct Case {
        const char* blend;
        std::optional<BlendFunc> inCode;
        BlendFunc drawn;
    } cases[] = {{"normal", std::nullopt, BlendFunc::ALPHA_PREMULTIPLIED},
                 {"additive", std::nullopt, BlendFunc::ADDITIVE},
                 {"additive", inverse, inverse},
                 {"inverse", BlendFunc::ADDITIVE, BlendFunc::ADDITIVE},
                 {"normal", inverse, inverse}};
    for (const Case& c : cases) {
        auto config =
            parseParticleConfig(description(std::string(R"("blend": ")") + c.blend + "\""), "p.plist");
        ASSERT_TRUE(config) << c.blend;
        ParticleSystem* p = ParticleSystem::createWithConfig(*config);
        // Set after creation, when the config has already been applied, and before the first
        // frame.
        if (c.inCode) p->setBlendFunc(*c.inCode);
        scene->addChild(p);
        driver.advance(0.5);
        EXPECT_EQ(p->getBlendFunc(), c.drawn) << c.blend;
        BlendRecorder r;
        p->visit(r, DrawState{});
        // Without this check the loop below would pass on an emitter that drew nothing.
        ASSERT_FALSE(r.blends.empty()) << c.blend;
        for (const BlendFunc& b : r.blends)
            EXPECT_EQ(b, c.drawn) << c.blend << " " << b.src << "," << b.dst;
        p->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, TheShippedDescriptionsRead) {
    const char* root = std::getenv("MM_SOURCE_DIR");
    if (!root) GTEST_SKIP() << "MM_SOURCE_DIR is not set (ctest sets it)";
    int count = 0;
    for (auto& e : std::filesystem::recursive_directory_iterator(std::filesystem::path(root) / "assets")) {
        // The word is looked for in the whole path, so a directory name is enough to match.
        if (e.path().extension() != ".plist" || e.path().string().find("particles") == std::string::npos)
            continue;
        std::ifstream in(e.path());
        std::stringstream ss;
        ss << in.rdbuf();
        EXPECT_TRUE(parseParticleConfig(ss.str(), e.path().string())) << e.path();
        ++count;
    }
    // Guards against a wrong root or a moved directory, where the loop would check nothing and
    // still pass.
    EXPECT_GT(count, 0);
}

TEST_F(ParticleSystemTest, DocumentsMakeParticleNodesAndAMissingDescriptionLeavesAPlainNode) {
    std::string error;
    auto data = doc::parseScene(R"({"format": "mellowmug-scene", "version": 1, "root": {"type": "node",
        "children": [{"type": "particle", "name": "gone", "file": "particles/none.plist"}]}})",
                                "t.csb", error);
    ASSERT_TRUE(data) << error;
    // The missing file is expected here, so its log output is dropped for this one call.
    setLogSink([](LogLevel, const std::string&) {});
    Node* n = doc::createNodeOfType(data->root.children[0]);
    setLogSink(nullptr);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(dynamic_cast<ParticleSystem*>(n), nullptr);
}
