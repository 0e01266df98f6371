// The advertisement loading overlay's framework base: a full-screen cover that
// takes every touch and the back key, asks the advertising service for a
// full-screen advertisement 1.5 s after it starts waiting, and finishes within
// its time limits (longer while an advertisement is open) by running the one
// stored completion action and removing itself.
#pragma once

#include "common/ads/AdsManager.h"

#include "engine/actions/InstantActions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <functional>
#include <string>

namespace eng {
class EventListenerTouchOneByOne;
}

class AdLoadingLayerBase : public eng::Layer, public AdsManagerDelegate {
public:
    // The completion action: one slot for the whole process, run once when an overlay finishes.
    static std::function<void()> loadingDoneCallback;
    // The pending action that opens the overlay on the running scene.
    static eng::RefPtr<eng::Action> s_adShowAction;
    static AdLoadingLayerBase* s_currentInstance;
    static const std::string ADS_SHOW;
    static const std::string ADS_CLOSE;
    static constexpr int kDefaultZOrder = 9999;

    using OverlayMaker = AdLoadingLayerBase* (*)();

    // The action that opens an overlay of class T (or reuses the one on screen) and (re)starts its wait.
    template <class T> static eng::Action* showLoading(bool crossPromo, eng::Node* parent, int zOrder) {
        return showLoading([]() -> AdLoadingLayerBase* { return T::create(); }, crossPromo, parent, zOrder);
    }
    static eng::Action* showLoading(OverlayMaker make, bool crossPromo, eng::Node* parent, int zOrder);
    // The form every caller uses: store the opening action (interstitial, running scene, z-order
    // 9999) in s_adShowAction and let the running scene run it. While a full-screen advertisement
    // is on screen, the overlay on screen runs the slot when it closes; with none, it opens then.
    template <class T> static void requestOverlay() {
        requestOverlay([]() -> AdLoadingLayerBase* { return T::create(); });
    }
    static void requestOverlay(OverlayMaker make);
    // The game's own overlay class, which the framework's scene changes open. The game registers
    // it from a static initialiser of that class's file.
    static bool setGameOverlay(OverlayMaker make);
    static void requestGameOverlay();

    void loadAd(bool crossPromo);

    void onAdsLoaded(ADS_TYPE type) override;
    void onAdsLoadFailed(std::string error, ADS_TYPE type) override;
    void onAdsExpanded(ADS_TYPE type) override;
    void onAdsCollapsed(ADS_TYPE type) override;
    virtual void _timeCheckSchedule(float dt);
    virtual void _adLoadInTime();
    virtual void _adLoadTimeOut();
    virtual void _taskDone();
    virtual float getLoadingMaxTime() const { return _maxTime; }
    virtual void setLoadingMaxTime(float seconds) { _maxTime = seconds; }
    virtual float getLoadingMinTime() const { return _minTime; }
    virtual void setLoadingMinTime(float seconds) { _minTime = seconds; }

    ADS_TYPE getAdType() const { return _adType; }

    bool init() override;
    void onEnter() override;
    void onExit() override;

protected:
    AdLoadingLayerBase() = default;
    ~AdLoadingLayerBase() override;
    void ending();
    void startCheck();

    float _maxTime = 5.0f;
    float _minTime = 2.0f;
    std::int64_t _startTime = 0;
    ADS_TYPE _adType = ADS_TYPE::kTypeInterstitialAds;
    bool _adShowing = false;
    bool _requested = false;
    bool _donePending = false;
    bool _ready = false;
    bool _openedOnce = false;
    bool _fallbackAllowed = true;
    bool _finishing = false;
    eng::RefPtr<eng::EventListenerTouchOneByOne> _touchListener;
};
