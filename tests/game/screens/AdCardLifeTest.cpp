// A simulated full-screen advertisement follows what is really on screen: a card that leaves the
// screen with its scene (or that anyone removes) is closed for the advertising manager and its
// delegate hears of it, and a scene change asked for while a card shows runs once it has closed.
#include "game/frame/FrameFixture.h"
#include "game/support/AdsDelegateLog.h"

#include "common/ads/AdsManager.h"
#include "common/frame/AdLoadingLayerBase.h"
#include "common/frame/Navigation.h"
#include "screens/Zo_adLoadingLayer.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"

namespace {

class AdCardLifeTest : public FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        useBuiltResources();
        AppSettings::get().ads = AdsSimulation::Open;
        AppSettings::get().adsLoadSeconds = 0.3f;
        driver.start(named("first"));
        ads()->preloadAll();
        driver.advance(0.5);
    }
    static AdsManager* ads() { return AdsManager::getInstance(); }
    // A scene whose only layer carries `name`, so that the screen on show can be told.
    static eng::Scene* named(const std::string& name) {
        eng::Scene* scene = eng::Scene::create();
        eng::Layer* layer = eng::Layer::create();
        layer->setName(name);
        scene->addChild(layer);
        return scene;
    }
    std::string onScreen() {
        eng::Scene* scene = driver.runningScene();
        if (dynamic_cast<eng::TransitionScene*>(scene)) return "transition";
        return scene && !scene->getChildren().empty() ? scene->getChildren().front()->getName() : "";
    }
    // Lets the game run until `name` is the screen on show, at most `seconds`; the time it took.
    double untilOnScreen(const std::string& name, double seconds) {
        double waited = 0;
        while (onScreen() != name && waited < seconds) {
            driver.step();
            waited += 1.0 / 60;
        }
        return waited;
    }
    static void goThroughOverlay(const std::string& name) {
        Navigation::go(SceneChange::plain().throughOverlay(), [name] { return named(name); });
    }
};

// However the card leaves the screen, it is closed: the delegate hears "closed" on the next frame,
// no full-screen advertisement is said to be open, and the next one loads and opens again.
TEST_F(AdCardLifeTest, ACardThatLeavesTheScreenIsClosedAndTheDelegateTold) {
    const struct {
        const char* how;
        std::function<void()> takeAway;
        double within; // seconds until the card is off the screen
    } ways[] = {
        {"its scene replaced", [] { eng::Director::getInstance()->replaceScene(named("next")); }, 0.1},
        {"its scene turned away from by a page turn",
         [] { Navigation::perform(SceneChange::pageTurn(1.2f), named("next")); }, 1.3},
        {"a scene pushed over its own", [] { eng::Director::getInstance()->pushScene(named("next")); }, 0.1},
        {"removed by someone", [this] { driver.find(AdsManager::kCardName)->removeFromParent(); }, 0.1},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        driver.start(named("first"));
        AdsDelegateLog log;
        ads()->setAdsDelegate(&log);
        driver.advance(0.5);
        ASSERT_TRUE(ads()->showAds(ADS_TYPE::kTypeInterstitialAds));
        driver.step();
        ASSERT_TRUE(driver.find(AdsManager::kCardName));
        way.takeAway();
        driver.advance(way.within);
        driver.step();
        EXPECT_FALSE(ads()->isFullScreenShowing());
        EXPECT_FALSE(driver.find(AdsManager::kCardName));
        ASSERT_FALSE(log.events.empty());
        EXPECT_EQ(log.events.back(), "closed");
        driver.advance(0.5); // the next one has loaded
        EXPECT_TRUE(ads()->showAds(ADS_TYPE::kTypeInterstitialAds));
        EXPECT_TRUE(driver.find(AdsManager::kCardName));
        ads()->closeFullScreen();
        ads()->setAdsDelegate(nullptr);
    }
}

// A scene pushed over the card's own takes the card off the screen; when the scene below comes
// back, the card closed for the manager is not on it either.
TEST_F(AdCardLifeTest, TheSceneBelowComesBackWithoutTheCardThatWentWithIt) {
    ASSERT_TRUE(ads()->showAds(ADS_TYPE::kTypeInterstitialAds));
    driver.step();
    eng::Director::getInstance()->pushScene(named("over"));
    driver.step(2);
    EXPECT_FALSE(ads()->isFullScreenShowing());
    eng::Director::getInstance()->popScene();
    driver.step(2);
    EXPECT_EQ(onScreen(), "first");
    eng::Node* card = driver.find(AdsManager::kCardName);
    EXPECT_TRUE(!card || !card->isVisible()) << "no card shows";
    int heard = 0;
    auto* touch = eng::EventListenerTouchOneByOne::create();
    touch->onTouchBegan = [&heard](eng::Touch*, eng::Event*) { return ++heard, true; };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        touch, driver.runningScene()->getChildren().front());
    driver.tap({320, 480});
    EXPECT_EQ(heard, 1) << "and none takes the touches";
}

// A card that opens while a transition runs goes on the scene being arrived at, and stays there
// after the transition has ended, until the player closes it.
TEST_F(AdCardLifeTest, ACardOpenedDuringATransitionStaysOnTheSceneArrivedAt) {
    Navigation::perform(SceneChange::pageTurn(1.2f), named("next"));
    driver.advance(0.3);
    ASSERT_EQ(onScreen(), "transition");
    ASSERT_TRUE(ads()->showAds(ADS_TYPE::kTypeInterstitialAds));
    driver.advance(2);
    EXPECT_EQ(onScreen(), "next");
    EXPECT_TRUE(ads()->isFullScreenShowing());
    EXPECT_TRUE(driver.find(AdsManager::kCardName));
}

// The way a child was stuck: the overlay opened when the game came back from the background, its
// card opened, and the step's own page turn took both away. The next change through the overlay
// still opens an overlay (with a new card, closed by a tap) and reaches its screen.
TEST_F(AdCardLifeTest, AStepsOwnChangeUnderAnOpenCardLeavesTheOverlayWorking) {
    Navigation::openOverlay(); // as the return from the background does
    driver.advance(1.6);
    ASSERT_TRUE(ads()->isFullScreenShowing());
    Navigation::go(SceneChange::pageTurn(1.8f), [] { return named("own"); });
    EXPECT_LT(untilOnScreen("own", 3), 3);
    driver.step(2);
    EXPECT_FALSE(ads()->isFullScreenShowing());
    EXPECT_FALSE(AdLoadingLayerBase::s_currentInstance);

    goThroughOverlay("after");
    driver.advance(1.6);
    ASSERT_TRUE(AdLoadingLayerBase::s_currentInstance);
    eng::Node* card = driver.find(AdsManager::kCardName);
    ASSERT_TRUE(card) << "the overlay asked for a card again";
    driver.tap(card);
    EXPECT_LT(untilOnScreen("after", 1), 1);
}

// Asked for while a card shows with no overlay on screen, a change waits for the card: when it
// closes, the overlay opens and the change runs at its end. An overlay that is on screen runs it.
TEST_F(AdCardLifeTest, AChangeAskedForWhileACardShowsRunsWhenItCloses) {
    for (bool overlayUp : {true, false}) {
        SCOPED_TRACE(overlayUp ? "the overlay on screen opened the card" : "a card with no overlay");
        AppSettings::get().adsLoadSeconds = 0.3f;
        driver.start(named("first"));
        driver.advance(0.5);
        if (overlayUp) {
            Navigation::openOverlay();
            driver.advance(1.6);
        } else {
            ASSERT_TRUE(ads()->showAds(ADS_TYPE::kTypeInterstitialAds));
        }
        ASSERT_TRUE(ads()->isFullScreenShowing());
        goThroughOverlay("waited");
        driver.advance(20);
        EXPECT_EQ(onScreen(), "first");
        if (!overlayUp) AppSettings::get().adsLoadSeconds = 60; // no second card for the new overlay
        ads()->closeFullScreen();
        const double waited = untilOnScreen("waited", 10);
        EXPECT_LT(waited, overlayUp ? 0.1 : 5);
        driver.step(2);
        EXPECT_FALSE(AdLoadingLayerBase::s_currentInstance) << "no second overlay with nothing to do";
        EXPECT_FALSE(ads()->isFullScreenShowing());
    }
}

} // namespace
