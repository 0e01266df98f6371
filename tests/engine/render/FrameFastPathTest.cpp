// Pixel tests of the renderer's fast paths against its general ones: the grid
// mesh drawn through our blitter (no seam, no doubled pixel along shared
// triangle edges), a frame drawn under a pixel-scale cap (the same picture,
// smaller) and a sprite hidden by an opaque child left undrawn.
#include "PixelCanvas.h"
#include "engine/effects/GridNode.h"
#include "engine/hosts/Screenshot.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

struct FrameFastPathTest : ::testing::Test {
    void TearDown() override {
        TextureCache::destroyInstance();
        Director::destroyInstance();
    }
};

// An undisplaced grid of 4 x 4 cells (32 triangles) over a half-transparent square must give
// exactly the plain drawing: a pixel drawn twice along an edge would be more opaque, a pixel
// left out would be empty.
TEST_F(FrameFastPathTest, AnUndisplacedGridMeshDrawsEveryPixelOnce) {
    Director::getInstance()->getOpenGLView().setFrameSize({64, 64});
    Director::getInstance()->getOpenGLView().setDesignResolutionSize(64, 64, ResolutionPolicy::ShowAll);
    RefPtr<Node> root = Node::create();
    GridNode* grid = GridNode::create();
    root->addChild(grid);
    Sprite* square = Sprite::createWithTexture(test::solidTexture(40, 40, {255, 0, 0, 128}));
    square->setAnchorPoint({0, 0});
    square->setPosition(12, 12);
    grid->addChild(square);
    grid->setGridSize(4, 4);

    test::PixelCanvas plain(64, 64, {0, 0, 255, 255});
    plain.draw(*root);
    grid->setGridActive(true);
    test::PixelCanvas meshed(64, 64, {0, 0, 255, 255});
    meshed.draw(*root);
    for (int y = 8; y < 56; ++y)
        for (int x = 8; x < 56; ++x)
            ASSERT_TRUE(test::near(meshed.at(x, y), plain.at(x, y), 1)) << x << "," << y;
}

// Capped at one pixel per point, a frame whose view asks for two is drawn at half the size,
// every pixel where the full frame has it.
TEST_F(FrameFastPathTest, ACappedFrameIsTheFullFrameSmaller) {
    Director* d = Director::getInstance();
    d->getOpenGLView().setFrameSize({128, 192});
    d->getOpenGLView().setDesignResolutionSize(64, 96, ResolutionPolicy::ShowAll);
    Scene* scene = Scene::create();
    LayerColor* lower = LayerColor::create({255, 0, 0, 255}, 64, 48);
    scene->addChild(lower);
    LayerColor* corner = LayerColor::create({0, 255, 0, 255}, 16, 16);
    corner->setPosition(48, 80);
    scene->addChild(corner);
    d->runWithScene(scene);
    d->tick();

    CairoRenderer full, capped;
    capped.setMaxPixelScale(1.0f);
    renderScene(full, *d);
    renderScene(capped, *d);
    ASSERT_EQ(full.getWidth(), 128);
    ASSERT_EQ(full.getHeight(), 192);
    ASSERT_EQ(capped.getWidth(), 64);
    ASSERT_EQ(capped.getHeight(), 96);
    auto px = [](const CairoRenderer& r, int x, int yFromTop) {
        return reinterpret_cast<const std::uint32_t*>(r.getData() + std::size_t(yFromTop) * r.getStride())[x];
    };
    const int probes[][2] = {{32, 80}, {0, 95}, {32, 10}, {56, 8}, {40, 8}, {63, 47}, {63, 48}};
    for (const auto& p : probes)
        EXPECT_EQ(px(capped, p[0], p[1]), px(full, p[0] * 2 + 1, p[1] * 2 + 1)) << p[0] << "," << p[1];
    EXPECT_EQ(px(capped, 56, 8), 0xFF00FF00u); // the green corner, top right
    EXPECT_EQ(px(capped, 32, 80), 0xFFFF0000u);

    // A renderer that gave its pixels back draws the same frame again.
    const std::vector<unsigned char> before(full.getData(),
                                            full.getData() + std::size_t(full.getStride()) * 192);
    full.releasePixels();
    EXPECT_EQ(full.getData(), nullptr);
    renderScene(full, *d);
    ASSERT_NE(full.getData(), nullptr);
    EXPECT_EQ(std::vector<unsigned char>(full.getData(), full.getData() + before.size()), before);
}

// A 40 x 40 red sprite with a child laid over it (a high-resolution picture of twice the pixels
// at half scale, as a background's overlay is): left undrawn only when the child hides all of it.
// Where it is drawn, its red shows at the corner the child leaves.
TEST_F(FrameFastPathTest, ASpriteIsLeftUndrawnOnlyWhereAnOpaqueChildHidesAllOfIt) {
    struct Case {
        const char* name;
        std::uint8_t childAlpha = 255; // of the child's picture
        std::uint8_t childOpacity = 255, parentOpacity = 255;
        float childScale = 0.5f, rotation = 0;
        Vec2 position{20, 20};
        int z = 0;
        bool visible = true, additive = false;
        bool hidden = false;
    };
    const Case cases[] = {
        {.name = "covering", .hidden = true},
        {.name = "translucent picture", .childAlpha = 200},
        {.name = "child at half opacity", .childOpacity = 128},
        {.name = "parent at half opacity, cascaded", .parentOpacity = 128},
        {.name = "smaller", .childScale = 0.45f},
        {.name = "shifted", .position = {21, 20}},
        {.name = "rotated", .rotation = 10},
        {.name = "drawn before", .z = -1},
        {.name = "invisible", .visible = false},
        {.name = "added on", .additive = true},
    };
    Director::getInstance()->getOpenGLView().setFrameSize({64, 64});
    Director::getInstance()->getOpenGLView().setDesignResolutionSize(64, 64, ResolutionPolicy::ShowAll);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Node> root = Node::create();
        Sprite* parent = Sprite::createWithTexture(test::solidTexture(40, 40, {255, 0, 0, 255}));
        parent->setAnchorPoint({0, 0});
        parent->setPosition(12, 12);
        parent->setCascadeOpacityEnabled(true);
        parent->setOpacity(c.parentOpacity);
        root->addChild(parent);
        Sprite* child = Sprite::createWithTexture(test::solidTexture(80, 80, {0, 255, 0, c.childAlpha}));
        child->setScale(c.childScale);
        child->setRotation(c.rotation);
        child->setPosition(c.position);
        child->setOpacity(c.childOpacity);
        child->setVisible(c.visible);
        if (c.additive) child->setBlendFunc(BlendFunc::ADDITIVE);
        parent->addChild(child, c.z);
        DrawState state;
        state.opacity = c.parentOpacity / 255.0f;
        EXPECT_EQ(parent->isHiddenByChild(state), c.hidden);

        test::PixelCanvas canvas(64, 64, {0, 0, 255, 255});
        canvas.draw(*root);
        if (c.hidden) {
            EXPECT_TRUE(test::near(canvas.at(13, 13), {0, 255, 0, 255}, 0));
        }
        if (c.name == std::string("smaller")) {
            EXPECT_TRUE(test::near(canvas.at(13, 13), {255, 0, 0, 255}, 0));
        }
    }
}

} // namespace
