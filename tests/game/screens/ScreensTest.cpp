// The loading screen, the start-over dialog through the overlay, the home
// screen's play and exit paths, driven headless over the built resources.
#include "game/frame/FrameFixture.h"

#include "app/AppDelegate.h"
#include "app/JyVisibleRect.h"
#include "common/frame/AdLoadingLayerBase.h"
#include "common/frame/BaseStepLayer.h"
#include "common/frame/MyDialog.h"
#include "common/motion/NodeHelper.h"
#include "hotchocolate/HotchocolateAddIngredients.h"
#include "screens/HomeLayer.h"
#include "screens/LoadingLayer.h"
#include "screens/Zo_adLoadingLayer.h"

#include "engine/events/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Transition.h"

namespace {

using Op = eng::RecordingAudioBackend::Op;

// Only the resources are prepared here; each test picks its own start. `startLoading` shows the
// loading screen, `reachHome` takes the player's way to the home screen, and the overlay tests
// that need no screen start an empty scene.
class ScreensTest : public FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        useBuiltResources();
    }
    void startLoading() { start("LoadingLayer"); }
    // Loading screen, then 6 s, then the page turn to home and its intro.
    void reachHome() {
        // The 10.3 s cover the loading, the page turn and the whole intro. A failed assertion
        // leaves only this helper, not the test that called it.
        startLoading();
        driver.advance(6.0 + 1.3 + 3.0);
        ASSERT_TRUE(top<HomeLayer>());
    }
    // Dialogs are looked for among the scene's direct children, not inside the layers. Gives the
    // first one found, or null when there is none or no scene runs.
    MyDialog* findDialog() const {
        eng::Scene* scene = driver.runningScene();
        if (!scene) return nullptr;
        for (eng::Node* c : scene->getChildren())
            if (auto* d = dynamic_cast<MyDialog*>(c)) return d;
        return nullptr;
    }
};

TEST_F(ScreensTest, BackKeyOnTheLoadingScreenDoesNothingBeforeSixSeconds) {
    startLoading();
    driver.advance(2);
    driver.backKey();
    driver.step();
    EXPECT_EQ(findDialog(), nullptr);
    EXPECT_TRUE(top<LoadingLayer>());
    // With the 2 s and the single step before, this makes about 5.92 s, just short of the six. The
    // 1.5 s that follow end at about 7.42 s, past the page turn's end at 7.3 s.
    driver.advance(3.9);
    EXPECT_TRUE(top<LoadingLayer>());
    driver.advance(1.5);
    EXPECT_TRUE(top<HomeLayer>());
    // The home screen must have put its back-key and start-over handlers in place; other tests
    // here call the `btn_home` entry directly.
    ASSERT_TRUE(BaseStepLayer::keyBack);
    ASSERT_TRUE(BaseStepLayer::clickBtns && BaseStepLayer::clickBtns->count("btn_home"));
}

TEST_F(ScreensTest, StartOverWithASilentServiceReachesHomeAfterTwoToThreeSeconds) {
    reachHome();
    BaseStepLayer::clickBtns->at("btn_home")(nullptr);
    driver.step();
    MyDialog* d = findDialog();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->getMessage(), "Do you want to start over with a new game?");
    driver.advance(0.5);
    // Kept only to be compared with the new home screen's address; it must not be used once the
    // page turn has taken the old screen away.
    HomeLayer* oldHome = top<HomeLayer>();
    driver.tap(driver.find("btn_yes"));
    driver.advance(0.3);
    ASSERT_TRUE(AdLoadingLayerBase::s_currentInstance) << "the overlay is up";
    // The count starts 0.3 s after the tap on yes and goes up by 1/60 s for each step. The limit
    // of 10 s ends the loop if the overlay never leaves, and the upper bound below then fails.
    double waited = 0;
    while (AdLoadingLayerBase::s_currentInstance && waited < 10) {
        driver.step();
        waited += 1.0 / 60;
    }
    EXPECT_GE(waited, 2.0);
    EXPECT_LE(waited, 3.05);
    driver.advance(1.3);
    EXPECT_TRUE(top<HomeLayer>());
    EXPECT_NE(top<HomeLayer>(), oldHome);
}

TEST_F(ScreensTest, OverlayWaitsForAnOpenAdvertisementToClose) {
    AppSettings::get().ads = AdsSimulation::Open;
    // The simulation must be set to open before this call. The long way to the home screen then
    // gives the advertisement time to load.
    AdsManager::getInstance()->preloadAll();
    reachHome();
    bool done = false;
    AdLoadingLayerBase::loadingDoneCallback = [&] { done = true; };
    AdLoadingLayerBase::requestOverlay<Zo_adLoadingLayer>();
    driver.step();
    driver.advance(1.6); // the advertisement opens at 1.5 s
    EXPECT_TRUE(AdsManager::getInstance()->isFullScreenShowing());
    // Some 20 s have passed since the request, far beyond the 3 s or so after which an overlay
    // without an advertisement goes, so only the open advertisement can be holding it.
    driver.advance(18.5);
    EXPECT_FALSE(done);
    EXPECT_TRUE(AdLoadingLayerBase::s_currentInstance);
    AdsManager::getInstance()->closeFullScreen();
    // The end comes in two steps: the callback runs on the first one after the closing, and the
    // overlay is gone after the next.
    driver.step();
    EXPECT_TRUE(done);
    driver.step();
    EXPECT_FALSE(AdLoadingLayerBase::s_currentInstance);
}

// Play takes one tap (a second one during the overlay opens nothing more), plays the start sound
// and, when the overlay is over, opens by name the screen the next-layer setting names.
class PlayTest : public ScreensTest {
protected:
    // Gives back the home screen that was tapped, so that a test can tell whether it is still on
    // top. Once another screen has opened, the pointer is good for nothing but a comparison.
    HomeLayer* playFromHome() {
        reachHome();
        HomeLayer* home = top<HomeLayer>();
        eng::Node* play = driver.find("btn_play");
        // A failure in `reachHome` does not stop this method, and ASSERT macros need a function
        // that returns void, so the pointers are checked again and null is returned by hand.
        EXPECT_TRUE(home && play);
        if (!home || !play) return nullptr;
        driver.tap(play);
        EXPECT_TRUE(home->getStudioLayer()->getIsChange()) << "input locked by the first tap";
        driver.step();
        // Taken before the second tap: the same pointer afterwards shows that the tap put no other
        // overlay in its place.
        eng::Node* overlay = AdLoadingLayerBase::s_currentInstance;
        driver.tap(play);
        EXPECT_EQ(AdLoadingLayerBase::s_currentInstance, overlay);
        driver.advance(4);
        EXPECT_FALSE(AdLoadingLayerBase::s_currentInstance);
        // The recording holds the effects of the whole run, so the start sound is searched for
        // among them all and not expected to be the last.
        bool startSound = false;
        for (const auto& call : audio().callsOf(Op::PlayEffect))
            startSound |= call.path.find("sound/start.mp3") != std::string::npos;
        EXPECT_TRUE(startSound);
        return home;
    }
};

TEST_F(PlayTest, OpensTheFirstHotChocolateStepByDefault) {
    playFromHome();
    EXPECT_TRUE(top<HotchocolateAddIngredients>());
}

TEST_F(PlayTest, StaysHomeWhenTheSettingNamesNoScreen) {
    // No class has this name. The overlay still opens and closes as usual, which the helper
    // checks, and the very same home screen must be on top afterwards.
    AppSettings::get().nextLayer = "NoSuchLayer";
    HomeLayer* home = playFromHome();
    EXPECT_EQ(top<HomeLayer>(), home);
}

TEST_F(ScreensTest, ExitDialogNoKeepsHomeAndYesEndsTheApp) {
    reachHome();
    driver.backKey();
    driver.advance(0.5);
    MyDialog* d = findDialog();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->getMessage(), "Are you sure you want to exit this game?");
    driver.tap(driver.find("btn_no"));
    driver.advance(0.5);
    EXPECT_EQ(findDialog(), nullptr);
    EXPECT_FALSE(eng::Director::getInstance()->isEndRequested());
    EXPECT_TRUE(eng::Director::getInstance()->getEventDispatcher()->isEnabled());

    // The second round runs on the same home screen, which also shows that answering no left the
    // back key working.
    driver.backKey();
    driver.advance(0.5);
    driver.tap(driver.find("btn_yes"));
    // Yes works in stages: 0.3 s after the tap input is off and the advertisements are shut down,
    // and by 0.9 s the end of the app has been requested.
    driver.advance(0.3);
    EXPECT_FALSE(eng::Director::getInstance()->getEventDispatcher()->isEnabled());
    EXPECT_TRUE(AdsManager::getInstance()->isShutDown());
    driver.advance(0.6);
    EXPECT_TRUE(eng::Director::getInstance()->isEndRequested());
}

TEST_F(ScreensTest, TwoBackPressesOnAnOpenDialogCloseOnlyTheDialog) {
    reachHome();
    driver.backKey();
    driver.advance(0.5);
    MyDialog* d = findDialog();
    ASSERT_TRUE(d);
    int results = 0, last = -1;
    // Takes the place of the dialog's own callback and counts the answers. Two presses must give a
    // single answer, and -1 would show that none came.
    d->setCallback([&](MyDialog*, int r) { ++results, last = r; });
    driver.backKey();
    // This step lets the first press start the dialog's closing, so that the second one meets a
    // dialog already on its way out.
    driver.step();
    driver.backKey(); // during "out": taken by the busy dialog
    driver.advance(0.5);
    EXPECT_EQ(results, 1);
    EXPECT_EQ(last, 1);
    EXPECT_EQ(findDialog(), nullptr) << "no second dialog opened";
}

TEST_F(ScreensTest, BackDuringTheIntroOpensTheExitDialog) {
    startLoading();
    // Stops 0.5 s after the page turn, while the 3 s intro is still running.
    driver.advance(6.0 + 1.3 + 0.5);
    ASSERT_TRUE(top<HomeLayer>());
    driver.backKey();
    driver.step();
    EXPECT_TRUE(findDialog());
}

TEST_F(ScreensTest, TitleMusicDoesNotRestartOnANewHome) {
    reachHome();
    // Counted after the loading screen and the home screen have both been shown, so the two
    // together start the music just once. The new home screen must leave the number as it is.
    const auto plays = audio().callsOf(Op::PlayMusic).size();
    EXPECT_EQ(plays, 1u);
    LoadingLayer::goHome();
    driver.advance(2);
    ASSERT_TRUE(top<HomeLayer>());
    EXPECT_EQ(audio().callsOf(Op::PlayMusic).size(), plays);
}

TEST_F(ScreensTest, StartOverNoLeavesTheScreenAsItWas) {
    reachHome();
    HomeLayer* home = top<HomeLayer>();
    BaseStepLayer::clickBtns->at("btn_home")(nullptr);
    driver.advance(0.5);
    driver.tap(driver.find("btn_no"));
    driver.advance(1);
    EXPECT_EQ(findDialog(), nullptr);
    EXPECT_EQ(AdLoadingLayerBase::s_currentInstance, nullptr);
    // A callback left behind would run at the end of some later overlay and start the game over
    // after the player had said no.
    EXPECT_FALSE(AdLoadingLayerBase::loadingDoneCallback);
    EXPECT_EQ(top<HomeLayer>(), home);
    EXPECT_FALSE(home->getStudioLayer()->getIsChange());
}

TEST_F(ScreensTest, HomeLayerIsNotInTheClassRegistry) {
    // Creating by name gives null for a class that is not registered. StudioLayer is the control:
    // it shows that the registry does work, so the two nulls mean something.
    EXPECT_EQ(DynObject::createDynObject("HomeLayer"), nullptr);
    EXPECT_EQ(DynObject::createDynObject("LoadingLayer"), nullptr);
    EXPECT_TRUE(dynamic_cast<StudioLayer*>(DynObject::createDynObject("StudioLayer")));
}

TEST_F(ScreensTest, ForegroundOpensTheOverlayUnlessAnAdvertisementIsOnScreen) {
    AppSettings::get().ads = AdsSimulation::Open;
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    driver.advance(8.5);
    app.applicationDidEnterBackground();
    EXPECT_FALSE(eng::Director::getInstance()->isAnimating());
    app.applicationWillEnterForeground();
    driver.step(2);
    EXPECT_TRUE(AdLoadingLayerBase::s_currentInstance);
    driver.advance(1.6); // the simulated advertisement opens
    ASSERT_TRUE(AdsManager::getInstance()->isFullScreenShowing());
    // Taken before the second trip to the background, so that exactly one more resume is expected:
    // the music comes back even when no overlay is queued.
    const auto resumes = audio().callsOf(Op::ResumeMusic).size();
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    // No step runs between the return and this check, so it looks at the queued request itself and
    // not at an overlay that has already opened.
    EXPECT_FALSE(AdLoadingLayerBase::s_adShowAction) << "nothing queued over an open advertisement";
    EXPECT_EQ(audio().callsOf(Op::ResumeMusic).size(), resumes + 1);
}

TEST_F(ScreensTest, CrossPromotionWaitFallsBackToAPreloadedInterstitialAndWaitsForIt) {
    AppSettings::get().ads = AdsSimulation::Open;
    AdsManager* ads = AdsManager::getInstance();
    driver.start(eng::Scene::create());
    ads->preloadAll();
    // Gives both kinds of advertisement time to load while the load time is still short.
    driver.advance(1.1);
    // The cross-promotion page was just shown and closed: the next one is still loading.
    AppSettings::get().adsLoadSeconds = 60;
    // With the load time now at 60 s, the page that follows this one cannot be ready within the
    // test, while the interstitial loaded earlier stays available. The two checks after the
    // closing make sure of both.
    ASSERT_TRUE(ads->showAds(ADS_TYPE::kTypeCrosspromoAds));
    driver.step();
    ads->closeFullScreen();
    ASSERT_TRUE(ads->isPreloaded(ADS_TYPE::kTypeInterstitialAds));
    ASSERT_FALSE(ads->isPreloaded(ADS_TYPE::kTypeCrosspromoAds));

    bool done = false;
    AdLoadingLayerBase::loadingDoneCallback = [&] { done = true; };
    driver.runningScene()->runAction(AdLoadingLayerBase::showLoading<Zo_adLoadingLayer>(true, nullptr, 9999));
    driver.step();
    ASSERT_TRUE(AdLoadingLayerBase::s_currentInstance);
    EXPECT_EQ(AdLoadingLayerBase::s_currentInstance->getAdType(), ADS_TYPE::kTypeCrosspromoAds);
    // At about 2.5 s the overlay is still waiting for its own kind; one second later it is past
    // the 3 s limit and its type has changed to the interstitial.
    driver.advance(2.5);
    EXPECT_FALSE(ads->isFullScreenShowing()) << "nothing to show before the max time";
    driver.advance(1.0); // the max time of 3 s has passed: the interstitial stands in
    ASSERT_TRUE(AdLoadingLayerBase::s_currentInstance);
    EXPECT_EQ(AdLoadingLayerBase::s_currentInstance->getAdType(), ADS_TYPE::kTypeInterstitialAds);
    EXPECT_TRUE(ads->isFullScreenShowing());
    driver.advance(10);
    EXPECT_FALSE(done) << "the wait goes on while the interstitial is open";
    ASSERT_TRUE(AdLoadingLayerBase::s_currentInstance);
    ads->closeFullScreen();
    driver.step();
    EXPECT_TRUE(done);
    driver.step();
    EXPECT_FALSE(AdLoadingLayerBase::s_currentInstance);
}

TEST_F(ScreensTest, OverlayAnnouncesItsArrivalAndItsLeaving) {
    driver.start(eng::Scene::create());
    std::vector<std::string> heard;
    auto* dispatcher = eng::Director::getInstance()->getEventDispatcher();
    // Both listeners write into one list, so the order of the events is checked as well as their
    // number. Each takes its own copy of `name`, as the loop's variable is gone by the time an
    // event comes.
    for (const std::string& name : {AdLoadingLayerBase::ADS_SHOW, AdLoadingLayerBase::ADS_CLOSE})
        dispatcher->addCustomEventListener(name,
                                           [&heard, name](eng::EventCustom*) { heard.push_back(name); });
    AdLoadingLayerBase::requestOverlay<Zo_adLoadingLayer>();
    driver.step();
    EXPECT_EQ(heard, (std::vector<std::string>{"ADS_SHOW"}));
    driver.advance(1);
    AdLoadingLayerBase::requestOverlay<Zo_adLoadingLayer>(); // reuses the overlay on screen
    driver.advance(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"ADS_SHOW"}));
    // Leaves 5 s after the second request, enough for the overlay to end even if that request had
    // started its wait afresh.
    driver.advance(4);
    EXPECT_FALSE(AdLoadingLayerBase::s_currentInstance);
    EXPECT_EQ(heard, (std::vector<std::string>{"ADS_SHOW", "ADS_CLOSE"}));
}

TEST_F(ScreensTest, BannerStaysOnTopOfEveryScene) {
    const struct {
        AdsSimulation ads;
        bool banner;
    } cases[] = {{AdsSimulation::None, false}, {AdsSimulation::Open, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.banner ? "open" : "none");
        // The reset comes before the setting, so that each case begins clean and then gets its own
        // kind of simulation.
        resetGameState();
        AppSettings::get().ads = c.ads;
        reachHome();
        EXPECT_EQ(driver.runningScene()->getChildByName(AdsManager::kBannerName) != nullptr, c.banner);
        // The page turn brings a new scene, so a banner found afterwards must have been put on
        // that one too.
        LoadingLayer::goHome(); // start over: a page turn to a new home screen
        driver.advance(2);
        ASSERT_TRUE(top<HomeLayer>());
        EXPECT_EQ(driver.runningScene()->getChildByName(AdsManager::kBannerName) != nullptr, c.banner);
    }
}

TEST_F(ScreensTest, TheBannerCoversNoButtonOfTheHomeScreen) {
    // The shapes run from a tall phone (width 0.46 of the height) through 2:3 to a 3:4 tablet,
    // because the room between the buttons and the banner changes with the shape.
    for (eng::Size frame : {eng::Size{640, 960}, eng::Size{1080, 2340}, eng::Size{1536, 2048}}) {
        SCOPED_TRACE(std::to_string(int(frame.width)) + "x" + std::to_string(int(frame.height)));
        resetGameState();
        AppSettings::get().ads = AdsSimulation::Open;
        start("HomeLayer", frame);
        driver.advance(3.5); // the intro has brought every button in
        eng::Node* banner = driver.runningScene()->getChildByName(AdsManager::kBannerName);
        ASSERT_TRUE(banner);
        const eng::Rect strip = NodeHelper::getNodeRectInWorld(banner);
        for (const char* name : {"btn_play", "btn_more", "btn_privacy"}) {
            eng::Node* button = driver.find(name);
            ASSERT_TRUE(button) << name;
            // The box is in the parent's coordinates while the strip is in the world's, so two
            // opposite corners are converted and the rectangle rebuilt from them. Under a parent
            // at the origin scaled by 0.5, a 200 x 80 box at (100, 50) gives the corners (50, 25)
            // and (150, 65), so 100 x 40. This needs parents that are not rotated.
            const eng::Rect box = button->getBoundingBox();
            const eng::Vec2 low = button->getParent()->convertToWorldSpace(box.origin);
            const eng::Vec2 high = button->getParent()->convertToWorldSpace(
                box.origin + eng::Vec2{box.size.width, box.size.height});
            EXPECT_FALSE(strip.intersectsRect({low.x, low.y, high.x - low.x, high.y - low.y})) << name;
        }
    }
}

} // namespace
