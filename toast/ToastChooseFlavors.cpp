// Timings: the bowl flies in for 1.25 s; the bottles set off from 0.5 s, 0.35 s apart, and rock
// in for 1 s each. Per colour: the drop falls for 1 s and the pour ends 1.4 s after its start; the
// spoon comes in 0.6 s; each mixing picture takes 1.4 s of stirring inside "limit"; the spoon
// leaves in 0.8 s while the bowl pulses for 1 s, then the bowl goes out and comes back plain
// (0.8 s, 0.5 s, 0.5 s) or, after the fifth colour, the next step follows 1 s later.
#include "toast/ToastChooseFlavors.h"

#include "common/components/TimerChangeComponent.h"
#include "common/components/TouchMoveComponent.h"
#include "common/frame/StepFlow.h"
#include "common/motion/ActionHelper.h"
#include "common/motion/NodeHelper.h"
#include "common/motion/SoundPlayer.h"
#include "common/spoon/SpoonStir.h"

#include "engine/actions/Actions.h"
#include "engine/effects/GridNode.h"
#include "engine/platform/Device.h"
#include "engine/render/SpriteFrameCache.h"

#include <cstdio>

using namespace eng;

namespace {

std::string colourPicture(const char* format, const std::string& colour, int n = 0) {
    char path[96];
    std::snprintf(path, sizeof path, format, colour.c_str(), n);
    return path;
}

} // namespace

// ---- set-up --------------------------------------------------------------------------------

bool ToastChooseFlavors::init() {
    if (!BaseMakeLayer::init()) return false;
    if (!loadStudio(kFile)) return false;
    setCommonSizes({"btn_home", "btn_more"});
    _pouredColours = 0;
    // A document without the step's nodes leaves the screen inert (and the misses recorded).
    bool complete = true;
    for (const char* name : {"bowl1", "bowlUp1", "mixLayer", "bowl2_2", "limit", "flavorInbowl", "spoon1"})
        complete = node(name) != nullptr && complete;
    for (const std::string& name : _colourNames)
        complete = node(name) != nullptr && complete;
    if (!complete) return true;
    node("bowl1")->setVisible(false);
    // The spoon's own picture stays transparent until it comes in; its stirring picture
    // "opreating" takes its place while it stirs.
    _spoon = node("spoon1");
    _spoon->setCascadeOpacityEnabled(false);
    _spoon->setOpacity(0);
    _wobbleGrid = SpoonStir::wrapInGrid(node("mixLayer"));
    node("bowlUp1")->setLocalZOrder(1);
    for (const std::string& name : _colourNames)
        node(name)->setVisible(false);
    node("flavorInbowl")->setVisible(false);
    return true;
}

// ---- entry ---------------------------------------------------------------------------------

void ToastChooseFlavors::onEnterTransitionDidFinish() {
    BaseMakeLayer::onEnterTransitionDidFinish();
    Device::setAccelerometerEnabled(true);
    SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    SoundPlayer::getInstance()->playEffect(kFlyInSound);
    if (!_spoon) return;
    Node* bowl = node("bowl1");
    ActionHelper::showBezier(bowl, bowl->getPosition(), ActionHelper::SHOW_LEFT, nullptr, 1.25f);
    bowl->setVisible(true);
    for (int k = 0; k < kColours; ++k)
        showBottle(k);
}

void ToastChooseFlavors::showBottle(int k) {
    Node* bottle = node(_colourNames[static_cast<std::size_t>(k)]);
    DragFall* fall = createDraOperate(bottle);
    fall->setCheckPoint(kBottleSpout);
    fall->setEnabled(false);
    fall->setNeedGravity(true);
    // Registered after the pourer's own and the base's handlers: one colour at a time.
    fall->getMoveComponent()->addListners(ComponentTouchMove,
                                          [this, fall, bottle](ZoComponent*, OperateListner*) {
                                              if (!fall->getMoveComponent()->checkInlimit()) return;
                                              _colourInProgress = true;
                                              enableBottles(false, bottle);
                                          });
    ActionHelper::delayFunc(static_cast<float>(k) * 0.35f + 0.5f, bottle, [this, bottle, fall, k] {
        SoundPlayer::getInstance()->playEffect(kFlyInSound);
        ActionHelper::showRote(
            bottle, bottle->getPosition(), ActionHelper::SHOW_LEFT,
            [this, fall, k] {
                // A bottle landing while another colour is under way waits for the bowl to come
                // back, like the others, so that one colour at a time is poured.
                if (_colourInProgress) return;
                fall->setEnabled(true);
                if (k == kColours - 1 && _prompt)
                    showHint([this] {
                        ActionHelper::runBezierMoveHideAction(
                            _prompt, promptPlace(_studioLayer->getPosinWord("green")),
                            promptPlace(_studioLayer->getPosinWord("bowl1")), 1.3f);
                    });
            },
            1.0f);
        bottle->setVisible(true);
    });
}

void ToastChooseFlavors::enableBottles(bool enabled, const Node* except) {
    for (const std::string& name : _colourNames) {
        Node* bottle = _studioLayer->findNode(name); // a poured bottle has left
        if (!bottle || bottle == except) continue;
        if (Component* fall = bottle->getComponent("DragFall")) fall->setEnabled(enabled);
    }
}

// ---- a bottle pours ------------------------------------------------------------------------

// A drop of the colour falls from the nozzle onto the spread.
void ToastChooseFlavors::startFall(ZoComponent* component, OperateListner* listener) {
    BaseMakeLayer::startFall(component, listener);
    Node* bottle = component->getOwner();
    if (!bottle || !_spoon) return;
    Node* drop = node("flavorInbowl");
    _studioLayer->changeNode(drop->getName(), colourPicture(kDropPicture, bottle->getName()));
    const Vec2 place = drop->getPosition();
    const Size size = bottle->getContentSize();
    drop->setPosition(
        drop->getParent()->convertToNodeSpace(bottle->convertToWorldSpace({size.width * 0.5f, size.height})));
    drop->setScale(0.3f);
    drop->stopAllActions();
    drop->runAction(ScaleTo::create(1.0, 1.0f));
    drop->setOpacity(255);
    drop->setVisible(true);
    drop->runAction(EaseExponentialIn::create(MoveTo::create(1.0, place)));
    RefPtr<ZoComponent> keep(component);
    ActionHelper::delayFunc(kPourSeconds, this, [keep] { keep->dispatcherEvent(FallThingfallEnd); });
}

void ToastChooseFlavors::fallEnd(ZoComponent* component, OperateListner* listener) {
    BaseMakeLayer::fallEnd(component, listener);
    Node* bottle = component->getOwner();
    if (!bottle || !_spoon) return;
    const std::string colour = bottle->getName();
    hideThing(bottle, 0);
    bringSpoon(colour);
}

void ToastChooseFlavors::bringSpoon(const std::string& colour) {
    _spoon->setOpacity(255);
    if (Node* stirring = _spoon->getChildByName("opreating")) stirring->setOpacity(0);
    _spoon->setPositionX(640);
    _spoon->setVisible(true);
    auto ready = [this, colour] { prepareStirring(colour); };
    if (!runPose(_spoon->getName(), "startpos", 0.6f, ready)) ready();
}

// ---- stirring ------------------------------------------------------------------------------

void ToastChooseFlavors::prepareStirring(const std::string& colour) {
    TouchMoveComponent* drag = TouchMoveComponent::create();
    drag->setMoveType(MOVE_TO_TARGET); // let go outside the bowl, it springs back
    drag->setBrintTop(true);
    drag->setCheckPoint(SpoonStir::kCheckPoint);
    drag->setTarget(ZoRect::create(NodeHelper::getNodeRectInWorld(node("limit"))));
    std::vector<std::string> pictures;
    for (int n = 0; n < 3; ++n)
        pictures.push_back(colourPicture(kMixPicture, colour, n));
    SpoonStir::begin(_spoon, drag, _wobbleGrid, node("mixLayer"), pictures, kMixSecondsPerPicture,
                     [this](ZoComponent* c, OperateListner* l) { timerLisEnd(c, l); });
    // The turning arrows over the bowl show the way until the spoon stirs in it (and again for a
    // player who stops); stopPrompt hides them.
    showHint([this] {
        Node* hint = _studioLayer->findNode("mixPrompt");
        if (!hint) return;
        hint->stopAllActions();
        hint->setVisible(true);
        hint->runAction(RepeatForever::create(RotateBy::create(1, 90)));
    });
    drag->addListners(ComponentTouchMove, [this, drag](ZoComponent*, OperateListner*) {
        if (drag->checkInlimit()) stopPrompt();
    });
}

void ToastChooseFlavors::timerLisEnd(ZoComponent* component, OperateListner*) {
    forgetHint(); // until the bowl is back
    SpoonStir::stopWobble(_wobbleGrid);
    node("mixLayer")->stopAllActions();
    if (auto* drag = dynamic_cast<TouchMoveComponent*>(_spoon->getComponent("TouchMoveComponent"))) {
        drag->setEnabled(false);
        drag->stopSound(); // the stirring is over even while the finger still moves
    }
    component->stopSound();
    addParticleAt(kMixedParticles, _studioLayer->getPosinWord("bowl1"));
    SoundPlayer::getInstance()->playEffect(kMixedSound);
    SpoonStir::sendSpoonAway(_spoon);
    node("bowl1")->runAction(Sequence::create(ScaleTo::create(0.5, 1.1f), ScaleTo::create(0.5, 1.0f),
                                              CallFunc::create([this] { afterColour(); })));
}

// ---- after each colour ---------------------------------------------------------------------

void ToastChooseFlavors::afterColour() {
    if (++_pouredColours == kColours) {
        ActionHelper::delayFunc(1.0f, this, [this] {
            NodeHelper::reAddNode(node("mixLayer"), node("bowl1"));
            _wobbleGrid->setVisible(false);
            StepFlow::goNext(*this);
        });
        return;
    }
    SpoonStir::sendBowlAround(
        node("bowl1"), node("mixLayer"), node("bowl2_2"), [this] { node("flavorInbowl")->setVisible(false); },
        [this] { bringPlainBowl(); });
}

// The bowl, just outside the left edge, comes back to its place; the bottles still there can be
// taken again.
void ToastChooseFlavors::bringPlainBowl() {
    SoundPlayer::getInstance()->playEffect(kFlyInSound);
    runPose("bowl1", "startpos", 0.5f);
    _colourInProgress = false;
    enableBottles(true);
    keepHint([this] {
        if (Node* next = nextToPour()) pourHint(next);
    });
}
