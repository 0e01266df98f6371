// The advertising service as the game sees it: preload, show a banner or a
// full-screen advertisement, say whether one is on screen or preloaded, shut
// down, and one delegate told about loads, failures, openings and closings.
// On the desktop no advertisement network exists: by default nothing is ever
// available; the "ads" setting simulates full-screen cards that load, open and
// are closed by the player, or that fail. Callbacks run on the main thread.
#pragma once

#include "engine/base/Ref.h"

#include <functional>
#include <string>

namespace eng {
class Node;
class Scheduler;
} // namespace eng

enum class ADS_TYPE { kTypeBannerAds, kTypeInterstitialAds, kTypeCrosspromoAds };

class AdsManagerDelegate {
public:
    virtual ~AdsManagerDelegate() = default;
    virtual void onAdsLoaded(ADS_TYPE type) = 0;
    virtual void onAdsLoadFailed(std::string error, ADS_TYPE type) = 0;
    virtual void onAdsExpanded(ADS_TYPE type) = 0;
    virtual void onAdsCollapsed(ADS_TYPE type) = 0;
};

class AdsManager {
public:
    // Name of the simulated full-screen card, of its "Tap to close" line and of the banner strip
    // in the running scene.
    static constexpr const char* kCardName = "ad_card";
    static constexpr const char* kCloseName = "ad_close";
    static constexpr const char* kBannerName = "ad_banner";

    static AdsManager* getInstance();
    // Drops every card and timer (tests, between cases; the director goes with them).
    static void destroyInstance();

    void preloadAll();
    // Shows an advertisement of the kind; true when one opened now (or the banner is up).
    bool showAds(ADS_TYPE type);
    void removeAds(ADS_TYPE type);
    // A full-screen advertisement (interstitial or cross-promotion) is open now.
    bool isFullScreenShowing() const;
    bool isPreloaded(ADS_TYPE type) const;
    bool isBannerShowing() const { return _bannerShown; }
    // Closes what is open and stops answering; later requests show nothing.
    void shutdown();
    bool isShutDown() const { return _shutDown; }

    void setAdsDelegate(AdsManagerDelegate* delegate) { _delegate = delegate; }
    AdsManagerDelegate* getAdsDelegate() const { return _delegate; }

    // What the player does on the simulated card: close it.
    void closeFullScreen();
    // Runs `fn` on the frame after the full-screen advertisement on screen closes, however it
    // closes (the latest one given waits; a shutdown drops it), or on the next frame when none is open.
    void afterFullScreen(std::function<void()> fn);

private:
    enum class State { Unloaded, Loading, Loaded, Showing };
    struct Slot {
        State state = State::Unloaded;
    };

    AdsManager() = default;
    ~AdsManager();
    Slot& slot(ADS_TYPE type) { return type == ADS_TYPE::kTypeCrosspromoAds ? _crosspromo : _interstitial; }
    const Slot& slot(ADS_TYPE type) const {
        return type == ADS_TYPE::kTypeCrosspromoAds ? _crosspromo : _interstitial;
    }
    void startLoading(ADS_TYPE type);
    void openCard(ADS_TYPE type);
    // The card left the screen without being closed here (its scene was replaced or ended, or
    // someone removed it): it is closed as if the player had closed it.
    void cardGone(eng::Node* card);
    // The card is not on screen any more: the delegate hears of it (now or on the next frame),
    // the next one starts loading and what waited for the close runs on the next frame.
    void closed(ADS_TYPE type, bool tellNow);
    // Takes the card off the screen without hearing its own removal.
    void takeCardAway();
    void showBanner();
    void keepBannerInRunningScene();
    // Runs `fn` on the main thread after `delay` seconds of game time (0: next frame).
    void later(float delay, const std::string& key, std::function<void()> fn);
    eng::Scheduler* scheduler();

    AdsManagerDelegate* _delegate = nullptr;
    Slot _interstitial, _crosspromo;
    ADS_TYPE _showingType = ADS_TYPE::kTypeInterstitialAds;
    eng::RefPtr<eng::Node> _card;
    eng::RefPtr<eng::Node> _banner;
    eng::RefPtr<eng::Scheduler> _scheduler; // the scheduler our timers live in
    std::function<void()> _afterClose;
    unsigned _cardsOpened = 0; // tells a card's own timer whether that card is still the one open
    bool _bannerShown = false;
    bool _shutDown = false;
};
