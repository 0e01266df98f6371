// The food-choice screen: the buttons rock in one after the other; a choice records its module,
// locks every input while the button grows to the middle, and 2.7 s later starts that module's
// music and first step, through the advertisement overlay when one is due. The home screen's play
// opens this screen when its next-layer setting (flag or config file) names it.
#include "game/support/GameFixture.h"

#include "app/GameOptions.h"
#include "common/frame/AdLoadingLayerBase.h"
#include "common/frame/particleLayer.h"
#include "common/records/FoodData.h"
#include "hotchocolate/HotchocolateAddIngredients.h"
#include "screens/ChooseLayer.h"
#include "screens/HomeLayer.h"
#include "toast/ToastBakeLayer.h"

#include "engine/events/EventDispatcher.h"
#include "engine/hosts/HostOptions.h"

#include <fstream>

namespace {

using Op = eng::RecordingAudioBackend::Op;

// Every test begins with the choice screen just started and its layer in `screen`. A test that
// starts the screen again has to fetch the pointer again, as the loop over both buttons does.
class ChooseLayerTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        start("ChooseLayer");
        ASSERT_TRUE(screen = top<ChooseLayer>());
    }
    bool inputOn() const { return eng::Director::getInstance()->getEventDispatcher()->isEnabled(); }
    // Looks through the layer's direct children only and knows the celebration by its type, so one
    // added deeper in the tree would not count.
    bool hasCelebration() const {
        for (eng::Node* child : screen->getChildren())
            if (dynamic_cast<particleLayer*>(child)) return true;
        return false;
    }
    ChooseLayer* screen = nullptr;
};

TEST_F(ChooseLayerTest, TheButtonsRockInHalfASecondApartEachWithItsSound) {
    // Counts over all the effects recorded so far, so the number grows: 1 after the start, 2 once
    // Toast has come in.
    const auto flyIns = [&] {
        std::size_t n = 0;
        for (const auto& call : audio().callsOf(Op::PlayEffect))
            n += call.path.find("ingredients_fly_in") != std::string::npos;
        return n;
    };
    EXPECT_TRUE(driver.find("Hotchocolate")->isVisible());
    EXPECT_FALSE(driver.find("Toast")->isVisible());
    EXPECT_EQ(flyIns(), 1u);
    EXPECT_NE(audio().currentMusic().find("start page"), std::string::npos);
    // The two waits bracket the half second: Toast is still hidden at 0.45 s and must show by 0.55
    // s.
    driver.advance(0.45);
    EXPECT_FALSE(driver.find("Toast")->isVisible());
    driver.advance(0.1);
    EXPECT_TRUE(driver.find("Toast")->isVisible());
    EXPECT_EQ(flyIns(), 2u);
    driver.advance(1.2);
    EXPECT_FLOAT_EQ(driver.find("Toast")->getRotation(), 0);
}

TEST_F(ChooseLayerTest, AChoiceRecordsItsModuleAndStartsItAfterTwoPointSevenSeconds) {
    const struct {
        const char* button;
        const char* music;
        bool opensBaking; // else the hot chocolate's first step
    } cases[] = {
        {"Toast", "sound/1.background music 2.mp3", true},
        {"Hotchocolate", "sound/1.mp3", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        start("ChooseLayer");
        screen = top<ChooseLayer>();
        driver.advance(1.7);
        // The other module is recorded first, so the check after the tap passes only if the tap
        // itself wrote the name.
        FoodData::setModuleName(c.button == std::string("Toast") ? "Hotchocolate" : "Toast");
        eng::Node* button = driver.find(c.button);
        driver.tap(button);
        EXPECT_EQ(FoodData::getModuleName(), c.button);
        EXPECT_FALSE(inputOn()) << "no touch and no key until the module starts";
        EXPECT_EQ(button->getChildByName("label"), nullptr) << "its name ribbon went";
        // Times add up from the tap: no celebration at 0.85 s, one at 0.95 s, the old music still
        // at 2.65 s, the module's music at 2.75 s, and its first step open with input back at 4.65
        // s.
        driver.advance(0.85);
        EXPECT_FALSE(hasCelebration());
        driver.advance(0.1);
        EXPECT_TRUE(hasCelebration());
        EXPECT_FLOAT_EQ(button->getScale(), 1.25f);
        // The point (0, 0) is taken relative to the button's anchor, so it is the anchor that must
        // reach the middle, within half a unit.
        const eng::Vec2 centre = button->convertToWorldSpaceAR({0, 0});
        const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
        EXPECT_NEAR(centre.x, visible.width / 2, 0.5);
        EXPECT_NEAR(centre.y, visible.height / 2, 0.5);
        driver.advance(1.7);
        EXPECT_EQ(audio().currentMusic().find(c.music), std::string::npos) << "not before 2.7 s";
        driver.advance(0.1);
        EXPECT_NE(audio().currentMusic().find(c.music), std::string::npos);
        driver.advance(1.9);
        EXPECT_TRUE(inputOn());
        // Both lines are checked in each case, so the right step must be on top and the other must
        // not.
        EXPECT_EQ(top<ToastBakeLayer>() != nullptr, c.opensBaking);
        EXPECT_EQ(top<HotchocolateAddIngredients>() != nullptr, !c.opensBaking);
        resetGameState();
    }
}

TEST_F(ChooseLayerTest, ASecondTapDuringTheChoiceDoesNothing) {
    driver.advance(1.7);
    driver.tap(driver.find("Toast"));
    driver.advance(0.5);
    driver.tap(driver.find("Hotchocolate"));
    driver.advance(0.1);
    EXPECT_EQ(FoodData::getModuleName(), "Toast");
    EXPECT_TRUE(screen->getStudioLayer()->getIsChange());
    // 0.6 s have gone since the first tap, so 2.1 s complete the 2.7 s and 1.9 s leave time for
    // the change of screen.
    driver.advance(2.1 + 1.9);
    EXPECT_TRUE(top<ToastBakeLayer>());
}

TEST_F(ChooseLayerTest, WithAnAdvertisementDueTheModuleOpensWhenTheOverlayHasFinished) {
    // This static flag makes the advertisement due. It must be set before the choice starts its
    // module, and it is spent by the time the overlay is up.
    FoodData::isHowAds = true;
    driver.advance(1.7);
    driver.tap(driver.find("Toast"));
    driver.advance(2.75);
    EXPECT_FALSE(FoodData::isHowAds);
    ASSERT_TRUE(AdLoadingLayerBase::s_currentInstance) << "the overlay is up";
    EXPECT_EQ(audio().currentMusic().find("background music 2"), std::string::npos)
        << "the music waits for the overlay";
    // The lock of the choice has ended here although the module has not opened yet.
    EXPECT_TRUE(inputOn());
    driver.advance(3.1);
    EXPECT_FALSE(AdLoadingLayerBase::s_currentInstance);
    EXPECT_NE(audio().currentMusic().find("background music 2"), std::string::npos);
    driver.advance(1.9);
    EXPECT_TRUE(top<ToastBakeLayer>());
}

TEST_F(ChooseLayerTest, AButtonTappedWhileItRocksInStopsUprightAndFliesToTheMiddle) {
    driver.advance(0.2);
    eng::Node* button = driver.find("Hotchocolate");
    // Makes sure that the tap comes in mid-swing; on an upright button the rotation checks below
    // would prove nothing.
    ASSERT_NE(button->getRotation(), 0);
    const eng::Vec2 anchor = button->getAnchorPoint();
    driver.tap(button);
    EXPECT_FLOAT_EQ(button->getRotation(), 0);
    driver.advance(2.0);
    EXPECT_FLOAT_EQ(button->getRotation(), 0);
    // The anchor saved in mid-swing must differ from the one at the end, since the button rocks
    // about another point than it rests on.
    EXPECT_NE(button->getAnchorPoint(), anchor) << "back on its resting anchor";
    const eng::Vec2 centre = button->convertToWorldSpaceAR({0, 0});
    EXPECT_NEAR(centre.x, eng::Director::getInstance()->getVisibleSize().width / 2, 0.5);
}

// Has no set-up of its own, because the test must apply the config file before it starts the home
// screen.
class HomeToChoiceTest : public GameFixture {};

TEST_F(HomeToChoiceTest, TheHomeScreensPlayOpensTheChoiceWhenTheConfigFileNamesIt) {
    const std::string config = (temp / "mellowmug.conf").string();
    std::ofstream(config) << "# the food choice first\nnext-layer = ChooseLayer\n";
    const char* argv[] = {"mellowmug", "--config", config.c_str()};
    eng::HostOptions options;
    std::string error;
    // The count of 3 includes the program's name. Parsing only fills `options`; applying them is
    // what makes the named layer the one that play opens.
    ASSERT_TRUE(eng::HostOptions::parse(3, argv, options, error, GameOptions::flags())) << error;
    ASSERT_TRUE(GameOptions::apply(options, error)) << error;
    start("HomeLayer");
    driver.advance(3);
    driver.tap(driver.find("btn_play"));
    driver.advance(3.2 + 0.9);
    EXPECT_TRUE(top<ChooseLayer>());
}

} // namespace
