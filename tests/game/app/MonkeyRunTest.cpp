// The monkey's run of the whole game: each restart after the player left starts the game as a
// new process would (the advertisement manager the exit shut down answers again), and a node
// lookup that found nothing fails the run once.
#include "game/frame/FrameFixture.h"

#include "app/AppDelegate.h"
#include "app/MonkeyRun.h"
#include "common/ads/AdsManager.h"
#include "common/frame/NodeLookups.h"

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

} // namespace
