// Every particle effect of the game, drawn the way the window draws it (one renderer kept from
// frame to frame, a frame every tick, shown as it is) and the way a screenshot saves it (a fresh
// renderer at that moment, written as a PNG), must give the same picture: with the effect's own
// blend, and with the blends that leave part of the frame transparent.
#include "game/support/GameFixture.h"

#include "engine/effects/ParticleSystem.h"
#include "engine/hosts/SceneFrameSource.h"
#include "engine/hosts/Screenshot.h"
#include "engine/render/Image.h"

#include <filesystem>
#include <optional>
#include <vector>

using namespace eng;

namespace {

struct ParticleWindowTest : GameFixture {};

std::vector<std::string> particleEffects() {
    std::vector<std::string> effects;
    const std::filesystem::path root = builtResources() / "android";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "particles"))
        if (entry.path().extension() == ".plist")
            effects.push_back(std::filesystem::relative(entry.path(), root).string());
    return effects;
}

TEST_F(ParticleWindowTest, TheWindowShowsEveryEffectAsTheScreenshotSavesIt) {
    constexpr int w = 160, h = 240; // a small frame of the whole design area
    useBuiltResources({w, h});
    const std::vector<std::string> effects = particleEffects();
    ASSERT_GE(effects.size(), 10u);
    const std::optional<BlendFunc> blends[] = {
        std::nullopt, BlendFunc{BlendFunc::ONE_MINUS_SRC_ALPHA, BlendFunc::ONE_MINUS_SRC_ALPHA},
        BlendFunc{BlendFunc::ONE, BlendFunc::ZERO}};
    const std::string shotPath = (temp / "shot.png").string();
    for (const std::string& effect : effects)
        for (const std::optional<BlendFunc>& blend : blends) {
            SCOPED_TRACE(effect + (blend ? " with blend " + std::to_string(blend->src) + ", " +
                                               std::to_string(blend->dst)
                                         : " with its own blend"));
            Scene* scene = Scene::create();
            scene->addChild(LayerColor::create({250, 236, 220, 255}, 640, 960));
            ParticleSystem* particles = ParticleSystem::create(effect);
            ASSERT_NE(particles, nullptr);
            if (blend) particles->setBlendFunc(*blend);
            particles->setPosition({320, 480});
            scene->addChild(particles);
            driver.start(scene);
            SceneFrameSource window;
            std::vector<std::uint32_t> frame(w * h);
            for (int tick = 0; tick < 20; ++tick) {
                driver.step();
                window.renderFrame(frame.data(), w, h, w * 4);
            }
            ASSERT_TRUE(saveScreenshot(*Director::getInstance(), shotPath));
            RefPtr<Image> shot = Image::createWithImageFile(shotPath);
            ASSERT_TRUE(shot);
            ASSERT_EQ(shot->getWidth(), w);
            ASSERT_EQ(shot->getHeight(), h);
            // The window copies the frame's colour channels to the screen as they are.
            int differing = 0, lit = 0;
            for (std::size_t i = 0; i < frame.size(); ++i) {
                const unsigned char* saved = shot->getData() + i * 4;
                const std::uint32_t shown = frame[i];
                if (saved[0] != (shown >> 16 & 0xff) || saved[1] != (shown >> 8 & 0xff) ||
                    saved[2] != (shown & 0xff) || saved[3] != 255)
                    ++differing;
                if (shown != 0xFFFAECDCu) ++lit;
            }
            EXPECT_EQ(differing, 0) << "pixels the window shows otherwise than the screenshot";
            EXPECT_GT(lit, 0) << "the effect drew nothing";
        }
}

} // namespace
