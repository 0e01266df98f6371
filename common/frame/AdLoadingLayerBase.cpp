#include "common/frame/AdLoadingLayerBase.h"

#include "common/frame/KeyBackEvent.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Transition.h"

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

AdLoadingLayerBase::OverlayMaker s_gameOverlay = nullptr;

// The scene an overlay belongs on: the running one, or, while a transition runs, the scene it
// leads to (an overlay on the transition itself would go with it when the transition ends).
Scene* sceneForOverlay() {
    Scene* running = Director::getInstance()->getRunningScene();
    if (auto* transition = dynamic_cast<TransitionScene*>(running)) return transition->getInScene();
    return running;
}

// The incoming scene of a running transition, which is on its way to becoming the running scene.
bool isArriving(Scene* scene) {
    auto* transition = dynamic_cast<TransitionScene*>(Director::getInstance()->getRunningScene());
    return scene && transition && transition->getInScene() == scene;
}
} // namespace

Action* AdLoadingLayerBase::showLoading(OverlayMaker make, bool crossPromo, Node* parent, int zOrder) {
    RefPtr<Node> keepParent(parent);
    return CallFunc::create([make, crossPromo, keepParent, zOrder] {
        if (!s_currentInstance) {
            Node* target = keepParent ? keepParent.get() : sceneForOverlay();
            if (AdLoadingLayerBase* overlay = make(); overlay && target) target->addChild(overlay, zOrder);
        }
        s_adShowAction = nullptr;
        if (s_currentInstance) s_currentInstance->loadAd(crossPromo);
    });
}

void AdLoadingLayerBase::requestOverlay(OverlayMaker make) {
    if (!make) return;
    if (AdsManager* ads = AdsManager::getInstance(); ads->isFullScreenShowing()) {
        // An overlay on screen runs the slot once the advertisement closes; without one, the
        // overlay opens then.
        if (!s_currentInstance) ads->afterFullScreen([make] { requestOverlay(make); });
        return;
    }
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return;
    s_adShowAction = showLoading(make, false, nullptr, kDefaultZOrder);
    scene->runAction(s_adShowAction.get());
}

bool AdLoadingLayerBase::setGameOverlay(OverlayMaker make) {
    s_gameOverlay = make;
    return true;
}

void AdLoadingLayerBase::requestGameOverlay() {
    requestOverlay(s_gameOverlay);
}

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
    if (isRunning() && isArriving(getScene())) {
        // Put up during a transition: the wait starts once the scene it is on is running.
        scheduleOnce([this, crossPromo](float) { loadAd(crossPromo); }, 0.0f, kShowKey);
        return;
    }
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
    // Off the screen, an overlay hears nothing more of the advertisements.
    if (AdsManager::getInstance()->getAdsDelegate() == this)
        AdsManager::getInstance()->setAdsDelegate(nullptr);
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
