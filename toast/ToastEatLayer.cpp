/*
 * Plays the eating step around one EatSprite that layers the spread, the sprinkles and the bread
 * beneath. Once entry finishes, initFood builds it inside the eatContainer node, hands it to the
 * shared checker and flies the container in; landed then opens input and starts listening to the
 * measured share. eaten compares each measurement with the threshold and passes control to
 * checkEnd a single time. _eatSprites keeps the food alive until the layer leaves.
 */
#include "toast/ToastEatLayer.h"

#include "common/eating/CheckEatPercent.h"
#include "common/eating/EatSprite.h"
#include "common/frame/HandOverPicture.h"
#include "common/motion/ActionHelper.h"
#include "common/motion/SoundPlayer.h"

#include "engine/render/Sprite.h"

#include <algorithm>

using namespace eng;

// ---- set-up ------------------------------------------------------------------------------------

bool ToastEatLayer::init() {
    if (!BaseStepLayer::init()) return false;
    if (!loadStudio(kFile)) return false;
    Node* container = _studioLayer->getNodeByName("eatContainer");
    _checker = CheckEatPercent::create();
    // Despite the method's name, the value passed is the 0.5 s between measurements, not a share.
    _checker->setCheckPercent(kCheckInterval);
    if (container) _checker->setRenderSize(container->getContentSize());
    addComponent(_checker);
    if (container) container->setVisible(false);
    sizeStandardButtons();
    return true;
}

// ---- entry -------------------------------------------------------------------------------------

void ToastEatLayer::onEnterTransitionDidFinish() {
    BaseEatLayer::onEnterTransitionDidFinish();
    initFood();
}

void ToastEatLayer::initFood() {
    Node* container = _studioLayer->getNodeByName("eatContainer");
    // With no container there is no flight, so landed never runs and input must be switched on
    // here.
    if (!container) {
        setInputOn(true);
        return;
    }
    EatSprite* toast = makeToast(container);
    _checker->addCheckNode(toast); // the food and the bread beneath, measured together
    flyIn(container);
    SoundPlayer::getInstance()->playEffect(kFlyInSound);
}

EatSprite* ToastEatLayer::makeToast(Node* container) {
    EatSprite* toast = EatSprite::create();
    toast->setCheckEnable(false); // the step's checker measures it
    // This reference keeps the sprite valid for checkEnd and the exit code, whatever happens to
    // the container.
    _eatSprites.emplace_back(toast);
    container->addChild(toast);
    toast->bitePicture = kBitePicture;
    toast->particleFile = kBiteParticles;
    toast->biteSound = kBiteSound;
    toast->biteCallback = [this](const Vec2&) { stopPrompt(); };

    const Vec2 centre{container->getContentSize().width / 2, container->getContentSize().height / 2};
    if (Sprite* spread = Sprite::create(kSpreadPicture)) {
        spread->setPosition(centre);
        toast->addSprite(spread);
    }
    // The sprinkles, as the step before left them (the toast can be eaten without them too).
    if (Sprite* sprinkles = HandOverPicture::load()) {
        sprinkles->setPosition(centre);
        // Whatever size the picture was written at, it is drawn inside the toast's place.
        const Size picture = sprinkles->getContentSize(), place = container->getContentSize();
        // Only shrinks: a 1200 x 800 picture in a 600 x 500 place gives 0.5 and 0.625, and the
        // smaller factor, 0.5, makes both sides fit.
        if (picture.width > place.width || picture.height > place.height)
            sprinkles->setScale(std::min(place.width / picture.width, place.height / picture.height));
        toast->addSprite(sprinkles);
        toast->setEnable(true);
    }
    if (Sprite* bread = Sprite::create(kBreadPicture)) {
        bread->setPosition(centre);
        toast->addDownSprite(bread);
        bread->setColor({255, 255, 255}); // the plain bread at full colour around each bite
    }
    return toast;
}

void ToastEatLayer::flyIn(Node* container) {
    ActionHelper::showBezier(
        container, container->getPosition(), ActionHelper::SHOW_LEFT,
        [this, container] { landed(container); }, kFlySeconds);
    container->setVisible(true);
}

void ToastEatLayer::landed(Node* container) {
    setInputOn(true);
    // Connected only after the flight, so measurements taken on the way in cannot end the step.
    _checker->percentCallback = [this](float share) { eaten(share); };
    if (Node* title = _studioLayer->getNodeByName("title"))
        ActionHelper::showTitle(title, ActionHelper::SHOW_TOP);
    showEatPrompt(container, kPromptHold);
}

// ---- eating --------------------------------------------------------------------------------------

void ToastEatLayer::eaten(float share) {
    if (share <= kEatenShare) return;
    // Exactly 0.86 returns above; past it, the callback is dropped so that the next measurement
    // cannot end the step again.
    _checker->percentCallback = nullptr;
    checkEnd();
}

void ToastEatLayer::checkEnd() {
    _checker->percentCallback = nullptr;
    // The slivers left of an eaten toast do not stay on the plate.
    for (auto& toast : _eatSprites)
        toast->crumbleAway(kCrumbleSeconds);
    // Runs at once, without waiting for the 0.8 s of crumbling.
    BaseEatLayer::checkEnd();
}

// ---- leaving -------------------------------------------------------------------------------------

void ToastEatLayer::onExitTransitionDidStart() {
    BaseEatLayer::onExitTransitionDidStart();
    // The list still holds each toast while it leaves its parent; clearing first would lose the
    // pointers this loop needs.
    for (auto& toast : _eatSprites)
        toast->removeFromParent();
    _eatSprites.clear();
}
