#include "support/TestFolder.h"
#include <gtest/gtest.h>

#include "engine/hosts/HeadlessDriver.h"
#include "engine/hosts/Screenshot.h"
#include "engine/render/CairoRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/PictureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"

#include <filesystem>

using namespace eng;

namespace {
// Frame 64 x 96 pixels over a 32 x 48 design: two pixels per point.
struct TransitionDrawingTest : ::testing::Test {
    HeadlessDriver driver;
    CairoRenderer renderer;
    void SetUp() override {
        View& v = Director::getInstance()->getOpenGLView();
        v.setFrameSize({64, 96});
        v.setDesignResolutionSize(32, 48, ResolutionPolicy::ShowAll);
    }
    void TearDown() override {
        PictureCache::shared().clear();
        Director::destroyInstance();
    }
    static Scene* coloured(Color3B c) {
        Scene* s = Scene::create();
        s->addChild(LayerColor::create(Color4B(c, 255), 32, 48));
        return s;
    }
    // Pixel (x, y) from the top-left of the frame.
    Color4B at(int x, int y) {
        RefPtr<Image> img = renderer.newImage();
        return img->getPixel(x, y);
    }
    void draw() { renderScene(renderer, *Director::getInstance()); }
};
const Color3B kRed{255, 0, 0}, kBlue{0, 0, 255};
} // namespace

TEST_F(TransitionDrawingTest, SceneFillsTheFrameAtTheDesignScale) {
    driver.start(coloured(kRed));
    draw();
    EXPECT_EQ(renderer.getWidth(), 64);
    EXPECT_EQ(renderer.getHeight(), 96);
    EXPECT_EQ(at(0, 0), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(at(63, 95), (Color4B{255, 0, 0, 255}));
}

TEST_F(TransitionDrawingTest, FadeGoesThroughItsColour) {
    driver.start(coloured(kRed));
    Director::getInstance()->replaceScene(TransitionFade::create(1.0f, coloured(kBlue), Color3B::WHITE));
    driver.advance(0.5);
    draw();
    const Color4B mid = at(32, 48);
    EXPECT_GT(mid.r, 240);
    EXPECT_GT(mid.g, 240); // white at the middle of the fade
    driver.advance(0.3);
    draw();
    const Color4B late = at(32, 48);
    EXPECT_GT(late.b, 240);
    EXPECT_LT(late.r, 200); // the blue scene shows through the thinning veil
}

TEST_F(TransitionDrawingTest, PageTurnUncoversTheNewSceneFromTheBottomRight) {
    driver.start(coloured(kRed));
    Director::getInstance()->replaceScene(TransitionPageTurn::create(1.0f, coloured(kBlue), false));
    driver.advance(0.5);
    draw();
    EXPECT_GT(at(62, 94).b, 200); // the corner has turned away: new scene
    EXPECT_LT(at(62, 94).r, 60);
    EXPECT_GT(at(1, 1).r, 200); // the far corner still lies flat
    // Somewhere between, the back of the page (light paper) shows.
    bool paper = false;
    for (int x = 0; x < 64 && !paper; ++x) {
        const Color4B c = at(x, 60);
        paper = c.g > 150 && c.r > 150 && c.b > 120;
    }
    EXPECT_TRUE(paper);
    driver.advance(0.6);
    draw();
    EXPECT_EQ(at(1, 1), (Color4B{0, 0, 255, 255}));
}

TEST_F(TransitionDrawingTest, BackwardPageTurnBringsThePageBackIn) {
    driver.start(coloured(kRed));
    Director::getInstance()->replaceScene(TransitionPageTurn::create(1.0f, coloured(kBlue), true));
    driver.advance(0.2);
    draw();
    // Early on, the incoming page has only just begun to come back: the old scene shows at the
    // bottom-right, the new page (its front or the back of its flap) already covers the top-left.
    EXPECT_GT(at(62, 94).r, 200);
    EXPECT_LT(at(62, 94).b, 60);
    EXPECT_GT(at(1, 1).b, 150);
    driver.advance(0.9);
    draw();
    EXPECT_EQ(at(62, 94), (Color4B{0, 0, 255, 255}));
}

TEST_F(TransitionDrawingTest, ScreenshotWritesTheFrameAsPng) {
    driver.start(coloured(kBlue));
    const std::filesystem::path file = testFolder("screenshot").string() + ".png";
    ASSERT_TRUE(saveScreenshot(*Director::getInstance(), file.string()));
    RefPtr<Image> img = Image::createWithImageFile(file.string());
    ASSERT_TRUE(img);
    EXPECT_EQ(img->getWidth(), 64);
    EXPECT_FALSE(img->hasAlpha());
    EXPECT_EQ(img->getPixel(10, 10), (Color4B{0, 0, 255, 255}));
    std::filesystem::remove(file);
}
