#include "common/frame/AdLoadingLayerBase.h"

#include "common/frame/KeyBackEvent.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"

using namespace eng;

std::function<void()> AdLoadingLayerBase::loadingDoneCallback;
RefPtr<Action> AdLoadingLayerBase::s_adShowAction;
AdLoadingLayerBase* AdLoadingLayerBase::s_currentInstance = nullptr;
const std::string AdLoadingLayerBase::ADS_SHOW = "ADS_SHOW";
const std::string AdLoadingLayerBase::ADS_CLOSE = "ADS_CLOSE";

namespace {
const std::string kCheckKey = "adloading.check";
const std::string kShowKey = "adloading.show";
const std::string kFinishKey = "adloading.finish";

std::int64_t wallSeconds() {
    return Director::getInstance()->getClock().wallSeconds();
}
} // namespace

bool AdLoadingLayerBase::init() {
    if (!Layer::init()) return false;
    _fallbackAllowed = true;
    _openedOnce = false;
    _minTime = 2.0f;
    _maxTime = 5.0f;
    s_currentInstance = this;
    _touchListener = EventListenerTouchOneByOne::create();
    _touchListener->setSwallowTouches(true);
    _touchListener->onTouchBegan = [](Touch*, Event*) { return true; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        _touchListener.get(), this);
    return true;
}

AdLoadingLayerBase::~AdLoadingLayerBase() {
    if (AdsManager::getInstance()->getAdsDelegate() == this)
        AdsManager::getInstance()->setAdsDelegate(nullptr);
    loadingDoneCallback = nullptr;
    if (s_currentInstance == this) s_currentInstance = nullptr;
}

void AdLoadingLayerBase::startCheck() {
    schedule([this](float dt) { _timeCheckSchedule(dt); }, 0.0f, kCheckKey);
}

void AdLoadingLayerBase::loadAd(bool crossPromo) {
    _adShowing = _requested = _donePending = _ready = false;
    _finishing = false;
    unschedule(kFinishKey);
    _startTime = wallSeconds();
    AdsManager::getInstance()->setAdsDelegate(this);
    if (!isRunning() || getScene() != Director::getInstance()->getRunningScene()) return;
    _adType = crossPromo ? ADS_TYPE::kTypeCrosspromoAds : ADS_TYPE::kTypeInterstitialAds;
    scheduleOnce(
        [this](float) {
            _openedOnce = false;
            startCheck();
            if (!AdsManager::getInstance()->showAds(_adType)) _requested = true;
        },
        1.5f, kShowKey);
}

void AdLoadingLayerBase::onAdsLoaded(ADS_TYPE type) {
    if (type != _adType) return;
    if (_requested) AdsManager::getInstance()->showAds(_adType);
}

void AdLoadingLayerBase::onAdsLoadFailed(std::string, ADS_TYPE type) {
    if (type == _adType) _ready = true;
}

void AdLoadingLayerBase::onAdsExpanded(ADS_TYPE type) {
    if (type != _adType) return;
    _openedOnce = _ready = _adShowing = true;
}

void AdLoadingLayerBase::onAdsCollapsed(ADS_TYPE type) {
    if (type == _adType) {
        if (_donePending) {
            _taskDone();
            return;
        }
        _adShowing = false;
    }
    _timeCheckSchedule(0);
}

void AdLoadingLayerBase::_timeCheckSchedule(float) {
    if (_finishing) return;
    const std::int64_t elapsed = wallSeconds() - _startTime;
    if (elapsed >= _minTime && _ready) {
        _adLoadInTime();
    } else if (elapsed >= _maxTime) {
        AdsManager* ads = AdsManager::getInstance();
        if (_fallbackAllowed && _adType == ADS_TYPE::kTypeCrosspromoAds && !_openedOnce &&
            ads->isPreloaded(ADS_TYPE::kTypeInterstitialAds)) {
            _requested = false;
            _adType = ADS_TYPE::kTypeInterstitialAds;
            // Keep waiting: the check of the next frame is past the max time as well, and its
            // ending must find the interstitial on screen (its opened callback may come later).
            if (ads->showAds(_adType)) _adShowing = true;
        } else {
            _adLoadTimeOut();
        }
    }
}

void AdLoadingLayerBase::_adLoadInTime() {
    ending();
}

void AdLoadingLayerBase::_adLoadTimeOut() {
    ending();
}

void AdLoadingLayerBase::ending() {
    if (_adShowing)
        _donePending = true; // finish when the advertisement closes
    else
        _taskDone();
}

void AdLoadingLayerBase::_taskDone() {
    if (_finishing) return;
    _finishing = true;
    unschedule(kCheckKey);
    scheduleOnce(
        [this](float) {
            RefPtr<AdLoadingLayerBase> keep(this);
            if (loadingDoneCallback) {
                auto done = loadingDoneCallback; // it may store a new action or clear the slot
                done();
            }
            removeFromParent();
        },
        0.0f, kFinishKey);
}

void AdLoadingLayerBase::onEnter() {
    Layer::onEnter();
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(ADS_SHOW);
    KeyBackEvent::getInstance()->addBackEvent([] { return true; }, this);
    startCheck();
    s_currentInstance = this;
}

void AdLoadingLayerBase::onExit() {
    unschedule(kCheckKey);
    loadingDoneCallback = nullptr;
    if (s_adShowAction) {
        if (Scene* scene = Director::getInstance()->getRunningScene())
            scene->stopAction(s_adShowAction.get());
        s_adShowAction = nullptr;
    }
    // A removed overlay is not "on screen": the next request makes a new one.
    if (s_currentInstance == this) s_currentInstance = nullptr;
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(ADS_CLOSE);
    Layer::onExit();
}
