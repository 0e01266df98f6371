// EatSprite: which taps bite (the pictures' rectangles, transparent corners too),
// what a bite leaves (a hole in the food, the darker picture beneath in a ring),
// the crumbs, sound and callback, the self-measurement every 2 s and the reset.
#include "EatingFixture.h"

#include "app/JyVisibleRect.h"
#include "common/eating/EatSprite.h"

#include "engine/effects/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace {

using Op = eng::RecordingAudioBackend::Op;

// Darkened by addDownSprite: 0.8 of each channel.
constexpr eng::Color4B kDarkRed{204, 0, 0, 255};

// Drives an EatSprite in an otherwise empty scene with simulated touches and clock time, then
// checks what it leaves behind. The cases build their sprites through make(), whose callbacks
// append to bites and reports, so a case reads its results from those two lists, the recorded
// sounds, the scene's children, the two stencil layers or pixels drawn off screen. The lists
// belong to the case and not to a sprite: a case that makes several sprites has to clear them and
// take each old sprite off the scene, or disable it, before tapping for the next.
class EatSpriteTest : public EatingFixture {
protected:
    // A 100 x 100 food picture centred on (200, 300) with a clear 25 x 25 top-left corner, and a
    // red one beneath it; bites of a 40 x 40 square.
    EatSprite* make(bool checkEnable = true) {
        EatSprite* eat = EatSprite::create();
        eat->bitePicture = pictureFile("bite.png", 40, 40, kRed);
        eat->particleFile = "biting.plist";
        eat->biteSound = "sound/eat 2.mp3";
        eat->setCheckEnable(checkEnable);
        // The food covers x 150 to 250 and y 250 to 350, its clear corner x 150 to 175 and y 325
        // to 350; the coordinates in the cases below are chosen from these edges.
        eat->addSprite(sprite(100, 100, kBlue, {200, 300}, 25));
        eat->addDownSprite(sprite(100, 100, kRed, {200, 300}));
        eat->biteCallback = [this](const eng::Vec2& at) { bites.push_back(at); };
        eat->percentCallback = [this](float f) { reports.push_back(f); };
        scene->addChild(eat);
        return eat;
    }
    // Matches the last nine characters, the length of "eat 2.mp3", so the folder in the recorded
    // path does not matter. The length is tested first because size() - 9 would wrap round for a
    // shorter path.
    std::size_t biteSounds() {
        std::size_t n = 0;
        for (const auto& call : audio().callsOf(Op::PlayEffect))
            n += call.path.size() >= 9 && call.path.compare(call.path.size() - 9, 9, "eat 2.mp3") == 0;
        return n;
    }
    // Looks at the scene's direct children only, so it counts crumbs that the sprite adds beside
    // itself, not inside itself.
    std::size_t crumbs() const {
        std::size_t n = 0;
        for (eng::Node* child : scene->getChildren())
            n += dynamic_cast<eng::ParticleSystem*>(child) != nullptr;
        return n;
    }
    std::vector<eng::Vec2> bites;
    // Gets one entry per percentCallback, which is how the cases tell a measurement that reports
    // from one that only counts the total.
    std::vector<float> reports;
};

TEST_F(EatSpriteTest, IsTheWindowSizedAtTheOrigin) {
    EatSprite* eat = make();
    EXPECT_EQ(eat->getContentSize(), (eng::Size{640, 960}));
    EXPECT_EQ(eat->getAnchorPoint(), (eng::Vec2{0, 0}));
    EXPECT_FALSE(eat->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(eat->getPosition(), (eng::Vec2{0, 0}));
    EXPECT_TRUE(eat->getEnable());
    EXPECT_EQ(eat->getFoodSprites().size(), 1u); // the picture beneath is no food
}

TEST_F(EatSpriteTest, TapsOnTheFoodsRectangleBiteAndOthersDoNot) {
    const struct {
        const char* what;
        eng::Vec2 at;
        bool enabled;
        bool bites;
    } cases[] = {
        {"middle", {200, 300}, true, true},          {"clear corner", {160, 340}, true, true},
        {"inside the edge", {249, 251}, true, true}, {"beside it", {260, 300}, true, false},
        {"below it", {200, 240}, true, false},       {"switched off", {200, 300}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bites.clear();
        audio().clearCalls();
        EatSprite* eat = make();
        eat->setEnable(c.enabled);
        // Press and lift are sent apart because the crumbs must be there after the press, while
        // the sound must wait for the lift.
        driver.touchDown(0, c.at);
        EXPECT_EQ(biteSounds(), 0u) << "the sound comes as the finger lifts";
        EXPECT_EQ(crumbs(), c.bites ? 1u : 0u);
        driver.touchUp(0, c.at);
        EXPECT_EQ(biteSounds(), c.bites ? 1u : 0u);
        // One bite puts one picture into each stencil; a tap that misses must leave both empty.
        EXPECT_EQ(eat->getMaksLayer()->getChildrenCount(), c.bites ? 1u : 0u);
        EXPECT_EQ(eat->getDownMaskLayer()->getChildrenCount(), c.bites ? 1u : 0u);
        if (c.bites) {
            EXPECT_EQ(bites, std::vector<eng::Vec2>{c.at});
            eng::Node* crumb = nullptr;
            for (eng::Node* child : scene->getChildren())
                if (dynamic_cast<eng::ParticleSystem*>(child)) crumb = child;
            EXPECT_EQ(crumb->getPosition(), c.at);
            EXPECT_EQ(crumb->getLocalZOrder(), EatSprite::kParticleZOrder);
            EXPECT_EQ(eat->getMaksLayer()->getChildren()[0]->getPosition(), c.at);
            eng::Node* ring = eat->getDownMaskLayer()->getChildren()[0];
            EXPECT_EQ(ring->getPosition(), c.at);
            // The lower stencil's hole is 0.85 of the bite, 34 of 40 points, which leaves a ring 3
            // points wide.
            EXPECT_FLOAT_EQ(ring->getScale(), 0.85f);
        } else {
            EXPECT_TRUE(bites.empty());
        }
        // 1.5 s outlasts the crumbs yet stays short of the first measurement at 2 s.
        driver.advance(1.5); // the crumbs fall and go
        EXPECT_EQ(crumbs(), 0u);
        // Without this the old sprite would also hear the next case's touches and add its own
        // bites, crumbs and sounds.
        eat->removeFromParent();
    }
}

TEST_F(EatSpriteTest, ABiteShowsThePictureBeneathInARingAroundAHole) {
    EatSprite* eat = make();
    driver.tap(eng::Vec2{200, 300});
    Drawn drawn = draw(eat, 640, 960);
    EXPECT_EQ(drawn.at(200, 300).a, 0) << "through both pictures";
    // The bite spans x 180 to 220 and the small hole 183 to 217, so 218 falls in the ring;
    // likewise 282 lies between 280 and 283 in the next check.
    EXPECT_EQ(drawn.at(218, 300), kDarkRed) << "between the small hole and the bite's edge";
    EXPECT_EQ(drawn.at(200, 282), kDarkRed);
    EXPECT_EQ(drawn.at(225, 300), kBlue) << "outside the bite";
    EXPECT_EQ(drawn.at(160, 340), kDarkRed) << "the food's clear corner shows what is beneath";
}

// Where a bite would still take something: on the food's rectangle where the food or the picture
// beneath still shows, as drawn, also once many bites have been merged into a few pictures.
TEST_F(EatSpriteTest, SaysWhereSomeFoodIsLeft) {
    EatSprite* eat = make();
    // Both rounds bite the same sprite, so the second adds its bites to the first three. Its count
    // is one more than a stencil may hold, which forces a merge.
    for (bool merged : {false, true}) {
        SCOPED_TRACE(merged ? "bites merged" : "a few bites");
        const int bites = merged ? static_cast<int>(EatSprite::kMostBitePictures) + 1 : 3;
        // The offsets run from 0 to 79, which keeps each tap at x 160 to 239 and y 260 to 339,
        // inside the food's rectangle. For i = 1 the tap is at (197, 313).
        for (int i = 0; i < bites; ++i)
            driver.tap(eng::Vec2{160.0f + float((i * 37) % 80), 260.0f + float((i * 53) % 80)});
        EXPECT_EQ(eat->getMaksLayer()->getChildrenCount() < static_cast<std::size_t>(bites), merged);
        const Drawn drawn = draw(eat, 640, 960);
        int left = 0, gone = 0, wrong = 0;
        for (int x = 140; x < 260; x += 3)
            for (int y = 240; y < 360; y += 3) {
                const bool onRectangle = x >= 150 && x < 250 && y >= 250 && y < 350;
                const bool shows = onRectangle && drawn.at(x, y).a > 0;
                (shows ? left : gone) += 1;
                // Adding 0.5 asks about the middle of the pixel that was drawn, so rounding at a
                // hole's edge cannot make the two answers differ.
                wrong += eat->hasFoodLeftAt({x + 0.5f, y + 0.5f}) != shows;
            }
        EXPECT_GT(left, 100);
        EXPECT_GT(gone, 100);
        EXPECT_EQ(wrong, 0) << "of " << left + gone << " places";
    }
}

TEST_F(EatSpriteTest, MeasuresItselfEveryTwoSecondsAndReportsFromTheSecondTime) {
    EatSprite* eat = make();
    driver.advance(1.9);
    EXPECT_EQ(eat->getTotalCount(), 0u);
    driver.advance(0.1);
    // 100 x 100 points: the two pictures share one rectangle, and the lower one fills the food's
    // clear corner.
    EXPECT_EQ(eat->getTotalCount(), 10000u); // both pictures, where they overlap, counted once
    EXPECT_TRUE(reports.empty());
    driver.tap(eng::Vec2{200, 300});
    driver.advance(2.0);
    // The first measurement only set the total; this is the first one with something to compare
    // against it. The expected share is 1156 / 10000, about 0.116, and the tolerance would not
    // admit the full bite's 0.16.
    ASSERT_EQ(reports.size(), 1u);
    // The small hole (34 x 34) goes through both pictures; the ring still shows the one beneath.
    EXPECT_NEAR(reports[0], 34.0 * 34.0 / 10000.0, 0.01);
    EXPECT_FLOAT_EQ(eat->getEatPercentage(), reports[0]);

    eat->setEnable(false); // no bites, no measurements
    driver.tap(eng::Vec2{230, 330});
    driver.advance(4.0);
    EXPECT_EQ(reports.size(), 1u);
    // The one child is the bite from before the sprite was switched off.
    EXPECT_EQ(eat->getMaksLayer()->getChildrenCount(), 1u);
}

TEST_F(EatSpriteTest, WithCheckEnableClearedItNeverMeasuresItself) {
    EatSprite* eat = make(false);
    driver.tap(eng::Vec2{200, 300});
    driver.advance(10);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(eat->getTotalCount(), 0u);
    EXPECT_FLOAT_EQ(eat->getEatPercentage(), 0);
    // A reset restarts the measuring elsewhere, so this checks that it does not switch it on for a
    // sprite that had it off.
    eat->reset();
    driver.advance(4);
    EXPECT_EQ(eat->getTotalCount(), 0u);
}

TEST_F(EatSpriteTest, ResetTakesEveryBiteAwayAndStartsMeasuringAgain) {
    EatSprite* eat = make();
    driver.advance(2);
    driver.tap(eng::Vec2{200, 300});
    driver.tap(eng::Vec2{170, 270});
    driver.advance(1.0);
    // Comes 1 s after the last measurement. Had the old rhythm gone on, the next would fall 1 s
    // from here, and the check after 1.9 s would find a total.
    eat->reset();
    EXPECT_EQ(eat->getMaksLayer()->getChildrenCount(), 0u);
    EXPECT_EQ(eat->getDownMaskLayer()->getChildrenCount(), 0u);
    EXPECT_EQ(eat->getTotalCount(), 0u);
    EXPECT_EQ(draw(eat, 640, 960).at(200, 300), kBlue);
    driver.advance(1.9);
    EXPECT_EQ(eat->getTotalCount(), 0u) << "the measurement restarted with the reset";
    driver.advance(0.1);
    EXPECT_EQ(eat->getTotalCount(), 10000u);
    // The first measurement after a reset sets the total anew and, like the very first, reports
    // nothing.
    EXPECT_TRUE(reports.empty());
}

TEST_F(EatSpriteTest, ManyBitesLeaveTheSameHolesInAFewPictures) {
    for (eng::Size frame : {eng::Size{640, 960}, eng::Size{1080, 2340}}) {
        SCOPED_TRACE(frame.width);
        // The frame size has to be set before setupVisibleRect, which fits the design area to it.
        eng::Director::getInstance()->getOpenGLView().setFrameSize(frame);
        JyVisibleRect::setupVisibleRect(640, 960);
        EatSprite* bitten = make(false);
        eng::RefPtr<EatSprite> plain = make(false); // the same bites laid straight into its stencils
        // Keeps the driver's taps from biting this one too; its holes come only from the loop
        // below.
        plain->setEnable(false);
        bitten->bitePicture = pictureFile("small-bite.png", 9, 9, kRed); // small: some food is left
        for (int i = 0; i < 60; ++i) {
            // The fractions .3 and .6 put the bites off the pixel grid, so a merge that rounded
            // their positions would show up in the comparison.
            const eng::Vec2 at{150.3f + float((i * 37) % 100), 250.6f + float((i * 53) % 100)};
            driver.tap(at);
            // Repeats by hand what a bite does: the full picture in the food's stencil and the
            // 0.85 one in the lower stencil.
            for (float scale : {1.0f, EatSprite::kDownBiteScale}) {
                eng::Sprite* hole = eng::Sprite::create(bitten->bitePicture);
                hole->setPosition(at);
                hole->setScale(scale);
                (scale == 1.0f ? plain->getMaksLayer() : plain->getDownMaskLayer())->addChild(hole);
            }
        }
        EXPECT_LE(bitten->getMaksLayer()->getChildrenCount(), EatSprite::kMostBitePictures);
        EXPECT_LE(bitten->getDownMaskLayer()->getChildrenCount(), EatSprite::kMostBitePictures);
        plain->removeFromParent(); // drawn alone below
        // Drawn as the screen shows them: the food's square at the screen's pixels per point, from a
        // corner on the screen's pixel grid (128 and 240 points are whole pixels at 1.6875 too).
        const float scale = eng::Director::getInstance()->getOpenGLView().getScaleX();
        auto onScreen = [&](eng::Node* node) {
            // 136 points hold the food with a margin on each side. At 1.6875 that is 229.5 pixels,
            // rounded up to 230 so that the last part pixel is kept.
            const int side = static_cast<int>(std::ceil(136 * scale));
            eng::RenderTexture* target = eng::RenderTexture::create(side, side);
            target->begin();
            eng::DrawState state;
            // Brings the point (128, 240) to the target's corner first and then scales, so the
            // shift is given in points and not in pixels.
            state.transform =
                eng::AffineTransform::scale(scale, scale) * eng::AffineTransform::translation(-128, -240);
            node->visit(target->getRenderer(), state);
            target->end();
            return eng::RefPtr<eng::Image>(target->newImage(true));
        };
        eng::RefPtr<eng::Image> merged = onScreen(bitten), straight = onScreen(plain.get());
        int differ = 0, holes = 0;
        const int pixels = merged->getWidth() * merged->getHeight();
        for (int y = 0; y < merged->getHeight(); ++y)
            for (int x = 0; x < merged->getWidth(); ++x) {
                differ += !(merged->getPixel(x, y) == straight->getPixel(x, y));
                holes += straight->getPixel(x, y).a == 0;
            }
        EXPECT_GT(holes, pixels * 3 / 10) << "bitten";
        EXPECT_LT(holes, pixels * 8 / 10) << "food left between the bites";
        EXPECT_EQ(differ, 0) << "the merged pictures cut the same holes, pixel for pixel";
        bitten->removeFromParent();
    }
}

TEST_F(EatSpriteTest, OffTheScreenItHearsNoTouch) {
    EatSprite* eat = make();
    // Holds the sprite while it has no parent, since it is added to the scene again below.
    eng::RefPtr<EatSprite> keep(eat);
    eat->removeFromParent();
    driver.tap(eng::Vec2{200, 300});
    EXPECT_TRUE(bites.empty());
    scene->addChild(eat); // entering again listens again
    driver.tap(eng::Vec2{200, 300});
    EXPECT_EQ(bites.size(), 1u);
}

} // namespace
