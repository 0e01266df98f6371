// The raster split into bands across threads must write the bytes of the raster
// drawn in one go: a frame with every kind of drawing (copies, blends with opacity
// and tint, flips, turned and scaled pictures, clipping, a deformed grid, cairo's
// own fills and blends in between), cut at many band heights.
#include "PixelCanvas.h"
#include "engine/effects/GridNode.h"
#include "engine/hosts/Screenshot.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/PictureCache.h"
#include "engine/render/RasterPool.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

using namespace eng;

namespace {

// A round picture with a soft edge and an outline, like the game's art.
Texture* disc(int size, Color4B fill) {
    Image* img = Image::create(size, size);
    const float r = size * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
            Color4B c = d > r - 3 ? Color4B{90, 56, 37, 255} : fill;
            c.a = std::uint8_t(std::clamp(r - d, 0.0f, 1.0f) * 255);
            img->setPixel(x, y, c);
        }
    return Texture::createWithImage(img);
}

struct SplitRasterTest : ::testing::Test {
    void SetUp() override {
        Director* d = Director::getInstance();
        // 1.37 pixels per point: pictures and bands meet at fractions of pixels.
        d->getOpenGLView().setFrameSize({274, 411});
        d->getOpenGLView().setDesignResolutionSize(200, 300, ResolutionPolicy::ShowAll);
    }
    void TearDown() override {
        RasterPool::shared().setThreads(0);
        RasterQueue::settings() = {};
        TextureCache::destroyInstance();
        PictureCache::shared().clear();
        Director::destroyInstance();
    }

    static Sprite* at(Sprite* s, float x, float y) {
        s->setPosition(x, y);
        return s;
    }

    // Every way the renderer draws, overlapping, with band edges falling anywhere on them.
    static Scene* everything() {
        Scene* scene = Scene::create();
        Sprite* bg = at(Sprite::createWithTexture(test::noiseTexture(100, 150, true, 1)), 100, 150);
        bg->setScale(2.0f); // opaque and covering: copied, the clear skipped
        scene->addChild(bg);
        Texture* soft = test::noiseTexture(41, 37, false, 2);
        scene->addChild(at(Sprite::createWithTexture(soft), 60, 220)); // unscaled: straight from the texture
        Sprite* tinted = at(Sprite::createWithTexture(soft), 130, 200);
        tinted->setColor({255, 120, 40});
        tinted->setOpacity(150);
        tinted->setScale(1.3f, 0.7f);
        scene->addChild(tinted);
        Sprite* flipped = at(Sprite::createWithTexture(disc(50, {74, 163, 255, 255})), 150, 90);
        flipped->setFlippedX(true);
        flipped->setFlippedY(true);
        scene->addChild(flipped);
        for (int i = 0; i < 6; ++i) {
            Sprite* turned = at(Sprite::createWithTexture(i % 2 ? soft : disc(60, {255, 210, 63, 255})),
                                30 + 28.0f * i, 60 + 37.0f * i);
            turned->setRotation(17.0f + 41 * i);
            turned->setScale(0.6f + 0.25f * i);
            turned->setOpacity(std::uint8_t(255 - 30 * i));
            if (i % 3 == 1) turned->setColor({120, 255, 200});
            scene->addChild(turned);
        }
        // cairo's own drawing between our blitters' work: the order must hold.
        LayerColor* veil = LayerColor::create({20, 40, 200, 90}, 120, 70);
        veil->setPosition(40, 120);
        scene->addChild(veil);
        Sprite* glow = at(Sprite::createWithTexture(disc(70, {255, 90, 95, 255})), 90, 160);
        glow->setBlendFunc({BlendFunc::ONE, BlendFunc::ONE});
        scene->addChild(glow);
        for (bool inverted : {false, true}) {
            Sprite* stencil = Sprite::createWithTexture(disc(80, {255, 255, 255, 255}));
            stencil->setScale(1.2f);
            ClippingNode* clip = ClippingNode::create(stencil);
            clip->setAlphaThreshold(0.5f);
            clip->setInverted(inverted);
            clip->setPosition(inverted ? 140 : 70, inverted ? 250 : 110);
            Sprite* inner = Sprite::createWithTexture(soft);
            inner->setRotation(30);
            inner->setScale(1.5f);
            clip->addChild(inner);
            clip->addChild(at(Sprite::createWithTexture(test::noiseTexture(30, 30, true, 3)), 20, -10));
            scene->addChild(clip);
        }
        GridNode* grid = GridNode::create();
        grid->addChild(at(Sprite::createWithTexture(disc(90, {166, 108, 255, 200})), 110, 150));
        grid->setGridSize(5, 4);
        for (int j = 0; j <= 4; ++j)
            for (int i = 0; i <= 5; ++i)
                grid->setVertex(i, j,
                                grid->originalVertex(i, j) + Vec2{float((i * 7 + j * 3) % 9) - 4.0f,
                                                                  float((i * 5 + j * 11) % 7) - 3.0f});
        grid->setGridActive(true);
        scene->addChild(grid);
        return scene;
    }

    // The frame drawn with `threads` and bands of `bandRows` (any amount of work split).
    static std::vector<unsigned char> drawn(int threads, int bandRows) {
        RasterPool::shared().setThreads(threads);
        RasterQueue::settings().bandRows = bandRows;
        RasterQueue::settings().minPixels = threads == 1 && bandRows == 0 ? SIZE_MAX : 0;
        CairoRenderer renderer;
        renderScene(renderer, *Director::getInstance());
        return test::frameBytes(renderer);
    }
};

TEST_F(SplitRasterTest, EveryBandingGivesTheBytesOfOneGo) {
    Director::getInstance()->runWithScene(everything());
    Director::getInstance()->tick();
    const std::vector<unsigned char> whole = drawn(1, 0);
    ASSERT_EQ(whole.size(), std::size_t(274) * 411 * 4);
    // Not an empty or flat frame: every kind of drawing left its mark.
    EXPECT_NE(std::memcmp(whole.data(), whole.data() + whole.size() / 2, whole.size() / 2), 0);
    const struct {
        int threads, bandRows;
    } splits[] = {{1, 1}, {1, 7}, {2, 0}, {2, 3}, {4, 1}, {4, 2}, {4, 5}, {4, 16}, {4, 0}, {8, 64}};
    for (const auto& s : splits) {
        const std::vector<unsigned char> split = drawn(s.threads, s.bandRows);
        ASSERT_EQ(split.size(), whole.size());
        std::size_t first = 0;
        while (first < whole.size() && split[first] == whole[first])
            ++first;
        EXPECT_EQ(first, whole.size())
            << s.threads << " threads, bands of " << s.bandRows << " rows: first difference at row "
            << first / (274 * 4) << ", x " << first % (274 * 4) / 4;
    }
}

// The work kept back reads the pictures as they were when drawn: a render texture drawn into
// the frame and then painted over in the same frame shows its earlier picture, and what was
// drawn into a render texture is there when its pixels are read before end().
TEST_F(SplitRasterTest, KeptBackWorkSeesPicturesAsTheyWereWhenDrawn) {
    RasterPool::shared().setThreads(4);
    RasterQueue::settings().minPixels = 0;
    RenderTexture* rt = RenderTexture::create(20, 20);
    rt->beginWithClear(1, 0, 0, 1);
    rt->end();

    // A node that paints the render texture blue when it is drawn.
    struct Painter : Node {
        RenderTexture* target = nullptr;
        void draw(Renderer&, const DrawState&) override {
            target->beginWithClear(0, 0, 1, 1);
            target->end();
        }
    };
    RefPtr<Node> root = Node::create();
    Sprite* shown = Sprite::createWithTexture(rt->getTexture());
    shown->setFlippedY(true);
    shown->setAnchorPoint({0, 0});
    root->addChild(shown);
    RefPtr<Painter> painter(new Painter);
    painter->autorelease();
    painter->target = rt;
    root->addChild(painter.get());
    test::PixelCanvas canvas(20, 20);
    canvas.draw(*root);
    EXPECT_TRUE(test::near(canvas.at(10, 10), {255, 0, 0, 255}));

    RenderTexture* open = RenderTexture::create(20, 20);
    open->begin();
    RefPtr<Sprite> green = Sprite::createWithTexture(test::solidTexture(20, 20, {0, 255, 0, 255}));
    green->setAnchorPoint({0, 0});
    open->drawNode(green.get());
    RefPtr<Image> seen = open->newImage(true);
    open->end();
    EXPECT_EQ(seen->getPixel(10, 10).g, 255);
}

} // namespace
