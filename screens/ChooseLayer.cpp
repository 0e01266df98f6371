/*
 * Brings in one button per food module and turns a tap on one of them into the start of that
 * module. One index ties the parts together: it picks the name in FoodData, the row in modules()
 * and the saved anchor, so the three lists must keep the same order. init hides the buttons and
 * saves their anchors, the end of the entry transition rocks them in, and a tap runs choose, then
 * startModule after the celebration, then openModule.
 */
#include "screens/ChooseLayer.h"

#include "common/ads/AdsManager.h"
#include "common/frame/AdLoadingLayerBase.h"
#include "common/frame/StepFlow.h"
#include "common/frame/particleLayer.h"
#include "common/motion/ActionHelper.h"
#include "common/motion/SoundPlayer.h"
#include "common/records/FoodData.h"

#include "engine/actions/Actions.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"

using namespace eng;

DYN_IMPLEMENT_STEP(ChooseLayer)

namespace {
void setInputDispatch(bool on) {
    Director::getInstance()->getEventDispatcher()->setEnabled(on);
}
} // namespace

const std::vector<ChooseLayer::Module>& ChooseLayer::modules() {
    static const std::vector<Module> list = {
        {ActionHelper::SHOW_LEFT, 0.0f, "sound/1.mp3"},
        {ActionHelper::SHOW_RIGHT, 0.5f, "sound/1.background music 2.mp3"},
    };
    return list;
}

bool ChooseLayer::init() {
    if (!BaseStepLayer::init()) return false;
    if (!loadStudio(kFile)) return false;
    for (const std::string& name : FoodData::getAllModuleNames()) {
        Node* button = _studioLayer->getNodeByName(name);
        // A missing button still gets an entry, so that index i here goes on meaning module i.
        _restingAnchors.push_back(button ? button->getAnchorPoint() : Vec2{0.5f, 0.5f});
        if (button) button->setVisible(false);
    }
    return true;
}

void ChooseLayer::onEnterTransitionDidFinish() {
    BaseStepLayer::onEnterTransitionDidFinish();
    SoundPlayer::getInstance()->playBackGroundMusic(kMusic);
    AdsManager::getInstance()->showAds(ADS_TYPE::kTypeBannerAds);
    // Bounded by both lists, so a name without a row gets no entrance. With the two rows above,
    // the first button comes at once and the second after 0.5 s.
    for (std::size_t i = 0; i < modules().size() && i < FoodData::getAllModuleNames().size(); ++i) {
        const float delay = modules()[i].entryDelay;
        if (delay <= 0)
            showModuleButton(i);
        else
            ActionHelper::delayFunc(delay, this, [this, i] { showModuleButton(i); });
    }
}

void ChooseLayer::showModuleButton(std::size_t index) {
    if (Node* button = _studioLayer->getNodeByName(FoodData::getAllModuleNames()[index]))
        ActionHelper::showRote(button, button->getPosition(), modules()[index].entrySide, nullptr, 1.0f);
    SoundPlayer::getInstance()->playEffect(kFlyInSound);
}

void ChooseLayer::touchEnd(ui::Widget* widget) {
    const std::vector<std::string>& names = FoodData::getAllModuleNames();
    for (std::size_t i = 0; i < names.size() && i < modules().size(); ++i) {
        if (widget->getName() != names[i]) continue;
        choose(i, widget);
        return;
    }
}

void ChooseLayer::choose(std::size_t index, Node* button) {
    _studioLayer->setIsChange(true);
    // The dispatcher belongs to the director and not to this screen, so startModule, at the end of
    // the button's sequence, has to switch it on again.
    setInputDispatch(false); // no touch and no key until the module starts
    FoodData::setModuleName(button->getName());

    // A button tapped while it still rocks in stops there, upright and on its resting anchor.
    button->stopAllActions();
    button->setRotation(0);
    // Changing the anchor alone would shift the button, since its position places the anchor
    // point. The resting anchor's point is therefore taken to world space first and becomes the
    // new position: on a 200 by 100 button with anchor (0.5, 0.5) it is the local point (100, 50).
    const Vec2 anchor = _restingAnchors[index];
    const Size size = button->getContentSize();
    const Vec2 world = button->convertToWorldSpace({anchor.x * size.width, anchor.y * size.height});
    button->setAnchorPoint(anchor);
    button->setPosition(button->getParent()->convertToNodeSpace(world));

    button->removeAllChildren();
    button->setLocalZOrder(10); // above its siblings
    button->runAction(Sequence::create(ScaleTo::create(kChosenSeconds, 1.25f), CallFunc::create([this] {
                                           if (particleLayer* party = particleLayer::create())
                                               addChild(party, 10);
                                       }),
                                       DelayTime::create(kCelebrationSeconds),
                                       CallFunc::create([this, index] { startModule(index); })));
    const Size screen = _studioLayer->getContentSize();
    const Vec2 centre = button->getParent()->convertToNodeSpace(
        _studioLayer->convertToWorldSpace({screen.width / 2, screen.height / 2}));
    // Runs beside the sequence above for the same 0.9 s, so the button lands in the middle as it
    // reaches full size and the particles begin. The target is in the parent's space, as positions
    // are.
    button->runAction(JumpTo::create(kChosenSeconds, centre, 200, 1));
}

void ChooseLayer::startModule(std::size_t index) {
    setInputDispatch(true);
    // Read before it is cleared, so a due advertisement goes with this start and not with the next
    // one, unless the flag is set again.
    const bool adDue = FoodData::isHowAds;
    FoodData::isHowAds = false;
    openModule(index, adDue);
}

void ChooseLayer::openModule(std::size_t index, bool throughOverlay) {
    const StepFlow* flow = StepFlow::of(FoodData::getAllModuleNames()[index]);
    if (!flow) return; // a module without steps opens nothing
    const StepFlow::Step& first = flow->first();
    const SceneChange change = throughOverlay ? first.change.throughOverlay() : first.change;
    const char* music = modules()[index].music;
    // The callback holds only a pointer to a string literal and nothing of this screen, so it
    // stays valid after the screen is gone.
    Navigation::go(change, first.make, [music] {
        AdLoadingLayerBase::loadingDoneCallback = nullptr;
        SoundPlayer::getInstance()->playBackGroundMusic(music);
    });
}
