/*
 * Runs the shared course of an eat step around the food a derived step builds. Once the scene has
 * arrived the input is switched off, and the derived step must call setInputOn(true) before the
 * buttons can work. checkEnd() slides in the two buttons whose taps, like the camera's, are
 * handled in touchEnd(). `_inputOff` carries the state of the switch to the exit, which undoes it
 * if needed.
 */
#include "common/eating/BaseEatLayer.h"

#include "common/album/AblumLayer.h"
#include "common/frame/HandOverPicture.h"
#include "common/frame/StepFlow.h"
#include "common/motion/ActionHelper.h"
#include "common/motion/SoundPlayer.h"
#include "common/records/FoodData.h"

#include "engine/actions/Actions.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/ui/Widget.h"

using namespace eng;

std::string BaseEatLayer::handOverPath() {
    return HandOverPicture::path();
}

// ---- entry -------------------------------------------------------------------------------------

void BaseEatLayer::onEnterTransitionDidFinish() {
    BaseStepLayer::onEnterTransitionDidFinish();
    SoundPlayer::getInstance()->playBackGroundMusic(kMusic);
    setInputOn(false);
    // Noted on arrival because checkEnd() needs this place as the end of the button's slide.
    if (Node* again = _studioLayer->findNode("eat_again")) _eatAgainPosition = again->getPosition();
}

void BaseEatLayer::setInputOn(bool on) {
    _inputOff = !on;
    Director::getInstance()->getEventDispatcher()->setEnabled(on);
}

void BaseEatLayer::showEatPrompt(Node* food, float holdSeconds) {
    if (!_prompt || !food) return;
    // The hint's closure holds the food, and the hand's place is worked out when the hint runs,
    // not now.
    RefPtr<Node> pressed(food);
    showHint([this, pressed, holdSeconds] {
        const Size size = pressed->getContentSize();
        _prompt->stopAllActions();
        // A prompt stopped halfway through a press could be left as small as 0.85, so the scale
        // starts from 1 again.
        _prompt->setScale(1);
        _prompt->setPosition(promptPlace(pressed->convertToWorldSpace({size.width / 2, size.height / 2})));
        _prompt->setVisible(true);
        // A finger pressing down on the food and lifting again.
        _prompt->runAction(RepeatForever::create(Sequence::create(
            EaseSineOut::create(ScaleTo::create(0.25, 0.85f)), DelayTime::create(holdSeconds),
            EaseSineIn::create(ScaleTo::create(0.25, 1)), DelayTime::create(0.9))));
    });
}

// ---- the buttons -------------------------------------------------------------------------------

void BaseEatLayer::touchEnd(ui::Widget* widget) {
    const std::string& name = widget->getName();
    if (name == "btn_camer") {
        saveAbumle();
        SoundPlayer::getInstance()->playEffect(kCameraSound);
    } else if (name == "eat_again") {
        StepFlow::goAgain(*this, SceneChange::plain()); // a new eat step of the same food
    } else if (name == "btn_next") {
        FoodData::isHowAds = true;
        StepFlow::goNext(*this);
    }
}

void BaseEatLayer::saveAbumle() {
    AblumLayer::openWithPhotoOf(this, _studioLayer->getNodeByName("uiLayer"));
}

// ---- the ending ----------------------------------------------------------------------------------

void BaseEatLayer::checkEnd() {
    forgetHint(); // eaten: nothing more to show
    if (Node* next = _studioLayer->getNodeByName("btn_next")) {
        ActionHelper::showBackInOut(next, next->getPosition(), ActionHelper::SHOW_RIGHT, nullptr,
                                    kSlideSeconds);
        next->setVisible(true);
    }
    Node* again = _studioLayer->findNode("eat_again");
    // An eat-again button already on show ends the call here, so its sound and slide are not
    // repeated.
    if (!again || again->isVisible()) return;
    _studioLayer->playNodeSound("eat_again");
    ActionHelper::showBackInOut(again, _eatAgainPosition, ActionHelper::SHOW_TOP, nullptr, kSlideSeconds);
    again->setVisible(true);
    if (auto* button = dynamic_cast<ui::Widget*>(again)) button->setEnabled(true);
}

void BaseEatLayer::onExitTransitionDidStart() {
    BaseStepLayer::onExitTransitionDidStart();
    // The dispatcher belongs to the Director, not to this layer, so input left off would stay off
    // in the next scene.
    if (_inputOff) setInputOn(true);
}
