// The framework's home screen: the play button opens, through the overlay, the
// screen named by the next-layer setting (by class name); the back key asks
// whether to quit. A concrete home screen supplies showAdsCallBack.
#pragma once

#include "common/frame/BaseStepLayer.h"

class BaseHomeLayer : public BaseStepLayer {
public:
    static constexpr const char* kExitText = "Are you sure you want to exit this game?";

    virtual void showAdsCallBack() = 0;
    virtual void playClick();

    void touchEnd(eng::ui::Widget* widget) override;
    bool onBack() override;
    void onEnterTransitionDidFinish() override;

    const std::string& getNextLayer() const { return _nextLayer; }

protected:
    BaseHomeLayer() { _btnNames.clear(); } // the home screen moves its buttons itself
    // The play action: the next screen through a white fade, or only the sound when it cannot be made.
    void playAction();

    std::string _nextLayer;
    std::string _startSound = "sound/start.mp3";
    std::string _privacyPage;
};
