/*
 * Runs the pot step as a chain of delayed calls and actions: entry brings in stove and bowl, the
 * knob lights the fire and sends for the ingredients, and each pour plays its own animation before
 * reporting its end. Studio nodes are looked up by name when needed, and a missing one usually
 * just drops its part of the show. A container's name is also the key to its picture in the pot
 * and to its kind of animation, so names in the document and in the ingredient list must agree.
 */
#include "hotchocolate/HotchocolateAddIngredients.h"

#include "common/frame/StepFlow.h"
#include "common/frame/particleLayer.h"
#include "common/motion/ActionHelper.h"
#include "common/motion/NodeHelper.h"
#include "common/motion/SoundPlayer.h"

#include "engine/actions/Actions.h"
#include "engine/effects/GridNode.h"
#include "engine/platform/Device.h"
#include "engine/render/Animation.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"

#include <cstdio>

DYN_IMPLEMENT_STEP(HotchocolateAddIngredients)

using namespace eng;

namespace {
const std::vector<std::string> kFireFrames{"Hotchocolate/PNG/chocolate_1/stove_fire0.png",
                                           "Hotchocolate/PNG/chocolate_1/stove_fire1.png"};
const char* const kMixPicture = "Hotchocolate/PNG/chocolate_1/pot_mix%d.png";

// Acts on the director's dispatcher, so switching off silences listeners well beyond this layer.
// Each off needs a matching on.
void switchInput(bool on) {
    Director::getInstance()->getEventDispatcher()->setEnabled(on);
}
} // namespace

// ---- set-up --------------------------------------------------------------------

bool HotchocolateAddIngredients::init() {
    if (!BaseMakeLayer::init()) return false;
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kFireSheet);
    if (!loadStudio(kFile)) return false;
    // The containers stay hidden until showThing flies them in.
    for (const std::string& name : _ingredients)
        if (Node* container = _studioLayer->getNodeByName(name)) container->setVisible(false);
    for (const char* name : {"bowl", "spoon", "bowlUp", "stove", "stove_fire"})
        if (Node* node = _studioLayer->getNodeByName(name)) node->setVisible(false);
    // Locked until promptKnob, so the fire cannot be lit while the stove is still arriving.
    if (auto* knob = _studioLayer->getNodeByName<ui::Button>("btn")) knob->setEnabled(false);
    // Gives pot_mix0.png to pot_mix2.png, in stirring order. A finished path has 41 characters,
    // well within the buffer.
    for (int i = 0; i < 3; ++i) {
        char path[96];
        std::snprintf(path, sizeof path, kMixPicture, i);
        _mixPictures.emplace_back(path);
    }
    sizeStandardButtons();
    return true;
}

// ---- entry ---------------------------------------------------------------------

void HotchocolateAddIngredients::onEnterTransitionDidFinish() {
    BaseMakeLayer::onEnterTransitionDidFinish();
    Device::setAccelerometerEnabled(true);
    changeNodeToClipping({"whitechocolatechipsInner"});
    if (Node* stove = _studioLayer->getNodeByName("stove")) {
        // The flight ends where the document placed the stove, so that position is read before the
        // move begins.
        ActionHelper::showBezier(stove, stove->getPosition(), ActionHelper::SHOW_RIGHT, nullptr, 1.25f);
        stove->setVisible(true);
    }
    // Both delays count from the same moment, so the knob opens 1.2 s after the bowl starts to
    // come in.
    ActionHelper::delayFunc(0.5f, this, [this] { showBowl(); });
    ActionHelper::delayFunc(1.7f, this, [this] { promptKnob(); });
    SoundPlayer::getInstance()->playEffect(kGeneralFlyInSound);
}

// The knob can be turned now: the hand pulses on it.
void HotchocolateAddIngredients::promptKnob() {
    auto* knob = _studioLayer->getNodeByName<ui::Button>("btn");
    if (!knob) return;
    knob->setEnabled(true);
    stopPrompt();
    showHint([this, knob] {
        // The hint may run later than this call, so the prompt is checked when it is used.
        if (!_prompt) return;
        const Size size = knob->getContentSize();
        _prompt->setPosition(promptPlace(knob->convertToWorldSpace({size.width / 2, size.height / 2})));
        // One pulse lasts 1 s, between 95% and 105% of full size.
        _prompt->runAction(RepeatForever::create(
            Sequence::create(ScaleTo::create(0.5, 1.05f), ScaleTo::create(0.5, 0.95f))));
        _prompt->setVisible(true);
    });
}

// ---- the knob ------------------------------------------------------------------

void HotchocolateAddIngredients::touchEnd(ui::Widget* widget) {
    if (widget->getName() != "btn") return;
    widget->setTouchEnabled(false); // it turns once
    stopPrompt();
    forgetHint(); // until the ingredients have come
    lightFire();
    // The start times are 0, 0.4, 0.8 and 1.2 s. The chips and vanilla come from the left, milk
    // and sprinkle from the right, so the order of _ingredients decides both time and side.
    for (std::size_t i = 0; i < _ingredients.size(); ++i)
        showThing(_ingredients[i], 0.4f * static_cast<float>(i),
                  i < 2 ? ActionHelper::SHOW_LEFT : ActionHelper::SHOW_RIGHT);
}

void HotchocolateAddIngredients::lightFire() {
    // _loopSoundId holds a single sound; a loop still playing must be stopped before its id is
    // overwritten.
    stopLoopSound();
    _loopSoundId = SoundPlayer::getInstance()->playEffectLoop(kFireSound);
    Node* fire = _studioLayer->getNodeByName("stove_fire");
    if (!fire) return;
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile(kFireSheet); // in case unused frames were dropped since
    std::vector<SpriteFrame*> pictures;
    for (const std::string& name : kFireFrames)
        if (SpriteFrame* frame = frames->getSpriteFrameByName(name)) pictures.push_back(frame);
    fire->setVisible(true);
    // Without any frame the flame stays as a still picture, and the sound goes on.
    if (pictures.empty()) return;
    // With both frames at 0.2 s each, the flicker repeats every 0.4 s.
    fire->runAction(
        RepeatForever::create(Animate::create(Animation::createWithSpriteFrames(pictures, 0.2f))));
}

void HotchocolateAddIngredients::showThing(const std::string& name, float delay, int direction) {
    Node* node = _studioLayer->getNodeByName(name);
    if (!node) return;
    DragFall* fall = createDraOperate(node);
    // Dragging stays off until the flight has ended, so that a drag and the flight never move the
    // container at the same time.
    fall->setEnabled(false);
    fall->setNeedGravity(true);
    ActionHelper::delayFunc(delay, node, [this, node, fall, direction, name] {
        SoundPlayer::getInstance()->playEffect(kFlyInSound);
        ActionHelper::showBezier(
            node, node->getPosition(), direction,
            [this, fall, name] {
                fall->setEnabled(true);
                // The sprinkle is last in _ingredients and so starts last; its arrival is taken as
                // the sign that the player can begin. Reordering the list means changing this name
                // too.
                if (name == "sprinkle") promptPouring();
            },
            1.25f);
        node->setVisible(true);
        SoundPlayer::getInstance()->playEffect(kGeneralFlyInSound);
    });
}

// The hand goes from the milk over to the pot's pouring area. The prompt, "milk" and "limit"
// share one parent, so their positions are taken as they are.
void HotchocolateAddIngredients::promptPouring() {
    Node* milk = _studioLayer->getNodeByName("milk");
    Node* limit = _studioLayer->getNodeByName("limit");
    if (!_prompt || !milk || !limit) return;
    // The positions are copied now, so the hint's path stays the same even if the milk has been
    // dragged away by the time it runs.
    const Vec2 p0 = milk->getPosition();
    const Vec2 p3 = limit->getPosition();
    // The two middle points lie up and to the left of the milk: from (900, 200) they are (760,
    // 550) and (570, 650).
    showHint([this, p0, p3] { runAddPrompt(p0, p0 + Vec2{-140, 350}, p0 + Vec2{-330, 450}, p3); });
}

// ---- pouring -------------------------------------------------------------------

void HotchocolateAddIngredients::startFall(ZoComponent* component, OperateListner* listener) {
    BaseMakeLayer::startFall(component, listener);
    auto* fall = dynamic_cast<DragFall*>(component);
    Node* container = component->getOwner();
    if (!fall || !container) return;
    const std::string name = container->getName();
    // The picture in the pot is found by the container's name: "milk" pours into "milkInbowl".
    Node* inPot = _studioLayer->getNodeByName(name + "Inbowl");
    if (!inPot) { // nothing to show: the pour ends at once rather than never
        fall->dispatcherEvent(FallThingfallEnd);
        return;
    }
    // The last action needs the component seconds from now; this reference, captured there, keeps
    // it alive until then.
    RefPtr<DragFall> keep(fall);
    // The contents slide and tilt together for 3 s and then vanish. They run on their own node, so
    // the sequence in the pot does not wait for them.
    auto pourStart = CallFunc::create([container] {
        if (Node* inner = findInTree(container, "inner"))
            inner->runAction(Spawn::create(Sequence::create(MoveBy::create(3, {-100, -74}), Hide::create()),
                                           RotateTo::create(3, 20)));
        switchInput(false); // until the container has gone (hideThing)
    });
    // The end event follows the pot's animation: 3.2 s after the start for milk (1.2 + 2), 2.9 s
    // for the others (0.7 + 2.2).
    inPot->runAction(
        Sequence::create({pourStart, inPotAnimation(name, container, inPot),
                          CallFunc::create([keep] { keep->dispatcherEvent(FallThingfallEnd); })}));
}

// Returns the action without running it; startFall places it between the pour's start and its end
// event. The fades and scalings only show if the document leaves the pictures faint or small.
FiniteTimeAction* HotchocolateAddIngredients::inPotAnimation(const std::string& name, Node* container,
                                                             Node* inPot) {
    if (name == "milk") {
        Node* mixLayer = _studioLayer->getNodeByName("mixLayer");
        // Milk rises to half the height of the mixing layer, for example y = 150 in a layer 300
        // high, and keeps its x. Without that layer it stays at its own height.
        const float level = mixLayer ? mixLayer->getContentSize().height / 2 : inPot->getPositionY();
        return Sequence::create(DelayTime::create(1.2),
                                Spawn::create({FadeTo::create(2, 255), ScaleTo::create(2, 1),
                                               MoveTo::create(2, {inPot->getPositionX(), level})}));
    }
    std::vector<FiniteTimeAction*> steps;
    if (name == "sprinkle") {
        Node* shakerInside = _studioLayer->getNodeByName("sprinkleInner");
        // The shaker empties from the first moment, over 2.4 s, while the picture in the pot waits
        // 0.7 s before it appears. Being started by a callback, it does not lengthen the sequence.
        steps.push_back(CallFunc::create([shakerInside] {
            if (shakerInside) shakerInside->runAction(ScaleTo::create(2.4, 0));
        }));
    }
    steps.push_back(DelayTime::create(0.7));
    steps.push_back(CallFunc::create([container] {
        // This child of the container fades in over the same 2.2 s as the picture in the pot.
        if (Node* fallEnd = container->getChildByName("fallEnd"))
            fallEnd->runAction(FadeTo::create(2.2, 255));
    }));
    steps.push_back(Spawn::create(FadeTo::create(2.2, 255), ScaleTo::create(2.2, 1)));
    return Sequence::create(steps);
}

void HotchocolateAddIngredients::fallEnd(ZoComponent* component, OperateListner* listener) {
    BaseMakeLayer::fallEnd(component, listener);
    if (Node* container = component->getOwner())
        hideThing(container, container->getName() == "milk" ? 1.6f : 1.3f);
}

// ---- stirring and the end ------------------------------------------------------

void HotchocolateAddIngredients::showSpoon() {
    BaseMakeLayer::showSpoon();
    // Set after the base call, so that a timer made there gets this step's pace.
    if (_mixTimer) _mixTimer->setDelayPerUnit(kMixDelayPerUnit);
}

void HotchocolateAddIngredients::mixEnd(ZoComponent* component, OperateListner* listener) {
    BaseMakeLayer::mixEnd(component, listener);
    Node* bowl = _studioLayer->getNodeByName("bowl");
    if (!bowl) return;
    const Size size = bowl->getContentSize();
    if (Node* mixLayer = _studioLayer->getNodeByName("mixLayer")) {
        // The contents become a child of the bowl so that they jump and grow with it. They move
        // before the grid is removed; otherwise contents lying inside the grid would go with it.
        NodeHelper::reAddNode(mixLayer, bowl);
        if (_mixGrid) _mixGrid->removeFromParent();
        // The position now counts in the bowl's space, hence half its size.
        mixLayer->setPosition({size.width / 2, size.height / 2});
    }
    if (Node* rim = _studioLayer->getNodeByName("bowlUp")) {
        // A scaling still running would go on inside the bowl and undo the reset to 1.
        rim->stopAllActions();
        rim->setScale(1);
        NodeHelper::reAddNode(rim, bowl);
    }
    ActionHelper::delayFunc(0.4f, bowl, [this] { jumpAndMoveOn(); });
}

// The pot jumps to the middle and grows, the celebration plays, then the next step follows.
void HotchocolateAddIngredients::jumpAndMoveOn() {
    // The bowl is used unchecked: mixEnd, which schedules this, has already found it and runs the
    // delay on that very node.
    Node* bowl = _studioLayer->getNodeByName("bowl");
    Node* parent = bowl->getParent();
    // JumpTo works in the parent's coordinates, so the middle is taken from the parent's size.
    const Vec2 centre = parent ? Vec2{parent->getContentSize().width / 2, parent->getContentSize().height / 2}
                               : bowl->getPosition();
    // Jump and growth both take 1 s; the celebration starts as they end, and the next step follows
    // at 2.8 s.
    bowl->runAction(Spawn::create(
        Sequence::create({ScaleTo::create(1, 1.25f), CallFunc::create([this] {
                              if (particleLayer* celebration = particleLayer::create()) addChild(celebration);
                          }),
                          DelayTime::create(1.8), CallFunc::create([this] { StepFlow::goNext(*this); })}),
        JumpTo::create(1, centre, 200, 1)));
}
