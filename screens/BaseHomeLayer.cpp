/*
 * Answers the buttons and the back key of the home screen and carries out the change to the next
 * one. A play tap reaches playClick, which stores playAction in the overlay's loadingDoneCallback
 * and calls showAdsCallBack, supplied by the concrete screen; playAction then clears the callback
 * and changes the scene. The more-games and privacy buttons pass the parental gate first, and the
 * back key puts an exit dialog on the scene.
 */
#include "screens/BaseHomeLayer.h"

#include "common/ads/AdsManager.h"
#include "common/frame/AdLoadingLayerBase.h"
#include "common/frame/MyDialog.h"
#include "common/frame/Navigation.h"
#include "common/frame/ParentalGate.h"
#include "common/motion/SoundPlayer.h"

#include "engine/actions/Actions.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Transition.h"

using namespace eng;

void BaseHomeLayer::touchEnd(ui::Widget* widget) {
    const std::string& name = widget->getName();
    if (name == "btn_more") {
        ParentalGate::ask([] { WuSystemFunction().showMoreGame(); });
    } else if (name == "btn_play") {
        playClick();
    } else if (name == "btn_privacy") {
        ParentalGate::ask([page = _privacyPage] {
            WuSystemFunction service;
            page.empty() ? service.go2PrivacyPage() : (void)service.openUrl(page);
        });
    }
}

void BaseHomeLayer::playClick() {
    RefPtr<BaseHomeLayer> self(this);
    // Set before showAdsCallBack runs, so that it is in place however soon the overlay finishes.
    // The counted reference keeps this screen alive while the callback is stored.
    AdLoadingLayerBase::loadingDoneCallback = [self] { self->playAction(); };
    showAdsCallBack();
}

void BaseHomeLayer::playAction() {
    AdLoadingLayerBase::loadingDoneCallback = nullptr;
    Scene* next = Navigation::sceneOfClass(_nextLayer);
    SoundPlayer::getInstance()->playEffect(_startSound);
    Navigation::perform(SceneChange::fade(0.8f), next); // nothing when the class cannot be made
    AdsManager::getInstance()->showAds(ADS_TYPE::kTypeBannerAds);
}

bool BaseHomeLayer::onBack() {
    MyDialog* dialog = MyDialog::create(kExitText, MyDialog::twoBtnPath);
    Scene* scene = getScene();
    if (!dialog || !scene) return true;
    RefPtr<BaseHomeLayer> self(this);
    dialog->setCallback([self](MyDialog*, int result) {
        if (result != 0) return;
        Director* director = Director::getInstance();
        // Input goes off first, so that no tap or key can start anything in the half second before
        // the director ends.
        director->getEventDispatcher()->setEnabled(false);
        AdsManager::getInstance()->shutdown();
        self->runAction(Sequence::create(DelayTime::create(0.5),
                                         CallFunc::create([] { Director::getInstance()->end(); })));
    });
    scene->addChild(dialog);
    return true;
}

void BaseHomeLayer::onEnterTransitionDidFinish() {
    BaseStepLayer::onEnterTransitionDidFinish();
}
