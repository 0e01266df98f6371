/*
 * Draws nodes into an off-screen picture and checks where they land, which way up the rows come
 * out, what is written to disk and how pixels are counted by alpha. Tests read the result back
 * through newImage, a PixelCanvas or a saved file. The fixture points the writable path at a
 * scratch folder for saveToFile, then drops the shared caches and the Director.
 */
#include "support/TestFolder.h"
#include <gtest/gtest.h>

#include "PixelCanvas.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/PictureCache.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

#include <filesystem>

using namespace eng;
using namespace eng::test;

namespace {
struct RenderTextureTest : ::testing::Test {
    std::string oldWritable;
    std::filesystem::path dir;
    void SetUp() override {
        dir = testFolder("render-texture");
        std::filesystem::create_directories(dir);
        // FileUtils is shared by the whole process, so the old path is kept for TearDown;
        // otherwise later tests would inherit the path of a deleted folder.
        oldWritable = FileUtils::getInstance().getWritablePath();
        FileUtils::getInstance().setWritablePath(dir.string() + "/");
    }
    void TearDown() override {
        FileUtils::getInstance().setWritablePath(oldWritable);
        std::filesystem::remove_all(dir);
        TextureCache::destroyInstance();
        PictureCache::shared().clear();
        Director::destroyInstance();
    }
};
} // namespace

TEST_F(RenderTextureTest, NodeAt50With0AnchorLandsAtPixel50FromTheBottomLeft) {
    RenderTexture* rt = RenderTexture::create(120, 100);
    ASSERT_TRUE(rt);
    RefPtr<Node> parent = Node::create();
    parent->setPosition(300, 300); // the parent's own place does not matter
    Sprite* s = Sprite::createWithTexture(solidTexture(10, 10, {255, 0, 0, 255}));
    s->setAnchorPoint({0, 0});
    s->setPosition(50, 50);
    parent->addChild(s);
    rt->beginWithClear(0, 0, 0, 0);
    rt->drawNode(s);
    rt->end();
    RefPtr<Image> flipped = rt->newImage(true); // row 0 is the top row
    // The sprite covers x 50 to 59 and heights 50 to 59 from the bottom. With the top row first,
    // height 50 is row 99 - 50 = 49; the next two probes sit just outside, one pixel left and one
    // pixel below.
    EXPECT_EQ(flipped->getPixel(50, 100 - 1 - 50), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(flipped->getPixel(49, 100 - 1 - 50).a, 0);
    EXPECT_EQ(flipped->getPixel(50, 100 - 1 - 49).a, 0);
    RefPtr<Image> raw = rt->newImage(false); // row 0 is the bottom row
    EXPECT_EQ(raw->getPixel(50, 50), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(raw->getPixel(59, 59), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(raw->getPixel(60, 60).a, 0);
    EXPECT_EQ(rt->countVisiblePixels(), 100u);
}

TEST_F(RenderTextureTest, ItsSpriteShowsThePictureUprightAndAPlainSpriteMustFlip) {
    RenderTexture* rt = RenderTexture::create(10, 10);
    Sprite* s = Sprite::createWithTexture(solidTexture(10, 5, {0, 0, 255, 255}));
    s->setAnchorPoint({0, 0}); // the bottom half
    // No begin() or end() surrounds this call, so drawNode has to work on its own.
    rt->drawNode(s);
    PixelCanvas upright(10, 10);
    upright.draw(*rt->getSprite());
    EXPECT_EQ(upright.at(5, 2).b, 255);
    EXPECT_EQ(upright.at(5, 7).a, 0);
    Sprite* plain = Sprite::createWithTexture(rt->getTexture());
    plain->setAnchorPoint({0, 0});
    PixelCanvas upsideDown(10, 10);
    upsideDown.draw(*plain);
    // Unflipped, height 7 shows what belongs at 9 - 7 = 2.
    EXPECT_EQ(upsideDown.at(5, 7).b, 255);
    plain->setFlippedY(true);
    PixelCanvas fixed(10, 10);
    fixed.draw(*plain);
    EXPECT_EQ(fixed.at(5, 2).b, 255);
}

TEST_F(RenderTextureTest, SavesToTheWritableFolderOnly) {
    RenderTexture* rt = RenderTexture::create(8, 8);
    rt->beginWithClear(1, 0, 0, 0.5f);
    rt->end();
    ASSERT_TRUE(rt->saveToFile("shot.png", true));
    ASSERT_TRUE(rt->saveToFile("shot.jpg", false));
    RefPtr<Image> png = Image::createWithImageFile((dir / "shot.png").string());
    RefPtr<Image> jpg = Image::createWithImageFile((dir / "shot.jpg").string());
    ASSERT_TRUE(png && jpg);
    // Half of 255 is 127.5, hence the tolerance of 1. Red reads near 255, not 128, so it is not
    // multiplied by alpha; JPEG has no alpha channel, so that pixel reads opaque.
    EXPECT_NEAR(png->getPixel(3, 3).a, 128, 1);
    EXPECT_NEAR(png->getPixel(3, 3).r, 255, 2);
    EXPECT_EQ(jpg->getPixel(3, 3).a, 255);
    EXPECT_FALSE(rt->saveToFile("../escape.png"));
    EXPECT_FALSE(rt->saveToFile("/tmp/escape.png"));
}

TEST_F(RenderTextureTest, CountsPixelsAboveAnAlpha) {
    RenderTexture* rt = RenderTexture::create(20, 20);
    Sprite* faint = Sprite::createWithTexture(solidTexture(10, 20, {255, 255, 255, 8}));
    faint->setAnchorPoint({0, 0});
    Sprite* solid = Sprite::createWithTexture(solidTexture(5, 20, {255, 255, 255, 255}));
    solid->setAnchorPoint({0, 0});
    solid->setPosition(15, 0);
    rt->begin();
    rt->drawNode(faint);
    rt->drawNode(solid);
    rt->end();
    // The faint sprite gives 10 x 20 = 200 pixels of alpha 8 and the solid one 5 x 20 = 100, with
    // no overlap: 300 by default, 100 once a limit of 10 leaves out the faint ones.
    EXPECT_EQ(rt->countVisiblePixels(), 300u);
    EXPECT_EQ(rt->countVisiblePixels(10), 100u);
}
