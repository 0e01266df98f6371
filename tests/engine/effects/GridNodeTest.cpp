/*
 * Checks a node that draws its children through a deformable grid of vertices. One test lets the
 * Liquid action move the vertices over time and compares them with their original places. The
 * other sets the vertices by hand, draws into a pixel canvas and reads single pixels, with the
 * grid on and then off.
 */
#include "engine/effects/GridNode.h"
#include "../render/PixelCanvas.h"
#include "engine/effects/Liquid.h"
#include "engine/hosts/HeadlessDriver.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {
struct GridNodeTest : ::testing::Test {
    // Both singletons keep state between tests, so they are dropped here and the next test starts
    // with fresh ones.
    void TearDown() override {
        TextureCache::destroyInstance();
        Director::destroyInstance();
    }
};
} // namespace

TEST_F(GridNodeTest, LiquidMovesInnerVerticesAndKeepsTheBorder) {
    HeadlessDriver driver;
    Scene* scene = Scene::create();
    driver.start(scene);
    GridNode* grid = GridNode::create();
    scene->addChild(grid);
    grid->runAction(Liquid::create(4.0f, 4, 4, 8, 7.0f));
    driver.advance(0.3);
    ASSERT_TRUE(grid->isGridActive());
    bool innerMoved = false;
    // Four cells a side have five vertices a side, hence the inclusive bounds. Indexes 0 and 4 are
    // the border.
    for (int j = 0; j <= 4; ++j)
        for (int i = 0; i <= 4; ++i) {
            const Vec2 d = grid->vertex(i, j) - grid->originalVertex(i, j);
            const bool border = i == 0 || j == 0 || i == 4 || j == 4;
            if (border)
                EXPECT_EQ(d, Vec2::ZERO) << i << "," << j;
            else {
                // The displacement is bounded by the 7.0f given to Liquid, with a little room for
                // float rounding.
                EXPECT_LE(std::fabs(d.x), 7.0f + 1e-3f);
                EXPECT_LE(std::fabs(d.y), 7.0f + 1e-3f);
                innerMoved = innerMoved || d.length() > 0.1f;
            }
        }
    EXPECT_TRUE(innerMoved);
    grid->stopAllActions();
    EXPECT_FALSE(grid->isGridActive());
}

TEST_F(GridNodeTest, DeformedDrawingMovesTheContentWithItsVertices) {
    test::PixelCanvas canvas(64, 64);
    // No scene owns this tree, so the RefPtr keeps it alive through both drawings.
    RefPtr<Node> root = Node::create();
    GridNode* grid = GridNode::create();
    root->addChild(grid);
    Sprite* square = Sprite::createWithTexture(test::solidTexture(16, 16, {255, 0, 0, 255}));
    square->setAnchorPoint({0, 0});
    square->setPosition(24, 24);
    grid->addChild(square);
    // One cell over the canvas: shift every vertex right by 10 points.
    Director::getInstance()->getOpenGLView().setFrameSize({64, 64});
    // Frame and design size equal the canvas, so one point is one pixel and the pixel checks below
    // hold.
    Director::getInstance()->getOpenGLView().setDesignResolutionSize(64, 64, ResolutionPolicy::ShowAll);
    grid->setGridSize(1, 1);
    for (int j = 0; j <= 1; ++j)
        for (int i = 0; i <= 1; ++i)
            grid->setVertex(i, j, grid->originalVertex(i, j) + Vec2{10, 0});
    grid->setGridActive(true);
    canvas.draw(*root);
    // The square covers x 24 to 40 and is shifted to 34 to 50. Pixels 36 and 47 must therefore be
    // red, and 26, inside the old place only, must be empty.
    EXPECT_TRUE(test::near(canvas.at(36, 30), {255, 0, 0, 255}));
    EXPECT_TRUE(test::near(canvas.at(47, 30), {255, 0, 0, 255}));
    EXPECT_EQ(canvas.at(26, 30).a, 0);
    // Without the grid the square is back in place.
    grid->setGridActive(false);
    test::PixelCanvas plain(64, 64);
    plain.draw(*root);
    EXPECT_TRUE(test::near(plain.at(26, 30), {255, 0, 0, 255}));
}
