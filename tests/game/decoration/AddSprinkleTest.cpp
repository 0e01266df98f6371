// The sprinkle shaker: the silhouette read from a picture of its parent, where the grains of a
// tap come to rest, the ones dropped, the taps it takes, and silhouettes with no room for a grain.
#include "ItemFixture.h"

#include "common/decoration/AddSprinkle.h"
#include "common/decoration/PicHelp.h"

#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"

#include "engine/base/Random.h"

#include <cstdlib>
#include <set>

namespace {

using eng::Vec2;

// A picture of `size`, transparent but for the opaque rectangle `solid` (from the bottom left).
eng::Texture* silhouette(eng::Size size, eng::Rect solid, unsigned char alpha = 255) {
    eng::Image* image = eng::Image::create(static_cast<int>(size.width), static_cast<int>(size.height));
    for (int x = 0; x < size.width; ++x)
        for (int y = 0; y < size.height; ++y)
            if (solid.containsPoint({x + 0.5f, y + 0.5f}))
                image->setPixel(x, static_cast<int>(size.height) - 1 - y, {200, 120, 60, alpha});
    return eng::Texture::createWithImage(image);
}

class AddSprinkleTest : public ItemFixture {
protected:
    // A 100 x 100 parent at (100, 100) showing `solid`, with a measured shaker of one grain picture.
    AddSprinkle* shakerOver(eng::Rect solid) {
        parent = eng::Node::create();
        parent->setContentSize({100, 100});
        parent->setPosition(100, 100);
        scene->addChild(parent);
        eng::Sprite* picture = eng::Sprite::createWithTexture(silhouette({100, 100}, solid));
        picture->setAnchorPoint({0, 0});
        parent->addChild(picture);
        AddSprinkle* shaker = AddSprinkle::create();
        parent->addChild(shaker, 1);
        shaker->caculatePos();
        grainTexture = pictureOfSize({6, 6});
        auto* frame = eng::SpriteFrame::createWithTexture(grainTexture.get(), {0, 0, 6, 6});
        eng::SpriteFrameCache::getInstance()->addSpriteFrame(frame, "grain.png");
        shaker->setSprinklePath({"grain.png"});
        driver.step();
        return shaker;
    }
    static std::vector<eng::Node*> grains(AddSprinkle* shaker) { return shaker->getChildren(); }
    eng::Vec2 world(Vec2 inParent) const { return parent->convertToWorldSpace(inParent); }

    eng::Node* parent = nullptr;
    eng::RefPtr<eng::Texture> grainTexture;
};

TEST(PicHelpTest, ReadsTheHighestAndLowestOpaquePixelOfEveryColumn) {
    eng::HeadlessDriver driver;
    driver.start(eng::Scene::create());
    eng::Image* image = eng::Image::create(4, 10);
    image->setPixel(1, 2, {0, 0, 0, 255}); // column 1: rows 2 to 6 from the top
    image->setPixel(1, 6, {0, 0, 0, 255});
    image->setPixel(2, 9, {0, 0, 0, 200}); // column 2: the bottom row only
    image->setPixel(3, 4, {0, 0, 0, 120}); // column 3: too faint to count
    eng::Sprite* sprite = eng::Sprite::createWithTexture(eng::Texture::createWithImage(image));
    sprite->setAnchorPoint({0, 0});
    eng::RenderTexture* picture = eng::RenderTexture::create(4, 10);
    picture->begin();
    picture->drawNode(sprite);
    picture->end();
    std::vector<int> tops{7}, bottoms{7};
    PicHelp::caluteImage(picture, tops, bottoms);
    EXPECT_EQ(tops, (std::vector<int>{0, 8, 1, 0}));
    EXPECT_EQ(bottoms, (std::vector<int>{0, 4, 1, 0}));
    eng::Director::destroyInstance();
}

TEST_F(AddSprinkleTest, GrainsFallFromTheTapToJustBelowTheTopOfTheSilhouette) {
    AddSprinkle* shaker = shakerOver({20, 30, 60, 40}); // columns 20..79, rows 30..69 from the bottom
    EXPECT_EQ(shaker->getTops()[50], 70);
    EXPECT_EQ(shaker->getBottoms()[50], 31);
    EXPECT_EQ(shaker->getTops()[5], 0);
    int told = 0;
    shaker->touchEndCallback = [&](eng::Touch*) {
        EXPECT_TRUE(grains(shaker).empty()) << "told first";
        ++told;
    };
    driver.tap(world({50, 90}));
    EXPECT_EQ(told, 1);
    const auto made = grains(shaker);
    ASSERT_FALSE(made.empty());
    EXPECT_LE(made.size(), 6u);
    std::set<float> rests;
    driver.advance(1);
    for (eng::Node* grain : made) {
        EXPECT_TRUE(grain->isVisible());
        EXPECT_GE(grain->getPositionX(), 30) << "10 columns inside the left edge";
        EXPECT_LE(grain->getPositionX(), 67) << "12 columns inside the right edge";
        EXPECT_GE(grain->getPositionY(), 31) << "never below the lowest opaque pixel";
        EXPECT_LE(grain->getPositionY(), 69);
        rests.insert(grain->getPositionY());
        const float scale = grain->getScale();
        EXPECT_TRUE(scale > 0.55f && scale < 0.95f);
    }
    EXPECT_EQ(rests.size(), made.size()) << "no two grains of a tap rest at the same height";
}

TEST_F(AddSprinkleTest, TheFirstFourGrainsFallAtOnceTheOthersLater) {
    AddSprinkle* shaker = shakerOver({0, 0, 100, 60});
    for (int attempt = 0; attempt < 20 && grains(shaker).size() < 5; ++attempt) {
        shaker->removeAllChildren();
        shaker->sprinkleAt(99);
    }
    const auto made = grains(shaker);
    ASSERT_GE(made.size(), 5u);
    driver.step();
    int shown = 0;
    for (eng::Node* grain : made)
        shown += grain->isVisible();
    EXPECT_EQ(shown, 4);
    driver.advance(0.16);
    for (eng::Node* grain : made)
        EXPECT_TRUE(grain->isVisible());
}

struct DroppedCase {
    const char* name;
    eng::Rect solid;
    float tapY; // in the parent
};

class AddSprinkleNoGrain : public AddSprinkleTest, public ::testing::WithParamInterface<DroppedCase> {};

TEST_P(AddSprinkleNoGrain, MakesNone) {
    const DroppedCase& c = GetParam();
    AddSprinkle* shaker = shakerOver(c.solid);
    for (int i = 0; i < 10; ++i)
        shaker->sprinkleAt(c.tapY);
    EXPECT_TRUE(grains(shaker).empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, AddSprinkleNoGrain,
                         ::testing::Values(
                             // Every grain would rest on the lowest opaque pixel, above where it starts.
                             DroppedCase{"TapBelowTheSilhouette", {20, 50, 60, 30}, 40},
                             // No room between 10 columns in from the left and 12 in from the right.
                             DroppedCase{"TwentyOneColumns", {20, 0, 21, 60}, 90},
                             DroppedCase{"TwentyTwoColumns", {20, 0, 22, 60}, 90},
                             DroppedCase{"NoSilhouette", {0, 0, 0, 0}, 90}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AddSprinkleTest, TwentyThreeColumnsGiveGrainsInTheirOneColumn) {
    AddSprinkle* shaker = shakerOver({20, 0, 23, 60});
    shaker->sprinkleAt(90);
    ASSERT_FALSE(grains(shaker).empty());
    for (eng::Node* grain : grains(shaker))
        EXPECT_FLOAT_EQ(grain->getPositionX(), 30);
}

TEST_F(AddSprinkleTest, GrainsOfAFlatSilhouetteAllRestAtOneHeightSoOneIsKept) {
    AddSprinkle* shaker = shakerOver({0, 40, 100, 1}); // one row: top and bottom the same
    shaker->sprinkleAt(90);
    ASSERT_EQ(grains(shaker).size(), 1u);
    driver.advance(1);
    EXPECT_FLOAT_EQ(grains(shaker).front()->getPositionY(), 41);
}

TEST_F(AddSprinkleTest, TakesTapsOnlyOverItsWidthWithGrainPicturesWhileEnabled) {
    AddSprinkle* shaker = shakerOver({0, 0, 100, 60});
    int told = 0;
    shaker->touchEndCallback = [&](eng::Touch*) { ++told; };
    driver.tap(world({-20, 80})); // left of the measured width
    shaker->setEnable(false);
    driver.tap(world({50, 80}));
    shaker->setEnable(true);
    shaker->setSprinklePath({});
    driver.tap(world({50, 80}));
    EXPECT_EQ(told, 0);
    EXPECT_TRUE(grains(shaker).empty());
    shaker->setSprinklePath({"grain.png"});
    driver.tap(world({50, 700})); // far above the parent, still below the top of the screen
    EXPECT_EQ(told, 1);
}

// A cupful of taps: past kMostLooseGrains settled grains the shaker draws them into one picture
// under the grains still falling, so the grains left as nodes stay few, and the food looks as it
// did with every grain a node of its own.
TEST_F(AddSprinkleTest, SettledGrainsBecomeOnePictureThatLooksTheSame) {
    std::vector<eng::Color4B> looks[2];
    std::size_t nodes[2] = {};
    for (bool merging : {false, true}) {
        SCOPED_TRACE(merging ? "merging" : "every grain a node");
        eng::Random::seed(5);
        AddSprinkle* shaker = shakerOver({0, 0, 100, 60});
        if (!merging) shaker->setMostLooseGrains(1000000);
        for (int tap = 0; tap < 60; ++tap) {
            shaker->sprinkleAt(99);
            driver.advance(0.1);
            EXPECT_LE(shaker->getLooseGrains(), merging ? AddSprinkle::kMostLooseGrains + 1 : 1000000u);
        }
        driver.advance(2);
        nodes[merging] = grains(shaker).size();
        EXPECT_EQ(shaker->getMergedGrains() != nullptr, merging);
        // The parent drawn on its own, at the origin.
        parent->setPosition(0, 0);
        eng::RenderTexture* picture = eng::RenderTexture::create(100, 100);
        picture->begin();
        picture->drawNode(parent);
        picture->end();
        eng::RefPtr<eng::Image> image(picture->newImage());
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                looks[merging].push_back(image->getPixel(x, y));
        parent->removeFromParent();
    }
    EXPECT_GT(nodes[false], 250u);
    EXPECT_LE(nodes[true], AddSprinkle::kMostLooseGrains + 1);
    int different = 0;
    for (std::size_t i = 0; i < looks[0].size(); ++i) {
        const eng::Color4B a = looks[0][i], b = looks[1][i];
        different += std::abs(a.r - b.r) > 8 || std::abs(a.g - b.g) > 8 || std::abs(a.b - b.b) > 8 ||
                     std::abs(a.a - b.a) > 8;
    }
    EXPECT_EQ(different, 0);
}

} // namespace
