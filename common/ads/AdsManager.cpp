/*
 * Simulates advertisements with timers and plain coloured layers. Each full-screen kind has a slot
 * that goes from Unloaded through Loading and Loaded to Showing, and showAds() opens a card only
 * from a Loaded slot. A tap, the timer, removeAds() or the loss of the card's scene all lead to
 * closed(), which frees the slot, tells the delegate, releases the waiting callback and starts the
 * next load. The banner has no slot: a scheduled check moves its strip to the running scene.
 */
#include "common/ads/AdsManager.h"

#include "common/settings/AppSettings.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/render/Label.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/Transition.h"

namespace {
AdsManager* s_instance = nullptr;

// Above everything the game puts on a scene (the loading overlay uses 9999).
constexpr int kCardZOrder = 100000;
// The common banner size, at the bottom centre of the visible area: between the corner buttons,
// below everything a screen asks the player to touch.
constexpr float kBannerWidth = 320;
constexpr float kBannerHeight = 50;
const std::string kBannerKey = "ads.banner";

const char* typeName(ADS_TYPE type) {
    switch (type) {
    case ADS_TYPE::kTypeBannerAds:
        return "banner";
    case ADS_TYPE::kTypeInterstitialAds:
        return "interstitial";
    case ADS_TYPE::kTypeCrosspromoAds:
        return "cross-promotion";
    }
    return "?";
}

eng::Label* makeLabel(const std::string& text, float size, eng::Vec2 at) {
    eng::Label* label = eng::Label::createWithSystemFont(text, "Sans", size);
    if (label) label->setPosition(at);
    return label;
}
} // namespace

AdsManager* AdsManager::getInstance() {
    if (!s_instance) s_instance = new AdsManager();
    return s_instance;
}

// The next getInstance() builds a fresh manager with no delegate and empty slots, which is also
// the only way back from shutdown().
void AdsManager::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

AdsManager::~AdsManager() {
    // The pending timers capture this manager, so they must go before it does.
    if (_scheduler) _scheduler->unscheduleAllForTarget(this);
    takeCardAway();
    if (_banner) _banner->removeFromParent();
}

eng::Scheduler* AdsManager::scheduler() {
    eng::Scheduler* current = eng::Director::getInstance()->getScheduler();
    if (_scheduler.get() != current) {
        // A new director: the timers of the old one went with it.
        _scheduler = current;
        // startLoading() turns away a slot that is not Unloaded, so one left Loading without its
        // timer could never load again.
        for (Slot* s : {&_interstitial, &_crosspromo})
            if (s->state == State::Loading) s->state = State::Unloaded;
    }
    return current;
}

// Fires once, as the repeat count is 0. The manager is the timer's target, so
// unscheduleAllForTarget(this) drops every pending step together.
void AdsManager::later(float delay, const std::string& key, std::function<void()> fn) {
    scheduler()->schedule([fn = std::move(fn)](float) { fn(); }, this, 0.0f, 0, delay, false, key);
}

void AdsManager::preloadAll() {
    if (_shutDown) return;
    startLoading(ADS_TYPE::kTypeInterstitialAds);
    startLoading(ADS_TYPE::kTypeCrosspromoAds);
}

// The mode is read once and captured, so a setting changed during the wait counts from the next
// load on.
void AdsManager::startLoading(ADS_TYPE type) {
    const AdsSimulation mode = AppSettings::get().ads;
    if (_shutDown || mode == AdsSimulation::None) return;
    // Called for its side effect: after a change of director it frees stuck slots before the state
    // is tested below.
    scheduler();
    Slot& s = slot(type);
    if (s.state != State::Unloaded) return;
    s.state = State::Loading;
    const std::string key = std::string("ads.load.") + typeName(type);
    later(AppSettings::get().adsLoadSeconds, key, [this, type, mode] {
        Slot& s = slot(type);
        if (s.state != State::Loading) return;
        if (mode == AdsSimulation::Fail) {
            // The state changes before the delegate is told, so the delegate may ask for a new
            // load from inside its callback.
            s.state = State::Unloaded;
            eng::logInfo(std::string("ads: the ") + typeName(type) + " advertisement failed to load");
            if (_delegate) _delegate->onAdsLoadFailed("no fill (simulated)", type);
        } else {
            s.state = State::Loaded;
            if (_delegate) _delegate->onAdsLoaded(type);
        }
    });
}

bool AdsManager::showAds(ADS_TYPE type) {
    if (_shutDown) return false;
    if (type == ADS_TYPE::kTypeBannerAds) {
        // A banner appears in the Open mode alone. It has no loading step and the delegate hears
        // nothing of it.
        if (AppSettings::get().ads != AdsSimulation::Open) return false;
        showBanner();
        return true;
    }
    if (isFullScreenShowing()) return false;
    Slot& s = slot(type);
    if (s.state == State::Loaded) {
        openCard(type);
        return true;
    }
    // Too early to show: the load starts now and the caller has to ask again later.
    startLoading(type);
    return false;
}

// For a full-screen kind this closes the card on screen only if it is of that kind; one that is
// loaded but not shown stays loaded.
void AdsManager::removeAds(ADS_TYPE type) {
    if (type == ADS_TYPE::kTypeBannerAds) {
        if (_scheduler) _scheduler->unschedule(kBannerKey, this);
        if (_banner) _banner->removeFromParent();
        _banner = nullptr;
        _bannerShown = false;
    } else if (isFullScreenShowing() && _showingType == type) {
        closeFullScreen();
    }
}

bool AdsManager::isFullScreenShowing() const {
    return _interstitial.state == State::Showing || _crosspromo.state == State::Showing;
}

bool AdsManager::isPreloaded(ADS_TYPE type) const {
    // slot() answers with the interstitial's slot for a banner, so the banner has to be ruled out
    // first.
    return type != ADS_TYPE::kTypeBannerAds && slot(type).state == State::Loaded;
}

void AdsManager::openCard(ADS_TYPE type) {
    eng::Director* director = eng::Director::getInstance();
    eng::Scene* scene = director->getRunningScene();
    // During a transition the card goes on the scene being arrived at: the transition itself
    // leaves the screen when it ends.
    if (auto* transition = dynamic_cast<eng::TransitionScene*>(scene)) scene = transition->getInScene();
    if (!scene) return;
    slot(type).state = State::Showing;
    _showingType = type;

    const eng::Size size = director->getVisibleSize();
    const eng::Vec2 origin = director->getVisibleOrigin();
    eng::LayerColor* card = eng::LayerColor::create({40, 44, 60, 240}, size.width, size.height);
    card->setPosition(origin);
    card->setName(kCardName);
    const bool promo = type == ADS_TYPE::kTypeCrosspromoAds;
    if (auto* title =
            makeLabel(promo ? "More games" : "Advertisement", 44, {size.width / 2, size.height * 0.6f}))
        card->addChild(title);
    if (auto* hint = makeLabel("Tap to close", 28, {size.width / 2, size.height * 0.4f})) {
        hint->setName(kCloseName);
        card->addChild(hint);
    }
    auto* listener = eng::EventListenerTouchOneByOne::create();
    // The card takes every touch that reaches it, so nothing beneath it can be pressed while it is
    // up.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](eng::Touch*, eng::Event*) { return true; };
    listener->onTouchEnded = [this](eng::Touch*, eng::Event*) {
        // Closing waits for a later frame, so the card and its listener are not removed while this
        // touch is still being handled.
        later(0, "ads.close", [this] { closeFullScreen(); });
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, card);
    card->setOnExitCallback([this, card] { cardGone(card); });
    scene->addChild(card, kCardZOrder);
    _card = card;
    // The delegate hears of the opening after showAds() has returned; a card closed before then is
    // not announced.
    later(0, "ads.opened", [this, type] {
        if (slot(type).state == State::Showing && _delegate) _delegate->onAdsExpanded(type);
    });
    // With 0 seconds the card stays until it is closed some other way. If the timer of card 1
    // comes due while card 2 is open, its serial 1 differs from _cardsOpened at 2 and card 2
    // stays.
    if (const float seconds = AppSettings::get().adsCloseSeconds; seconds > 0)
        later(seconds, "ads.autoclose", [this, serial = ++_cardsOpened] {
            if (_card && serial == _cardsOpened) closeFullScreen();
        });
}

void AdsManager::closeFullScreen() {
    if (!isFullScreenShowing()) return;
    takeCardAway();
    closed(_showingType, true);
}

void AdsManager::cardGone(eng::Node* card) {
    if (card != _card.get() || !isFullScreenShowing()) return;
    eng::logInfo(std::string("ads: the ") + typeName(_showingType) + " card left the screen with its scene");
    card->setOnExitCallback(nullptr);
    _card = nullptr;
    // A scene pushed over its own leaves that scene in the stack: the card must neither show nor
    // take touches when it comes back (it is not taken out while its scene is being taken down).
    card->setVisible(false);
    eng::Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(card, true);
    // The delegate hears of it once that is over.
    closed(_showingType, false);
}

void AdsManager::closed(ADS_TYPE type, bool tellNow) {
    // Freed first, so isFullScreenShowing() is already false when the delegate is called.
    slot(type).state = State::Unloaded;
    if (tellNow) {
        if (_delegate) _delegate->onAdsCollapsed(type);
    } else {
        later(0, "ads.closed", [this, type] {
            if (_delegate) _delegate->onAdsCollapsed(type);
        });
    }
    if (auto after = std::move(_afterClose)) {
        // A moved-from std::function may still hold its target, so it is emptied by hand;
        // otherwise the callback could run again after the next card.
        _afterClose = nullptr;
        later(0, "ads.after", std::move(after));
    }
    startLoading(type); // the next one loads in the background
}

void AdsManager::afterFullScreen(std::function<void()> fn) {
    if (_shutDown) return;
    if (isFullScreenShowing())
        _afterClose = std::move(fn);
    else
        later(0, "ads.after", std::move(fn));
}

void AdsManager::takeCardAway() {
    if (!_card) return;
    // Otherwise the removal would call cardGone(), and closeFullScreen() would report the same
    // closing twice.
    _card->setOnExitCallback(nullptr);
    _card->removeFromParent();
    _card = nullptr;
}

void AdsManager::showBanner() {
    if (!_banner) {
        eng::Director* director = eng::Director::getInstance();
        const eng::Size size = director->getVisibleSize();
        eng::LayerColor* strip = eng::LayerColor::create({250, 250, 250, 220}, kBannerWidth, kBannerHeight);
        // Centred along the bottom edge: in a view 640 wide, x is (640 - 320) / 2 = 160 from the
        // visible origin.
        strip->setPosition(director->getVisibleOrigin() + eng::Vec2{(size.width - kBannerWidth) / 2, 0});
        strip->setName(kBannerName);
        if (auto* text = makeLabel("Banner", 22, {kBannerWidth / 2, kBannerHeight / 2}))
            strip->addChild(text);
        _banner = strip;
    }
    // A device's banner floats above whatever the game shows: follow the running scene,
    // which changes under it with every replacement and transition.
    if (!scheduler()->isScheduled(kBannerKey, this))
        scheduler()->schedule([this](float) { keepBannerInRunningScene(); }, this, 0.0f, false, kBannerKey);
    _bannerShown = true;
    // Attached right away instead of waiting for the first scheduled check.
    keepBannerInRunningScene();
}

// _banner holds its own reference, so the strip outlives the scene it is taken from. During a
// transition it sits on the transition scene and moves on afterwards. One below kCardZOrder keeps
// it under a full-screen card.
void AdsManager::keepBannerInRunningScene() {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (!_banner || !scene || _banner->getParent() == scene) return;
    _banner->removeFromParent();
    scene->addChild(_banner.get(), kCardZOrder - 1);
}

void AdsManager::shutdown() {
    if (_shutDown) return;
    if (_scheduler) _scheduler->unscheduleAllForTarget(this);
    // The slots are reset directly, not through closed(), so the delegate hears of no closing and
    // no new load begins.
    for (Slot* s : {&_interstitial, &_crosspromo})
        s->state = State::Unloaded;
    takeCardAway();
    _afterClose = nullptr;
    removeAds(ADS_TYPE::kTypeBannerAds);
    _shutDown = true;
}
