/*
 * Drives the toasting step as a chain of callbacks in which the end of one movement starts the
 * next. After bringPlate and plateArrived, each dropped slice passes through moveEnd to
 * sliceLanded, and the second landing unlocks the slider; pushing it leads through bake and toast
 * to popUp and finish. _slicesPlaced gates the slider, and _loopSoundId tells whether the toasting
 * sound is running. Nodes are fetched by name when needed, and null checks guard the lookups.
 */
#include "toast/ToastBakeLayer.h"

#include "common/components/TouchMoveComponent.h"
#include "common/frame/StepFlow.h"
#include "common/frame/particleLayer.h"
#include "common/motion/ActionHelper.h"
#include "common/motion/BezierCreator.h"
#include "common/motion/LoadingTo.h"
#include "common/motion/NodeHelper.h"
#include "common/motion/SoundPlayer.h"

#include "engine/actions/Actions.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/Animation.h"
#include "engine/scene/Director.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Slider.h"

#include <cstdio>
#include <string>

using namespace eng;

DYN_IMPLEMENT_STEP(ToastBakeLayer)

namespace {
// Expects one %d in the format: "plate_toast%d" with 1 gives "plate_toast1". Longer results are
// cut at 95 characters.
std::string numbered(const char* format, int i) {
    char name[96];
    std::snprintf(name, sizeof name, format, i);
    return name;
}
std::string plateSlice(int i) {
    return numbered("plate_toast%d", i);
}
std::string innerSlice(int i) {
    return numbered("in_toast%d", i);
}
// The dispatcher is the Director's, not this layer's, so switching it off silences input for the
// whole program until some path switches it on again.
void setInputDispatch(bool on) {
    Director::getInstance()->getEventDispatcher()->setEnabled(on);
}

// Where a slice flies from, over and into its slot, in the toaster's own space.
const Vec2 kFlightStart{-3.70163f, 279.43753f};
const Vec2 kFlightControl1{88.95865f, 535.89105f};
const Vec2 kFlightControl2{187.23459f, 519.97968f};
} // namespace

// ---- set-up ------------------------------------------------------------------------------------

bool ToastBakeLayer::init() {
    if (!BaseStepLayer::init()) return false;
    if (!loadStudio(kFile)) return false;
    _slicesPlaced = 0;
    for (const char* name : {"machine", "in_toast0", "in_toast1", "plate"})
        if (Node* node = _studioLayer->getNodeByName(name)) node->setVisible(false);
    if (auto* btn = _studioLayer->getNodeByName<ui::Widget>("btn")) btn->setEnabled(false);
    if (Node* machine = _studioLayer->getNodeByName("machine")) {
        // Measured while the toaster still stands at its laid-out place; the entry flight moves it
        // later, and the slices' drop targets use this stored rectangle.
        _dropRect = NodeHelper::getNodeRectInWorld(machine);
        _dropRect.origin.y += kDropRaise;
    }
    // The gaps are for the bread: moveEnd gives slice 0 order 1, behind machine1 at 2, and slice 1
    // order 3, between machine1 and machine2. Change these values and its 2 * i + 1 together.
    const std::pair<const char*, int> zOrders[] = {
        {"machine1", 2}, {"machine2", 4}, {"btn", 4}, {"down", 4}, {"slider", 4}};
    for (const auto& [name, z] : zOrders)
        if (Node* node = _studioLayer->getNodeByName(name)) node->setLocalZOrder(z);
    // Stays locked until startSlider, so toasting cannot begin before both slices are in.
    if (auto* slider = _studioLayer->getNodeByName<ui::Slider>("slider")) slider->setEnabled(false);
    if (auto* smoke = _studioLayer->getNodeByName<ParticleSystem>("smoke")) smoke->stopSystem();
    return true;
}

// ---- entry ---------------------------------------------------------------------------------------

void ToastBakeLayer::onEnterTransitionDidFinish() {
    BaseStepLayer::onEnterTransitionDidFinish();
    if (Node* machine = _studioLayer->getNodeByName("machine")) {
        ActionHelper::showBezier(machine, machine->getPosition(), ActionHelper::SHOW_RIGHT, nullptr, 1.25f);
        machine->setVisible(true);
    }
    setCommonSizes({"btn_home", "btn_more"});
    SoundPlayer::getInstance()->playEffect(kFlyInSound);
    // Both flights take 1.25 s, so with this 0.3 s delay the toaster is in place before the plate
    // lands and input returns.
    ActionHelper::delayFunc(0.3f, this, [this] { bringPlate(); });
}

void ToastBakeLayer::bringPlate() {
    SoundPlayer::getInstance()->playEffect(kFlyInSound);
    setInputDispatch(false); // until the plate has landed
    for (int i : {1, 0}) {
        Node* slice = _studioLayer->getNodeByName(plateSlice(i));
        if (!slice) continue;
        // Carries the index to moveEnd, which needs it to find the matching in_toast node.
        slice->setTag(i);
        TouchMoveComponent* drag = TouchMoveComponent::create();
        drag->setTarget(ZoRect::create(_dropRect));
        drag->setMoveType(MOVE_TO_TARGET);
        drag->addListners(ComponentTouchEnd, [this](ZoComponent* c, OperateListner* l) { moveEnd(c, l); });
        slice->addComponent(drag);
    }
    Node* plate = _studioLayer->getNodeByName("plate");
    // plateArrived will not run without a plate, so input has to come back here.
    if (!plate) {
        setInputDispatch(true);
        return;
    }
    ActionHelper::showBezier(
        plate, plate->getPosition(), ActionHelper::SHOW_LEFT, [this] { plateArrived(); }, 1.25f);
    plate->setVisible(true);
}

void ToastBakeLayer::plateArrived() {
    // From the plate to the toaster, as long as a slice is still on the plate.
    showHint([this] {
        ActionHelper::runBezierMoveHideAction(_prompt, promptPlace(_studioLayer->getPosinWord("plate")),
                                              promptPlace(_studioLayer->getPosinWord("machine")), 1.3f);
    });
    setInputDispatch(true);
}

// ---- the slices go in ------------------------------------------------------------------------------

void ToastBakeLayer::moveEnd(ZoComponent* component, OperateListner*) {
    component->setEnabled(false);
    stopPrompt();
    Node* dragged = component->getOwner();
    if (!dragged) return;
    // Read before removeFromParent, which may free the slice and its drag component; neither is
    // used after that.
    const int i = dragged->getTag();
    Node* target = _studioLayer->getNodeByName(innerSlice(i));
    dragged->removeFromParent();
    if (!target) return;
    target->setVisible(true);
    target->setLocalZOrder(5); // above the toaster while it flies
    // Runs 0.3 s into the 0.5 s flight, so the slice slips behind the toaster's front before it
    // reaches the slot.
    ActionHelper::delayFunc(0.3f, this, [target, i] { target->setLocalZOrder(2 * i + 1); });

    // The slot is the place the slice has in the studio file, so it must be saved before the next
    // line overwrites it.
    const Vec2 slot = target->getPosition();
    target->setPosition(kFlightStart);
    SoundPlayer::getInstance()->playEffect(kFlyInSound);
    target->runAction(Sequence::create(
        BezierCreator::createAction({kFlightStart, kFlightControl1, kFlightControl2, slot}, 0.5f),
        CallFunc::create([this] { sliceLanded(); })));
    target->setScale(1.1f);
    target->setRotation(-135);
    target->runAction(ScaleTo::create(0.5, 1.0f));
    target->runAction(RotateTo::create(0.5, 0));
}

void ToastBakeLayer::sliceLanded() {
    // The first landing makes the count 1 and returns; the second makes it 2 and the step moves
    // on, once.
    if (++_slicesPlaced != 2) return;
    forgetHint(); // until the slider can be pushed
    if (Node* plate = _studioLayer->getNodeByName("plate"))
        ActionHelper::hide(plate, ActionHelper::SHOW_LEFT, nullptr, true, 0.8f);
    Node* machine = _studioLayer->getNodeByName("machine");
    if (!machine) return;
    machine->runAction(ScaleTo::create(0.9, 1.1f));
    // The toaster hops to x 320 and 100 lower while it grows; the slider is unlocked only when it
    // has come to rest.
    machine->runAction(Sequence::create(JumpTo::create(0.9, {320, machine->getPositionY() - 100}, 80, 1),
                                        CallFunc::create([this] { startSlider(); })));
}

// ---- the slider --------------------------------------------------------------------------------------

void ToastBakeLayer::startSlider() {
    auto* slider = _studioLayer->getNodeByName<ui::Slider>("slider");
    if (!slider) return;
    slider->setEnabled(true);
    showHint([this, slider] {
        const Vec2 from = slider->convertToWorldSpace({20, slider->getContentSize().height / 2});
        ActionHelper::runMoveHideAction(_prompt, promptPlace(from), promptPlace(from + Vec2{70, 0}), 0.8f);
    });
    slider->addEventListener([this, slider](Ref*, ui::Slider::EventType type) {
        // Exactly 70 is not enough; 71 starts the toasting.
        if (type != ui::Slider::EventType::ON_PERCENTAGE_CHANGED || slider->getPercent() <= kSliderThreshold)
            return;
        slider->setEnabled(false);
        slider->addEventListener(nullptr); // the slider keeps its own copy of this call while it runs
        // With the listener already gone, this jump to 100 cannot reach the handler again and
        // start a second bake.
        slider->setPercent(100);
        stopPrompt();
        forgetHint();
        bake();
    });
}

// ---- toasting ------------------------------------------------------------------------------------------

void ToastBakeLayer::bake() {
    Node* barBg = _studioLayer->getNodeByName("bar_bg");
    if (!barBg) {
        toast();
        return;
    }
    barBg->setVisible(true);
    ActionHelper::showBackInOut(
        barBg, barBg->getPosition(), ActionHelper::SHOW_TOP, [this] { toast(); }, 1.1f);
}

void ToastBakeLayer::toast() {
    // -1 means no loop is playing; the check keeps a second one from overwriting the id needed to
    // stop the first.
    if (_loopSoundId == -1) _loopSoundId = SoundPlayer::getInstance()->playEffectLoop(kOvenSound);
    Animation* frames = Animation::create();
    for (int i = 0; i < kToastFrames; ++i)
        frames->addSpriteFrameWithFile(numbered(kToastFrame, i));
    frames->setDelayPerUnit(kSecondsPerFrame);
    if (Node* first = _studioLayer->getNodeByName("in_toast0"))
        if (Animate* animate = Animate::create(frames)) first->runAction(animate);
    if (Node* bar = _studioLayer->getNodeByName("bar")) bar->runAction(LoadingTo::create(10, 100));
    if (Node* second = _studioLayer->getNodeByName("in_toast1")) {
        // Without its pictures the toasting still takes its ten seconds.
        FiniteTimeAction* toasting = Animate::create(frames);
        if (!toasting) toasting = DelayTime::create(kToastFrames * kSecondsPerFrame);
        // This sequence is the clock for the rest of the step: 4 frames of 2.5 s give 10 s, then
        // come popUp, a 0.6 s rise and finish.
        second->runAction(Sequence::create(toasting, CallFunc::create([this] { popUp(); }),
                                           EaseBackOut::create(MoveBy::create(0.6, {0, 70})),
                                           CallFunc::create([this] { finish(); })));
    }
    ActionHelper::delayFunc(1.7f, this, [this] {
        if (auto* smoke = _studioLayer->getNodeByName<ParticleSystem>("smoke")) smoke->resetSystem();
    });
}

void ToastBakeLayer::popUp() {
    if (_loopSoundId != -1) SoundPlayer::getInstance()->stopEffectLoop(_loopSoundId);
    // Lets toast start a new loop and keeps a later call from stopping this one twice.
    _loopSoundId = -1;
    SoundPlayer::getInstance()->playEffect(kDingSound);
    // in_toast1 is left out because its own sequence in toast lifts it by the same 70 straight
    // after this call.
    for (const char* name : {"machinebtn", "in_toast0"})
        if (Node* node = _studioLayer->getNodeByName(name))
            node->runAction(EaseBackOut::create(MoveBy::create(0.6, {0, 70})));
}

void ToastBakeLayer::finish() {
    if (Node* barBg = _studioLayer->getNodeByName("bar_bg"))
        ActionHelper::hide(barBg, ActionHelper::SHOW_TOP, nullptr, true, 0.8f);
    Node* machine = _studioLayer->getNodeByName("machine");
    if (!machine) return;
    machine->runAction(Sequence::create(ScaleTo::create(0.9, 1.25f), CallFunc::create([this] {
                                            if (particleLayer* party = particleLayer::create())
                                                addChild(party);
                                        }),
                                        DelayTime::create(1.8),
                                        CallFunc::create([this] { StepFlow::goNext(*this); })));
    // Counted from where the earlier hop left the toaster: 100 down and now 70 up puts it 30 below
    // its first height, at x 340.
    machine->runAction(JumpTo::create(0.9, machine->getPosition() + Vec2{20, 70}, 100, 1));
}
