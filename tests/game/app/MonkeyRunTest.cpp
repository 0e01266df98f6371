// The monkey's run of the whole game: each restart after the player left starts the game as a
// new process would (the advertisement manager the exit shut down answers again), and the run
// gets on from a food's first step through the steps after it.
#include "game/frame/FrameFixture.h"

#include "app/AppDelegate.h"
#include "app/MonkeyRun.h"
#include "common/ads/AdsManager.h"
#include "common/frame/GameState.h"
#include "common/frame/NodeLookups.h"

#include "engine/hosts/Monkey.h"

namespace {

class MonkeyRunTest : public FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        useBuiltResources();
        NodeLookups::clear();
    }
    void TearDown() override {
        NodeLookups::clear();
        FrameFixture::TearDown();
    }
};

TEST_F(MonkeyRunTest, ARestartAfterTheExitStartsTheGameAfresh) {
    AppSettings::get().ads = AdsSimulation::Open;
    AppSettings::get().adsLoadSeconds = 0.5f;
    eng::HostOptions options;
    options.seed = 3;
    AppDelegate app;
    for (int session = 0; session < 3; ++session) {
        SCOPED_TRACE("session " + std::to_string(session));
        if (session == 0)
            ASSERT_TRUE(MonkeyRun::launch(app, options));
        else
            ASSERT_TRUE(MonkeyRun::restart(app, options, driver));
        driver.step();
        driver.advance(1.0);
        AdsManager* ads = AdsManager::getInstance();
        EXPECT_FALSE(ads->isShutDown());
        EXPECT_TRUE(ads->isPreloaded(ADS_TYPE::kTypeInterstitialAds)); // test advertisements load again
        // What the player's exit does.
        ads->shutdown();
        eng::Director::getInstance()->end();
    }
}

// Played mostly by its aimed moves, the monkey makes each food through its first steps within a
// few hundred events.
TEST_F(MonkeyRunTest, FromAFoodsFirstStepTheRunGetsOnThroughTheSteps) {
    const struct {
        const char* start;
        std::vector<const char*> reached;
    } foods[] = {
        {"HotchocolateAddIngredients", {"HotchocolateMakeCream", "HotchocolatePourInBowl"}},
        {"ToastBakeLayer", {"ToastAddIngredients", "ToastPourInBowl"}},
    };
    for (const auto& food : foods) {
        SCOPED_TRACE(food.start);
        eng::HostOptions options;
        options.seed = 5; // a run that stays with its food (about one seed in five goes home early)
        options.settings = {{"monkey", "800"}, {"mix", "aim=70,wait=20,tap=10"}};
        AppDelegate app;
        app.setStartScreen(food.start);
        eng::MonkeyReport report;
        EXPECT_EQ(MonkeyRun::play(app, options, report), 0) << report.summary();
        for (const char* step : food.reached)
            EXPECT_GT(report.screens[step], 0u) << step << " never came on:\n" << report.summary();
        resetGameState();
    }
}

} // namespace
