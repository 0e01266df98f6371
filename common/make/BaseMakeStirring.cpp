// The make-step base: the spoon comes in, is dragged into the bowl and stirs there; the stirring
// pictures advance only while it stirs inside "spoonLImit", and their end ends the stirring.
#include "common/make/BaseMakeLayer.h"

#include "common/motion/ActionHelper.h"
#include "common/motion/FrameStatus.h"
#include "common/motion/NodeHelper.h"
#include "common/motion/SoundPlayer.h"
#include "common/spoon/Stirring.h"

#include "engine/actions/ActionManager.h"
#include "engine/actions/Actions.h"
#include "engine/effects/GridNode.h"
#include "engine/effects/Liquid.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/scene/Director.h"

using namespace eng;

namespace {
const std::string kFlyInSound = "sound/general/ingredients_fly_in.mp3";
const std::string kMixingPose = "mixing";

ActionManager* actions() {
    return Director::getInstance()->getActionManager();
}
} // namespace

void BaseMakeLayer::showSpoon() {
    Node* spoon = _studioLayer ? _studioLayer->findNode("spoon") : nullptr;
    if (!spoon) return;
    Node* mixLayer = _studioLayer->getNodeByName("mixLayer");
    if (!_mixTimer && mixLayer) {
        _mixTimer = TimerChangeComponent::create();
        _mixTimer->setFrameFile(_mixPictures);
        _mixTimer->setDelayPerUnit(kMixDelayPerUnit);
        mixLayer->addComponent(_mixTimer);
        _mixTimer->addListners(FrameChangeeEnd, [this](ZoComponent* c, OperateListner* l) { mixEnd(c, l); });
    }
    SoundPlayer::getInstance()->playEffect(kFlyInSound);

    // The contents move into a grid node standing where they stood, so they can ripple.
    if (mixLayer && mixLayer->getParent()) {
        _mixGrid = GridNode::create();
        _mixGrid->setPosition(mixLayer->getPosition());
        mixLayer->getParent()->addChild(_mixGrid, mixLayer->getLocalZOrder());
        NodeHelper::reAddNode(mixLayer, _mixGrid);
        mixLayer->setPosition({0, 0});
    }

    _spoonDrag = MoveHideShade::create();
    _spoonDrag->setMoveType(MOVE_TO_TARGET);
    _spoonDrag->setTarget(
        ZoRect::create(NodeHelper::getNodeRectInWorld(_studioLayer->getNodeByName("spoonLImit"))));
    _spoonDrag->setCheckPoint(_spoonCheckPoint);
    _spoonDrag->addListners(ComponentTouchMove, [this](ZoComponent*, OperateListner* l) { spoonIn(l); });
    spoon->addComponent(_spoonDrag);
    _spoonDrag->setEnabled(false);

    ActionHelper::showBackInOut(
        spoon, spoon->getPosition(), ActionHelper::SHOW_RIGHT,
        [this] {
            // The stirring hint turns until the spoon stirs, and again for a player who stops.
            showHint([this] {
                if (Node* hint = _studioLayer->findNode("mixPrompt")) {
                    hint->stopAllActions();
                    hint->setVisible(true);
                    hint->runAction(RepeatForever::create(RotateBy::create(1, 90)));
                }
            });
            _spoonDrag->setEnabled(true);
        },
        1.1f);
    spoon->setVisible(true);
}

// The spoon is dragged until it reaches the bowl; there it settles into its stirring pose. The
// pose only turns it, so it goes on following the finger meanwhile: a slow hand's spoon stays
// where the hand holds it (with the drag off, the moves of the pose's time were lost and the
// spoon's bowl was left behind at the edge of the pot).
void BaseMakeLayer::spoonIn(OperateListner* listener) {
    if (!_spoonDrag->checkInlimit()) return;
    listener->setEnable(false);
    Node* spoon = _spoonDrag->getOwner();
    FrameStatus* status = FrameStatus::create("spoon");
    status->setSearchAction(_studioLayer->getAction());
    RefPtr<OperateListner> keep(listener);
    if (FiniteTimeAction* pose = status->createAction(0.2f, kMixingPose)) {
        runPose("bowl", kMixingPose, 0.8f);
        runPose("bowlUp", kMixingPose, 0.8f);
        spoon->runAction(Sequence::create({pose, CallFunc::create([this, keep] { startStirring(keep); })}));
    } else {
        startStirring(listener);
    }
}

void BaseMakeLayer::startStirring(OperateListner* spoonInListener) {
    _spoonDrag->setEnabled(true);
    if (Node* rim = _studioLayer->findNode("bowlUp"))
        if (rim->getParent()) rim->getParent()->reorderChild(rim, kRimStirZOrder);
    spoonInListener->setEnable(false);
    _spoonDrag->setBrintTop(false);
    _spoonDrag->setTarget(
        ZoRect::create(NodeHelper::getNodeRectInWorld(_studioLayer->getNodeByName("spoonLImit"))));
    _spoonDrag->setMoveType(MOVE_TO_TARGET);
    Stirring::listen(_spoonDrag.get(), {.progress =
                                            [this](bool on) {
                                                if (!_mixTimer) return;
                                                on ? _mixTimer->start() : _mixTimer->stop();
                                            },
                                        .ripple = [this](bool on) { rippleContents(on); },
                                        .pose = [this](bool in) { spoonInContents(in); },
                                        .stirred = [this] { stopPrompt(); }});
}

// Entering the contents: the spoon's stirring picture and the overlays on the contents; leaving
// them, the spoon rises out again.
void BaseMakeLayer::spoonInContents(bool in) {
    Node* spoon = _spoonDrag->getOwner();
    if ((spoon->getLocalZOrder() == kSpoonInZOrder) == in) return;
    if (!in) {
        spoon->setLocalZOrder(kSpoonOutZOrder);
        spoon->setOpacity(255);
        if (Node* mixing = spoon->getChildByName("mixing")) mixing->setVisible(false);
        for (const char* name : {"mixing", "mixing0"})
            if (Node* overlay = _studioLayer->findNode(name)) overlay->setVisible(false);
        return;
    }
    spoon->setLocalZOrder(kSpoonInZOrder);
    if (Node* mixing = spoon->getChildByName("mixing")) {
        spoon->setCascadeOpacityEnabled(false);
        spoon->setOpacity(0);
        mixing->setVisible(true);
    }
    if (Node* overlay = _studioLayer->findNode("mixing")) overlay->setVisible(true);
    if (Node* overlay = _studioLayer->findNode("mixing0")) {
        overlay->setOpacity(0);
        overlay->setVisible(true);
        overlay->runAction(Sequence::create(DelayTime::create(0.2), FadeIn::create(0.2)));
    }
}

// The contents ripple in their grid, run the step's mixing action and the bowl's hook while the
// spoon stirs; they hold still once it rests.
void BaseMakeLayer::rippleContents(bool on) {
    Node* mixLayer = _studioLayer->findNode("mixLayer");
    if (!on) {
        scaleBackBowl();
        if (_mixAction && mixLayer) actions()->pauseTarget(mixLayer);
        if (_mixGrid) actions()->pauseTarget(_mixGrid);
        return;
    }
    if (_mixGrid) {
        if (!_mixGrid->getActionByTag(kRippleTag)) {
            Action* ripple = RepeatForever::create(Liquid::create(4, 4, 4, 8, 7));
            ripple->setTag(kRippleTag);
            _mixGrid->runAction(ripple);
        } else {
            actions()->resumeTarget(_mixGrid);
        }
    }
    if (_mixAction && mixLayer) {
        if (!mixLayer->getActionByTag(kMixActionTag)) {
            _mixAction->setTag(kMixActionTag);
            mixLayer->runAction(_mixAction);
        } else {
            actions()->resumeTarget(mixLayer);
        }
    }
    scaleBowl();
}

void BaseMakeLayer::mixEnd(ZoComponent*, OperateListner*) {
    forgetHint();
    if (_spoonDrag) {
        _spoonDrag->setEnabled(false);
        _spoonDrag->stopSound(); // the stirring is over even while the finger still moves
    }
    if (_mixGrid) _mixGrid->stopAllActions();
    // The overlays of a spoon in the contents go with the spoon (no pause follows a disabled drag).
    for (const char* name : {"mixing", "mixing0"})
        if (Node* overlay = _studioLayer->findNode(name)) overlay->setVisible(false);
    runPose("bowl", "addPos", 0.6f);
    runPose("bowlUp", "addPos", 0.6f);
    if (Node* end = _studioLayer->findNode("mixEndPraticle")) {
        if (auto* particles = dynamic_cast<ParticleSystem*>(end)) particles->resetSystem();
        _studioLayer->playNodeSound("mixEndPraticle");
    }
    if (Node* spoon = _studioLayer->findNode("spoon"))
        ActionHelper::hide(spoon, ActionHelper::SHOW_RIGHT, nullptr, true, 0.8f);
}
