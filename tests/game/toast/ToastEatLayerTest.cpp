// The toast's eat step: the toast flies in with the input off and nothing is measured before it has
// landed; taps bite only inside the food's pictures; more than 86 % eaten (not 86 % exactly) brings
// next and eat-again, and what is left of the toast crumbles away; a toast without its sprinkles is eaten to
// the end too; next restarts the toast from toasting through the overlay; eat-again opens a fresh step with
// the same picture; the back button does nothing here.
#include "game/support/GameFixture.h"

#include "common/frame/AdLoadingLayerBase.h"
#include "common/records/FoodData.h"
#include "screens/LoadingLayer.h"
#include "toast/ToastBakeLayer.h"
#include "toast/ToastEatLayer.h"

#include "common/frame/HandOverPicture.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Widget.h"

namespace {

using Op = eng::RecordingAudioBackend::Op;

constexpr double kLanding = ToastEatLayer::kFlySeconds + 0.05;

class ToastEatLayerTest : public GameFixture {
protected:
    void startStep() {
        start("ToastEatLayer");
        ASSERT_TRUE(step = top<ToastEatLayer>());
    }
    EatSprite* toast() const { return step->getEatSprites().at(0).get(); }
    std::size_t bites() const { return toast()->getMaksLayer()->getChildrenCount(); }
    eng::Node* container() const { return driver.find("eatContainer"); }
    // A world point of the container's own space (the toast pictures lie at its centre).
    eng::Vec2 onToast(float dx, float dy) const {
        const eng::Size size = container()->getContentSize();
        return container()->convertToWorldSpace({size.width / 2 + dx, size.height / 2 + dy});
    }
    // Taps over the spread, row by row, until next shows (or the grid is done); the taps made.
    int eatUp() {
        int taps = 0;
        for (float dy = 150; dy >= -150 && !visible("btn_next"); dy -= 50)
            for (float dx = -145; dx <= 145 && !visible("btn_next"); dx += 48) {
                driver.tap(onToast(dx, dy));
                ++taps;
                driver.advance(0.1);
            }
        driver.advance(1.2);
        return taps;
    }
    bool visible(const char* name) const {
        eng::Node* node = driver.find(name);
        return node && node->isVisible();
    }
    static bool inputOn() { return eng::Director::getInstance()->getEventDispatcher()->isEnabled(); }
    float share() const {
        const CheckEatPercent* c = step->getChecker();
        return 1.0f - float(double(c->getCurrentCount()) / double(c->getTotalCount()));
    }

    ToastEatLayer* step = nullptr;
};

TEST_F(ToastEatLayerTest, TheToastFliesInWithTheInputOffAndIsMeasuredOnlyOnceItHasLanded) {
    startStep();
    ASSERT_TRUE(container()->isVisible());
    EXPECT_FALSE(inputOn());
    EXPECT_FALSE(step->getChecker()->percentCallback);
    ASSERT_EQ(toast()->getFoodSprites().size(), 2u) << "the spread and the sprinkles";
    EXPECT_FALSE(toast()->getCheckEnable()) << "the step's checker measures it";
    driver.advance(0.6);
    driver.tap(onToast(0, 0));
    EXPECT_EQ(bites(), 0u) << "no bite in flight";
    EXPECT_FALSE(step->getChecker()->percentCallback);
    driver.advance(kLanding - 0.6);
    EXPECT_TRUE(inputOn());
    EXPECT_TRUE(step->getChecker()->percentCallback);
    EXPECT_TRUE(visible("title"));
    EXPECT_TRUE(visible("finger")) << "the hand shows where to bite";
    EXPECT_TRUE(visible("btn_home"));
    EXPECT_TRUE(visible("btn_camer"));
    EXPECT_FALSE(visible("btn_next"));
    EXPECT_FALSE(visible("eat_again"));
}

TEST_F(ToastEatLayerTest, TapsBiteOnlyInsideTheFoodsPictures) {
    startStep();
    driver.advance(kLanding);
    audio().clearCalls();
    // Outside both pictures (the sprinkles' is 420 x 440 about the centre): no bite, no sound.
    driver.tap(onToast(0, 232));
    driver.tap(onToast(-220, 0));
    EXPECT_EQ(bites(), 0u);
    EXPECT_TRUE(audio().callsOf(Op::PlayEffect).empty());
    EXPECT_TRUE(visible("finger")) << "a miss leaves the hand";
    // The sprinkles' transparent margin still bites: the hit test is the picture's rectangle.
    driver.tap(onToast(-200, -210));
    EXPECT_EQ(bites(), 1u);
    ASSERT_EQ(audio().callsOf(Op::PlayEffect).size(), 1u);
    EXPECT_TRUE(audio().callsOf(Op::PlayEffect)[0].path.ends_with("sound/eat 2.mp3"));
    EXPECT_FALSE(visible("finger"));
}

TEST_F(ToastEatLayerTest, MoreThanTheEatenShareEndsTheEating) {
    const struct {
        float share;
        bool ends;
    } cases[] = {{0.5f, false}, {ToastEatLayer::kEatenShare, false}, {0.8601f, true}, {1.0f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.share);
        startStep();
        driver.advance(kLanding);
        step->eaten(c.share);
        driver.advance(1.2);
        EXPECT_EQ(visible("btn_next"), c.ends);
        EXPECT_EQ(visible("eat_again"), c.ends);
        EXPECT_EQ(static_cast<bool>(step->getChecker()->percentCallback), !c.ends);
        resetGameState();
    }
}

TEST_F(ToastEatLayerTest, BitingTheToastAwayBringsNextAndWhatIsLeftCrumblesAway) {
    startStep();
    driver.advance(kLanding);
    eatUp();
    ASSERT_TRUE(visible("btn_next"));
    EXPECT_GT(share(), ToastEatLayer::kEatenShare);
    EXPECT_TRUE(visible("eat_again"));
    EXPECT_EQ(driver.find("eat_again")->getPosition(), step->getEatAgainPosition());
    EXPECT_FALSE(step->getChecker()->percentCallback);
    // The plate is clean: no sliver of crust or spread is drawn any more.
    driver.advance(ToastEatLayer::kCrumbleSeconds);
    const eng::Size size = container()->getContentSize();
    eng::RenderTexture* plate = eng::RenderTexture::create(int(size.width), int(size.height));
    ASSERT_TRUE(plate);
    plate->beginWithClear(0, 0, 0, 0);
    plate->drawNode(toast());
    plate->end();
    EXPECT_EQ(plate->countVisiblePixels(8), 0u) << "slivers stay on the plate";
    const std::size_t before = audio().callsOf(Op::PlayEffect).size();
    driver.tap(onToast(0, 0));
    EXPECT_EQ(audio().callsOf(Op::PlayEffect).size(), before) << "nothing is left to bite";
}

TEST_F(ToastEatLayerTest, WithoutItsSprinklesTheToastIsEatenToTheEndToo) {
    useBuiltResources();
    LoadingLayer::installSharedHandlers();
    driver.start(ToastEatLayer::createScene()); // no hand-over picture in the writable folder
    ASSERT_TRUE(step = top<ToastEatLayer>());
    ASSERT_EQ(toast()->getFoodSprites().size(), 1u);
    driver.advance(kLanding);
    eatUp();
    EXPECT_TRUE(visible("btn_next"));
}

// A hand-over picture of any size (a valid 4096 x 4096 one too) is drawn inside the toast's place,
// scaled to fit, and eating it still brings next; one that fits is drawn as it is.
TEST_F(ToastEatLayerTest, AHandOverPictureOfAnySizeIsDrawnInsideTheToastsPlace) {
    for (int side : {4096, 300}) {
        SCOPED_TRACE(side);
        resetGameState();
        useBuiltResources();
        LoadingLayer::installSharedHandlers();
        // The toast with its sprinkles in the middle 60 % of the picture, clear around it.
        eng::RefPtr<eng::Image> picture = eng::Image::create(side, side);
        for (int y = side / 5; y < side * 4 / 5; ++y) {
            unsigned char* row = picture->getData() + static_cast<std::size_t>(y) * side * 4;
            for (int x = side / 5; x < side * 4 / 5; ++x) {
                unsigned char* px = row + x * 4;
                px[0] = 200, px[1] = 80, px[2] = 160, px[3] = 255;
            }
        }
        ASSERT_TRUE(picture->saveToFile((temp / "data" / HandOverPicture::kName).string(), false));
        driver.start(ToastEatLayer::createScene());
        ASSERT_TRUE(step = top<ToastEatLayer>());
        ASSERT_EQ(toast()->getFoodSprites().size(), 2u);
        eng::Sprite* sprinkles = toast()->getFoodSprites().back().get();
        const eng::Size place = container()->getContentSize();
        const eng::Rect drawn = sprinkles->getBoundingBox();
        EXPECT_LE(drawn.size.width, place.width + 0.5f);
        EXPECT_LE(drawn.size.height, place.height + 0.5f);
        if (side <= place.width) {
            EXPECT_FLOAT_EQ(sprinkles->getScale(), 1.0f);
        }
        driver.advance(kLanding);
        eatUp();
        EXPECT_TRUE(visible("btn_next"));
    }
}

TEST_F(ToastEatLayerTest, NextRestartsTheToastFromToastingThroughTheOverlay) {
    startStep();
    driver.advance(kLanding);
    step->eaten(1);
    driver.advance(1.2);
    driver.tap(driver.find("btn_next"));
    EXPECT_TRUE(FoodData::isHowAds);
    EXPECT_TRUE(AdLoadingLayerBase::s_currentInstance);
    driver.advance(3.1 + 1.25);
    EXPECT_TRUE(top<ToastBakeLayer>());
    EXPECT_FALSE(AdLoadingLayerBase::s_currentInstance);
}

TEST_F(ToastEatLayerTest, EatAgainOpensAFreshStepWithTheSamePictureAndBackDoesNothing) {
    startStep();
    driver.advance(kLanding);
    // The back button is not for the toast: the document keeps it hidden and a tap on it does nothing.
    auto* back = dynamic_cast<eng::ui::Widget*>(driver.find("btn_pre"));
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->isVisible());
    step->touchEnd(back);
    driver.step();
    EXPECT_EQ(top<ToastEatLayer>(), step);

    driver.tap(onToast(0, 0));
    step->eaten(1);
    driver.advance(1.2);
    driver.tap(driver.find("eat_again"));
    driver.step();
    auto* again = top<ToastEatLayer>();
    ASSERT_TRUE(again);
    EXPECT_NE(again, step);
    step = again;
    EXPECT_EQ(toast()->getFoodSprites().size(), 2u) << "the same sprinkles";
    EXPECT_EQ(bites(), 0u);
    EXPECT_FALSE(visible("btn_next"));
}

} // namespace
