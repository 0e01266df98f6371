// Opening the game at any screen (--start): every name the table and the registry offer opens
// that screen on both design frames, with nothing missing, and the shared handlers in place for
// every screen after the loading screen. Unknown names open nothing.
#include "game/support/GameFixture.h"

#include "common/frame/BaseStepLayer.h"

#include "engine/hosts/Monkey.h"
#include "engine/platform/FileUtils.h"

#include <filesystem>

namespace {

// Puts screens up by name through StartScreens and looks at what is left behind: the running
// scene, the static handlers of BaseStepLayer, and the picture file one screen leaves for the
// next. The valid names are run on two frame sizes with a reset after each turn. The refused names
// must leave the director without a scene. The hand-over case compares file contents, so it clears
// the file before each turn.
class StartScreensTest : public GameFixture {};

TEST_F(StartScreensTest, EveryNameOpensItsScreen) {
    for (eng::Size frame : {eng::Size{640, 960}, eng::Size{1080, 2340}}) {
        for (const std::string& name : StartScreens::names()) {
            SCOPED_TRACE(name + " at " + std::to_string(int(frame.width)) + "x" +
                         std::to_string(int(frame.height)));
            start(name, frame);
            driver.advance(0.5);
            EXPECT_EQ(eng::Monkey::screenName(driver.runningScene()), name);
            const bool afterLoading = name != "LoadingLayer";
            EXPECT_EQ(static_cast<bool>(BaseStepLayer::keyBack), afterLoading);
            // The table pointer is tested first, so a screen that leaves it null gives false here
            // instead of a null dereference.
            EXPECT_EQ(BaseStepLayer::clickBtns && BaseStepLayer::clickBtns->count("btn_home"), afterLoading);
            // On the second frame size LoadingLayer runs after screens that set the handlers, and
            // it expects none, so nothing may carry over between turns.
            resetGameState();
        }
    }
}

TEST_F(StartScreensTest, UnknownNamesAreRefused) {
    useBuiltResources();
    for (const char* name : {"", "Nope", "DynObject", "StudioLayer", "TouchComponent", "particleLayer"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(StartScreens::isKnown(name));
        EXPECT_FALSE(StartScreens::run(name));
    }
    EXPECT_EQ(eng::Director::getInstance()->getRunningScene(), nullptr);
}

TEST_F(StartScreensTest, AScreenReadingTheHandOverPictureGetsItsFoodsSample) {
    useBuiltResources();
    eng::FileUtils& files = eng::FileUtils::getInstance();
    const std::string picture = files.getWritablePath() + StartScreens::kHandOverPicture;
    for (const char* reader : {"ToastAddSpinkleLayer", "ToastEatLayer", "HotchocolateEatLayer"}) {
        SCOPED_TRACE(reader);
        // A picture left by the previous reader would let the comparison below pass without a new
        // copy. Removing a file that does not exist is no error.
        std::filesystem::remove(picture);
        const char* sample = StartScreens::handOverSample(reader);
        ASSERT_TRUE(sample);
        ASSERT_TRUE(StartScreens::putHandOverSample(reader));
        EXPECT_EQ(files.getDataFromFile(picture), files.getDataFromFile(sample));
    }
    // Cleared once more, so that the check at the end proves that no refused name wrote the file.
    std::filesystem::remove(picture);
    for (const char* other : {"ToastPutCream", "ToastBakeLayer", "HomeLayer", "Nope"}) {
        EXPECT_EQ(StartScreens::handOverSample(other), nullptr) << other;
        EXPECT_FALSE(StartScreens::putHandOverSample(other)) << other;
    }
    EXPECT_FALSE(std::filesystem::exists(picture));
}

} // namespace
