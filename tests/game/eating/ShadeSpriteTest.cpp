// Mip::ShadeSprite: set-up from files and from sprites, the move held and paused
// in any pattern ending exactly after the whole distance, the end reported once,
// the reset, and the source showing only inside its (widened) outline.
#include "EatingFixture.h"

#include "common/eating/ShadeSprite.h"

namespace {

class ShadeSpriteTest : public EatingFixture {
protected:
    // A 40 x 90 source sinking (or rising) inside a mask of the same size: 3 s at the default speed.
    Mip::ShadeSprite* make(Mip::shde_action_type type) {
        eng::Sprite* src = sprite(40, 90, kBlue, {0, type == 0 ? 90.0f : 0.0f});
        src->setAnchorPoint({0, type == 0 ? 1.0f : 0.0f});
        eng::Sprite* mask = sprite(40, 90, kRed, {0, 0});
        mask->setAnchorPoint({0, 0});
        Mip::ShadeSprite* shade = Mip::ShadeSprite::create(src, mask, type);
        shade->endCallback = [this](Mip::ShadeSprite*) { ++ends; };
        scene->addChild(shade);
        return shade;
    }
    int ends = 0;
};

TEST_F(ShadeSpriteTest, SetUpFromFilesPlacesTheSourceByItsActionType) {
    const std::string src = pictureFile("src.png", 40, 60, kBlue);
    const std::string mask = pictureFile("mask.png", 50, 80, kRed);
    const struct {
        Mip::shde_action_type type;
        eng::Vec2 anchor;
    } cases[] = {{0, {0, 1}}, {1, {0, 0}}, {7, {0.5f, 0.5f}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Mip::ShadeSprite* shade = Mip::ShadeSprite::create(src, mask, {3, 70}, {4, 5}, c.type, 0.5f);
        ASSERT_TRUE(shade);
        EXPECT_EQ(shade->getSrcSprite()->getAnchorPoint(), c.anchor);
        EXPECT_EQ(shade->getSrcSprite()->getPosition(), (eng::Vec2{3, 70}));
        EXPECT_EQ(shade->getMaskSprite()->getAnchorPoint(), (eng::Vec2{0, 0}));
        EXPECT_EQ(shade->getMaskSprite()->getPosition(), (eng::Vec2{4, 5}));
        EXPECT_EQ(shade->getContentSize(), (eng::Size{50, 80}));
        EXPECT_EQ(shade->getAnchorPoint(), (eng::Vec2{0.5f, 0.5f}));
        EXPECT_FLOAT_EQ(shade->getDistance(), 30); // half the source's height
        EXPECT_FLOAT_EQ(shade->getStartY(), 70);
        EXPECT_EQ(shade->getActionType(), c.type);
    }
    const std::string missing = (temp / "nothing.png").string();
    EXPECT_EQ(Mip::ShadeSprite::create(missing, mask, {0, 0}, {0, 0}, 1, 1), nullptr);
    EXPECT_EQ(Mip::ShadeSprite::create(src, missing, {0, 0}, {0, 0}, 1, 1), nullptr);
    EXPECT_EQ(Mip::ShadeSprite::create(nullptr, sprite(4, 4, kRed, {0, 0}), 1), nullptr);
}

TEST_F(ShadeSpriteTest, HeldInAnyPatternItEndsAfterTheWholeDistanceAtItsEnd) {
    // Holds and pauses in turn, in seconds; the holds add up to 90 / 30 = 3 s.
    const std::vector<std::vector<double>> patterns = {
        {3.0}, {1.5, 2.0, 1.5}, {0.5, 0.3, 0.5, 0.3, 0.5, 0.3, 0.5, 0.3, 0.5, 0.3, 0.5}, {0.25, 5.0, 2.75}};
    for (Mip::shde_action_type type : {0, 1}) {
        for (const auto& pattern : patterns) {
            SCOPED_TRACE(testing::Message() << "type " << type << ", " << pattern.size() << " parts");
            ends = 0;
            Mip::ShadeSprite* shade = make(type);
            const float start = shade->getSrcSprite()->getPositionY();
            for (std::size_t i = 0; i < pattern.size(); ++i) {
                const bool holding = i % 2 == 0;
                const bool last = i + 1 == pattern.size();
                if (holding) shade->resumAction();
                driver.advance(pattern[i] - (last ? 1.0 / 60 : 0));
                if (last) {
                    EXPECT_EQ(ends, 0) << "ended a tick early";
                    driver.step();
                }
                if (holding && !last) shade->pasuAction();
            }
            EXPECT_EQ(ends, 1);
            EXPECT_TRUE(shade->isEnded());
            EXPECT_FLOAT_EQ(shade->getSrcSprite()->getPositionY(), type == 0 ? start + 90 : start - 90);
            shade->removeFromParent();
        }
    }
}

TEST_F(ShadeSpriteTest, AfterTheEndNothingMovesItAgainUntilReset) {
    Mip::ShadeSprite* shade = make(1);
    shade->resumAction();
    driver.advance(3.1);
    ASSERT_EQ(ends, 1);
    for (int i = 0; i < 3; ++i) {
        shade->pasuAction();
        shade->resumAction();
        driver.advance(1);
    }
    EXPECT_EQ(ends, 1);
    EXPECT_FLOAT_EQ(shade->getSrcSprite()->getPositionY(), -90);

    shade->resetScrSprite();
    EXPECT_FLOAT_EQ(shade->getSrcSprite()->getPositionY(), 0);
    EXPECT_FALSE(shade->isEnded());
    EXPECT_FALSE(shade->isMoving());
    shade->setSpeed(90); // 1 s for the whole way now
    shade->resumAction();
    driver.advance(0.5);
    shade->resetScrSprite(); // stops a move under way too
    driver.advance(1);
    EXPECT_FLOAT_EQ(shade->getSrcSprite()->getPositionY(), 0);
    shade->resumAction();
    driver.advance(1);
    EXPECT_EQ(ends, 2);
}

TEST_F(ShadeSpriteTest, TheSourceShowsOnlyInsideTheOutlineAndWhatWidensIt) {
    // A 40 x 40 outline widened by a second 40 x 40 above it; the source hangs from its top
    // left corner at the first one's top and rises.
    eng::Sprite* src = sprite(40, 40, kBlue, {0, 40});
    src->setAnchorPoint({0, 1});
    eng::Sprite* mask = sprite(40, 40, kRed, {0, 0});
    mask->setAnchorPoint({0, 0});
    eng::Sprite* wider = sprite(40, 40, kRed, {0, 40});
    wider->setAnchorPoint({0, 0});
    mask->addChild(wider);
    Mip::ShadeSprite* shade = Mip::ShadeSprite::create(src, mask, 0);
    shade->setPosition({20, 20}); // its bottom-left corner at the picture's
    scene->addChild(shade);

    Drawn before = draw(shade, 40, 100);
    EXPECT_EQ(before.at(20, 20), kBlue);
    EXPECT_EQ(before.at(20, 60).a, 0) << "the outline alone shows nothing";

    shade->setDistance(100);
    shade->setSpeed(50);
    shade->resumAction();
    driver.advance(1); // risen by 50: from 50 to 90
    Drawn after = draw(shade, 40, 100);
    EXPECT_EQ(after.at(20, 20).a, 0);
    EXPECT_EQ(after.at(20, 75), kBlue);
    EXPECT_EQ(after.at(20, 85).a, 0) << "above the outline";
}

} // namespace
