/*
 * Plays the title page's entrance as a chain of timed steps and adds the overlay to the base
 * class's play action. init hides the pictures so that each step can reveal its own. After the
 * entry transition food0 comes at once, food1 after 0.4 s and the logo after 1.2 s; showLogo then
 * schedules the buttons 0.8 s later, 2 s in all. Nodes missing from the layout are skipped without
 * breaking the chain.
 */
#include "screens/HomeLayer.h"

#include "common/ads/AdsManager.h"
#include "common/frame/Navigation.h"
#include "common/motion/ActionHelper.h"
#include "common/motion/SoundPlayer.h"
#include "common/settings/AppSettings.h"

#include "engine/actions/Actions.h"
#include "engine/effects/ParticleSystem.h"

using namespace eng;

HomeLayer* HomeLayer::create() {
    return dynFinishCreate(new (std::nothrow) HomeLayer());
}

bool HomeLayer::init() {
    if (!BaseStepLayer::init()) return false;
    _nextLayer = AppSettings::get().nextLayer; // "HotchocolateAddIngredients" unless set otherwise
    if (!loadStudio(kFile, {"btn_privacy"})) return false;
    for (const char* name : {"logo", "btn_play", "btn_more", "food0", "food1", "light"})
        if (Node* node = _studioLayer->getNodeByName(name)) node->setVisible(false);
    // Silent until showLogo resets the system, so that the particles arrive together with the
    // glow.
    if (auto* particle = dynamic_cast<ParticleSystem*>(_studioLayer->getNodeByName("particle")))
        particle->stopSystem();
    _privacyPage = AppSettings::get().privacyUrl; // empty: the bundled page
    return true;
}

void HomeLayer::onEnter() {
    BaseHomeLayer::onEnter();
    AdsManager::getInstance()->showAds(ADS_TYPE::kTypeBannerAds);
}

void HomeLayer::onEnterTransitionDidFinish() {
    BaseHomeLayer::onEnterTransitionDidFinish();
    SoundPlayer::getInstance()->playBackGroundMusic(kMusic);
    if (Node* food0 = _studioLayer->getNodeByName("food0")) {
        ActionHelper::showBezier(food0, food0->getPosition(), ActionHelper::SHOW_LEFT, nullptr, 1.25f);
        food0->setVisible(true);
    }
    scheduleOnce([this](float) { showSecondFood(); }, 0.4f, "home.food1");
    scheduleOnce([this](float) { showLogo(); }, 1.2f, "home.logo");
    SoundPlayer::getInstance()->playEffect(kFlyInSound);
}

void HomeLayer::showSecondFood() {
    if (Node* food1 = _studioLayer->getNodeByName("food1")) {
        ActionHelper::showBezier(food1, food1->getPosition(), ActionHelper::SHOW_RIGHT, nullptr, 1.25f);
        food1->setVisible(true);
    }
    SoundPlayer::getInstance()->playEffect(kFlyInSound);
}

void HomeLayer::showLogo() {
    if (Node* light = _studioLayer->getNodeByName("light")) {
        light->setVisible(true);
        light->setScale(0);
        // The glow grows from nothing in 0.8 s, and only then begins its endless turn of 50
        // degrees a second.
        light->runAction(Sequence::create(
            ScaleTo::create(0.8, 1),
            CallFunc::create([light] { light->runAction(RepeatForever::create(RotateBy::create(1, 50))); })));
    }
    if (auto* particle = dynamic_cast<ParticleSystem*>(_studioLayer->getNodeByName("particle")))
        particle->resetSystem();
    if (Node* logo = _studioLayer->getNodeByName("logo")) {
        logo->setVisible(true);
        logo->setScale(0.4f);
        logo->runAction(ScaleTo::create(1, 1));
        // The logo is put 400 to the right and 150 up, and the move below takes back exactly that,
        // so it ends on its place in the layout; change both together. The 720 degrees are two
        // full turns and leave it as upright as before.
        logo->setPosition(logo->getPosition() + Vec2{400, 150});
        SoundPlayer::getInstance()->playEffect(kLogoSound);
        logo->runAction(Spawn::create(EaseExponentialOut::create(MoveBy::create(1, {-400, -150})),
                                      EaseExponentialOut::create(RotateBy::create(1, 720))));
    }
    scheduleOnce([this](float) { showButtons(); }, 0.8f, "home.buttons");
}

void HomeLayer::showButtons() {
    SoundPlayer::getInstance()->playEffect(kFlyInSound);
    Node* logo = _studioLayer->getNodeByName("logo");
    if (Node* play = _studioLayer->getNodeByName("btn_play")) {
        // Starting at -600 and turning by 600 ends at 0, upright, at the moment the button reaches
        // full size, since both actions last 0.7 s.
        play->setRotation(-600);
        play->setScale(0);
        play->setVisible(true);
        play->runAction(RotateBy::create(0.7, 600));
        play->runAction(Sequence::create(
            ScaleTo::create(0.7, 1), CallFunc::create([logo, play] {
                // This runs 1.5 s after the logo set off (0.8 s to the buttons, 0.7 s of growing),
                // when its 1 s entrance is over, so it bobs around its resting place.
                if (logo)
                    logo->runAction(RepeatForever::create(
                        Sequence::create(MoveBy::create(0.9, {0, 10}), MoveBy::create(0.9, {0, -10}))));
                play->runAction(RepeatForever::create(
                    Sequence::create(ScaleTo::create(0.9, 1.1f), ScaleTo::create(0.9, 0.9f))));
            })));
    }
    if (Node* more = _studioLayer->getNodeByName("btn_more")) {
        // Lowered by 400 and then jumped up by the same 400, so it lands where the layout has it.
        more->setPosition(more->getPosition() - Vec2{0, 400});
        more->setVisible(true);
        more->runAction(JumpBy::create(0.9, {0, 400}, 500, 1));
    }
}

void HomeLayer::playClick() {
    _studioLayer->setIsChange(true); // no second tap is taken
    BaseHomeLayer::playClick();
}

// Called from BaseHomeLayer::playClick once the done callback is stored, so the overlay opened
// here can lead on to playAction.
void HomeLayer::showAdsCallBack() {
    Navigation::openOverlay(); // nothing while a full-screen advertisement is on screen
    AdsManager::getInstance()->showAds(ADS_TYPE::kTypeBannerAds);
}
