#include "engine/hosts/SceneFrameSource.h"

#include "engine/hosts/HeadlessDriver.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <vector>

using namespace eng;

namespace {

struct SceneFrameSourceTest : ::testing::Test {
    void TearDown() override { Director::destroyInstance(); }
};

// A red lower half of the design area must reach the window's buffer as opaque
// ARGB8888 in its lower rows, each row at the window's own stride.
TEST_F(SceneFrameSourceTest, TheRunningSceneLandsInTheWindowBufferRowByRow) {
    Director* d = Director::getInstance();
    d->getOpenGLView().setFrameSize({64, 96});
    d->getOpenGLView().setDesignResolutionSize(640, 960, ResolutionPolicy::ShowAll);
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create({255, 0, 0, 255}, 640, 480));
    HeadlessDriver driver;
    driver.start(scene);

    const int w = 64, h = 96, strideWords = 70; // the window's rows are padded
    const std::uint32_t untouched = 0x12345678;
    std::vector<std::uint32_t> buffer(static_cast<std::size_t>(strideWords) * h, untouched);
    SceneFrameSource source;
    source.renderFrame(buffer.data(), w, h, strideWords * 4);

    auto at = [&](int x, int y) { return buffer[static_cast<std::size_t>(y) * strideWords + x]; };
    EXPECT_EQ(at(32, 80), 0xFFFF0000u); // lower half: the layer
    EXPECT_EQ(at(0, 95), 0xFFFF0000u);
    EXPECT_NE(at(32, 10), 0xFFFF0000u); // upper half: the clear colour
    EXPECT_NE(at(32, 10), untouched);
    EXPECT_EQ(at(66, 50), untouched); // padding beyond the row is left alone
}

} // namespace
