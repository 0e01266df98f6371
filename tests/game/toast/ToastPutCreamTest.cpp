// Spreading onto the toast: bowls are scooped in their order and run empty below their threshold,
// leaving at the next drop on their side; the hand shows the way to the toast at every spoonful; a patch
// lands where the spoon lets go, kept clear of the spread's edges; the next button shows at the fifth
// spoonful; leaving saves the spread as the hand-over picture (afresh, not from the texture cache), also when
// next is tapped while the next scoop is still being set up; with every bowl empty the step leaves by itself,
// and the sprinkles show what it saved.
#include "game/toast/SpoonFixture.h"

#include "toast/ToastAddSpinkleLayer.h"
#include "toast/ToastPutCream.h"

#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Transition.h"

#include <filesystem>

namespace {

class ToastPutCreamTest : public SpoonFixture {
protected:
    void SetUp() override {
        SpoonFixture::SetUp();
        start("ToastPutCream");
        ASSERT_TRUE(step = top<ToastPutCream>());
        driver.advance(4.3); // the toast, the five bowls and then the spoon have arrived
    }
    eng::Node* container() const { return driver.find("creamcontainer"); }
    eng::Node* spread(const std::string& bowl) const {
        return driver.find(bowl)->getChildByName("bowlInner");
    }
    // A stroke down and to the left from the middle of a bowl; the scoop takes a second.
    void scoop(const std::string& bowl) {
        strokeFrom(driver.centreOf(driver.find(bowl)), {-24, -24});
        driver.advance(1.05);
    }
    // The spoon let go with its dropping point at `place` in the spread's space, and the drop done.
    void drop(eng::Vec2 place) {
        carry({20, 20}, container()->convertToWorldSpace(place));
        driver.advance(0.5 + 0.95);
    }
    std::vector<eng::Node*> patches() const {
        std::vector<eng::Node*> out;
        for (eng::Node* c : container()->getChildren())
            out.push_back(c);
        return out;
    }
    std::string handOver() const { return eng::FileUtils::getInstance().getWritablePath() + "fileImage.png"; }
    ToastPutCream* step = nullptr;
};

TEST_F(ToastPutCreamTest, BowlsAreTriedInOrderAndABowlOfOneRunsEmptyAfterTwoScoops) {
    const float before = spread("blue")->getScale();
    ASSERT_FLOAT_EQ(before, 1.0f);
    scoop("blue");
    EXPECT_EQ(step->getCurrentBowl(), 0);
    EXPECT_FLOAT_EQ(spread("blue")->getScale(), 0.6f);
    EXPECT_TRUE(driver.find("finger")->isVisible()) << "the hand shows the way to the toast";
    drop({160, 160});
    driver.advance(1.0);
    EXPECT_FALSE(driver.find("finger")->isVisible()) << "no hand at the spoon after the first scoop";
    scoop("blue");
    EXPECT_FALSE(spread("blue")->isVisible());
    EXPECT_TRUE(step->isBowlEmpty(0));
    eng::RefPtr<eng::Node> blue(driver.find("blue"));
    const float home = blue->getPositionX();
    drop({160, 160});
    EXPECT_LT(blue->getPositionX(), home) << "to the left, the toast's side it is on";
    driver.advance(0.9);
    EXPECT_EQ(driver.find("blue"), nullptr) << "the empty bowl left at the drop";
    driver.advance(0.1);
    // An empty bowl's place no longer counts: a stroke there scoops nothing, the next bowl does.
    scoop("green");
    EXPECT_EQ(step->getCurrentBowl(), 1);
}

TEST_F(ToastPutCreamTest, APatchLandsWhereTheSpoonLetsGoKeptClearOfTheEdges) {
    const eng::Size size = container()->getContentSize();
    const struct {
        eng::Vec2 release, patch;
    } cases[] = {
        {{150, 150}, {150, 150}},
        {{10, 10}, {90, 75}},
        {{size.width - 20, size.height - 20}, {size.width - 90, size.height - 100}},
    };
    const char* bowls[] = {"red", "purple", "yellow"};
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        scoop(bowls[k]);
        drop(cases[k].release);
        ASSERT_EQ(patches().size(), k + 1);
        EXPECT_NEAR(patches().back()->getPositionX(), cases[k].patch.x, 0.01) << k;
        EXPECT_NEAR(patches().back()->getPositionY(), cases[k].patch.y, 0.01) << k;
        EXPECT_FLOAT_EQ(patches().back()->getScale(), 1.0f);
        driver.advance(1.0);
    }
}

TEST_F(ToastPutCreamTest, NextShowsAtTheFifthSpoonfulAndLeavingSavesTheSpreadAfresh) {
    // A picture saved by an earlier game, in the texture cache and still shown.
    eng::Image* old = eng::Image::create(4, 4, eng::Color4B::WHITE);
    ASSERT_TRUE(old && old->saveToFile(handOver(), true));
    eng::Texture* cached = eng::TextureCache::getInstance()->addImage(handOver());
    ASSERT_TRUE(cached);
    step->addChild(eng::Sprite::createWithTexture(cached));

    eng::Node* next = driver.find("btn_next");
    for (int k = 0; k < 5; ++k) {
        EXPECT_FALSE(next->isVisible()) << k;
        scoop(step->getColourNames()[k]);
        drop({100 + 20.0f * k, 120});
        driver.advance(1.0);
    }
    EXPECT_TRUE(next->isVisible());
    EXPECT_EQ(next->getNumberOfRunningActions(), 0u) << "it does not pulse";
    driver.tap(next);
    EXPECT_TRUE(step->isLeaving());
    driver.advance(1.75);
    EXPECT_EQ(eng::TextureCache::getInstance()->getTextureForKey(handOver()), cached);
    driver.advance(0.1);
    eng::Texture* fresh = eng::TextureCache::getInstance()->addImage(handOver());
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, cached);
    EXPECT_EQ(fresh->getPixelsWide(), int(container()->getContentSize().width) + 100);
    eng::Image* saved = eng::Image::createWithImageFile(handOver());
    ASSERT_TRUE(saved);
    const eng::Size size = container()->getContentSize();
    EXPECT_EQ(saved->getWidth(), int(size.width) + 100);
    EXPECT_EQ(saved->getHeight(), int(size.height) + 100);
    EXPECT_EQ(container()->getPosition(), (eng::Vec2{165, 180})) << "put back where it was";
    EXPECT_EQ(container()->getAnchorPoint(), (eng::Vec2{0.5f, 0.5f}));
}

TEST_F(ToastPutCreamTest, NextTappedAsItAppearsEndsTheStepWithoutANewScoopOnTheLeavingSpoon) {
    for (int k = 0; k < 5; ++k) {
        scoop(step->getColourNames()[k]);
        drop({120, 120});
        if (k < 4) driver.advance(1.0);
    }
    eng::RefPtr<eng::Node> spoonNode(spoon());
    ASSERT_TRUE(driver.find("btn_next")->isVisible());
    driver.advance(0.3);
    driver.tap(driver.find("btn_next")); // the scoop would be set up again 0.7 s from now
    driver.advance(1.0);
    EXPECT_TRUE(spoonNode->getComponents().empty()) << "no scooping set up on the spoon that left";
    EXPECT_EQ(spoonNode->getParent(), nullptr);
    EXPECT_FALSE(driver.find("finger")->isVisible());
    driver.advance(1.0);
    EXPECT_TRUE(std::filesystem::exists(handOver()));
}

TEST_F(ToastPutCreamTest, TheStepLeavesByItselfWhenEveryBowlIsEmpty) {
    for (const std::string& bowl : step->getColourNames())
        spread(bowl)->setScale(0.5f); // one scoop each
    for (int k = 0; k < 5; ++k) {
        scoop(step->getColourNames()[k]);
        drop({120, 120});
        if (k < 4) driver.advance(1.0);
    }
    EXPECT_FALSE(step->isLeaving());
    driver.advance(1.05);
    EXPECT_TRUE(step->isLeaving());
    EXPECT_TRUE(step->getStudioLayer()->getIsChange()) << "its buttons are locked";
    driver.advance(1.85);
    EXPECT_TRUE(std::filesystem::exists(handOver()));
    // A fade through white to the sprinkles, which show the spread just saved.
    EXPECT_TRUE(dynamic_cast<eng::TransitionFade*>(driver.runningScene()));
    driver.advance(2.1);
    ASSERT_TRUE(top<ToastAddSpinkleLayer>());
    eng::Node* spread = driver.find("cremStart");
    ASSERT_TRUE(spread);
    EXPECT_EQ(spread->getContentSize().width, 320 + 100);
}

} // namespace
