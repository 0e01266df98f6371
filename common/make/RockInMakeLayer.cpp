/*
 * Brings the containers in one after another, lets each be dragged and poured, and supplies two
 * ready-made pour animations. Control goes in a ring: startFall hands a container to pourInto, the
 * chosen pour plays and fires FallThingfallEnd, and fallEnd then sends the container away. Input
 * is shared state along that path: a pour switches it off and only hideThing, called from fallEnd,
 * brings it back. So a pour of a step's own that switches input off must also fire the end event.
 * loadMakeStep has to succeed first, because the other methods use the loaded layer.
 */
#include "common/make/RockInMakeLayer.h"

#include "common/motion/ActionHelper.h"
#include "common/motion/SoundPlayer.h"

#include "engine/actions/Actions.h"
#include "engine/platform/Device.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"

#include <cstdio>
#include <memory>

using namespace eng;

namespace {
// Acts on the director's one event dispatcher, so it silences touches everywhere, not just on this
// layer.
CallFunc* switchInput(bool on) {
    return CallFunc::create([on] { Director::getInstance()->getEventDispatcher()->setEnabled(on); });
}

// The reference held by the callback keeps the DragFall alive until the animation gets this far.
CallFunc* endPour(DragFall* fall) {
    RefPtr<DragFall> keep(fall);
    return CallFunc::create([keep] { keep->dispatcherEvent(FallThingfallEnd); });
}
} // namespace

// `mixPicture` must hold exactly one integer conversion: "mix%d.png" gives mix0.png, mix1.png and
// mix2.png. Paths over 95 characters are cut. The pictures must be in place before showSpoon,
// which passes them to the mix timer.
bool RockInMakeLayer::loadMakeStep(const std::string& file, std::initializer_list<std::string> optional,
                                   const char* mixPicture) {
    if (!loadStudio(file, optional)) return false;
    for (const char* name : {"bowl", "bowlUp", "spoon"})
        if (Node* node = _studioLayer->getNodeByName(name)) node->setVisible(false);
    for (int i = 0; i < 3; ++i) {
        char path[96];
        std::snprintf(path, sizeof path, mixPicture, i);
        _mixPictures.emplace_back(path);
    }
    for (const std::string& name : _ingredients)
        if (Node* container = _studioLayer->getNodeByName(name)) container->setVisible(false);
    sizeStandardButtons();
    return true;
}

void RockInMakeLayer::onEnterTransitionDidFinish() {
    BaseMakeLayer::onEnterTransitionDidFinish();
    Device::setAccelerometerEnabled(true);
    showBowl();
    SoundPlayer::getInstance()->playEffect(kFlyInSound);
    ActionHelper::delayFunc(0.6f, this, [this] { bringIngredients(); });
}

void RockInMakeLayer::bringIngredients() {
    // Counted from this call, the first container waits 0.35 s, the second 0.7 s and the third
    // 1.05 s.
    for (std::size_t i = 0; i < _ingredients.size(); ++i)
        showThing(_ingredients[i], 0.35f * static_cast<float>(i + 1),
                  i == 0 ? ActionHelper::SHOW_LEFT : ActionHelper::SHOW_RIGHT);
}

// The container can be taken from the moment it sets off: a finger on it ends its way in at once.
void RockInMakeLayer::showThing(const std::string& name, float delay, int direction) {
    Node* node = _studioLayer->getNodeByName(name);
    if (!node) return;
    DragFall* fall = createDraOperate(node);
    fall->setNeedGravity(true);
    // Off while it is not on screen yet (a hidden node still hears touches); from the start of
    // its way in it can be taken.
    fall->setEnabled(false);
    // Read before the way in starts moving the node; the touch handler puts these values back.
    const Vec2 place = node->getPosition();
    const Vec2 anchor = node->getAnchorPoint();
    // Shared because `arrived` is copied into both the touch handler and the rock-in; whichever
    // copy runs first makes the other do nothing.
    auto hasLanded = std::make_shared<bool>(false);
    auto arrived = [this, fall, hasLanded, name] {
        if (*hasLanded) return;
        *hasLanded = true;
        fall->setEnabled(true);
        if (name == _ingredients.back()) showAddPrompt();
    };
    // Our moves go to fixed points: a finger that takes the container on its way in ends that way
    // at once, so the container follows the finger from its place.
    fall->getMoveComponent()->addListners(ComponentTouchBegan, [node, place, anchor, arrived, hasLanded](
                                                                   ZoComponent*, OperateListner* listener) {
        listener->setEnable(false);
        if (*hasLanded) return;
        // This also stops the rock-in that would have called `arrived`, hence the direct call
        // below.
        node->stopAllActions();
        node->setAnchorPoint(anchor);
        node->setPosition(place);
        node->setRotation(0);
        arrived();
    });
    ActionHelper::delayFunc(delay, node, [node, fall, direction, place, arrived] {
        ActionHelper::showRote(node, place, direction, arrived, 1.0f);
        fall->setEnabled(true); // it may be dragged while it still arrives
        SoundPlayer::getInstance()->playEffect(kFlyInSound);
    });
}

void RockInMakeLayer::startFall(ZoComponent* component, OperateListner* listener) {
    BaseMakeLayer::startFall(component, listener);
    auto* fall = dynamic_cast<DragFall*>(component);
    Node* container = component->getOwner();
    if (!fall || !container) return;
    // A container named "milk" pours into "milkInbowl". Both shared pours accept a null node here.
    pourInto(fall, container, _studioLayer->getNodeByName(container->getName() + "Inbowl"));
}

void RockInMakeLayer::fallEnd(ZoComponent* component, OperateListner* listener) {
    BaseMakeLayer::fallEnd(component, listener);
    if (Node* container = component->getOwner()) hideThing(container, 0.6f);
    ActionHelper::delayFunc(0.3f, this, [] { SoundPlayer::getInstance()->playEffect(kPouredSound); });
}

// ---- the pours the steps share ---------------------------------------------------

void RockInMakeLayer::throwDollop(DragFall* fall, Node* container, Node* inBowl, const std::string& inside) {
    // Null both when there is no in-bowl node and when it is not a sprite.
    auto* picture = dynamic_cast<Sprite*>(inBowl);
    Node* rim = _studioLayer->getNodeByName("bowlUp");
    if (!picture || !rim) { // nothing to show: the pour ends at once rather than never
        fall->dispatcherEvent(FallThingfallEnd);
        return;
    }
    Sprite* dollop = Sprite::createWithSpriteFrame(picture->getSpriteFrame());
    dollop->setAnchorPoint(picture->getAnchorPoint());
    rim->addChild(dollop, -1);
    if (Node* inner = _studioLayer->getNodeByName(inside)) inner->setVisible(false);
    const Size size = container->getContentSize();
    dollop->setPosition(
        rim->convertToNodeSpace(container->convertToWorldSpace({size.width / 2, size.height / 2})) +
        Vec2{0, 20});
    dollop->setRotation(container->getRotation());
    dollop->setScale(0.3f);
    // The three parts run side by side for 0.9 s. The picture's position is used as a point in the
    // rim's space, so both must share the same coordinates.
    dollop->runAction(
        Spawn::create({Sequence::create(ScaleTo::create(0.9, 1), CallFunc::create([dollop, picture] {
                                            // Hidden, not removed: the dollop's own action still
                                            // has to fire the end of the pour.
                                            dollop->setVisible(false);
                                            picture->setVisible(true);
                                            picture->setOpacity(255);
                                            picture->runAction(ActionHelper::getScaleBtnAction());
                                        })),
                       RotateTo::create(0.9, 0),
                       Sequence::create({switchInput(false), MoveTo::create(0.9, picture->getPosition()),
                                         endPour(fall)})}));
}

void RockInMakeLayer::runOut(DragFall* fall, Node* container, Node* inBowl,
                             std::vector<FiniteTimeAction*> after) {
    // Only starts these animations; the main sequence does not wait for them. The slide ends 2.6 s
    // into the pour, while the filling ends at 2.4 s.
    auto slideOut = CallFunc::create([container] {
        if (Node* fallEnd = container->getChildByName("fallEnd")) fallEnd->runAction(FadeTo::create(2, 255));
        if (Node* inner = findInTree(container, "inner"))
            inner->runAction(
                Spawn::create(Sequence::create(MoveBy::create(2.4, {-70, -51.8f}), Hide::create()),
                              RotateBy::create(2.4, 30)));
    });
    // Fade and scale start from the target's present values and do not make it visible, so it must
    // already be visible, transparent and small for the growth to show.
    std::vector<FiniteTimeAction*> steps{switchInput(false), DelayTime::create(0.2), slideOut,
                                         Spawn::create(FadeTo::create(2.2, 255), ScaleTo::create(2.2, 1))};
    // These run on the same target and delay the end event, keeping input off for longer.
    steps.insert(steps.end(), after.begin(), after.end());
    steps.push_back(endPour(fall));
    Node* target = inBowl ? inBowl : container; // without a heap in the bowl the container itself fills
    target->runAction(Sequence::create(steps));
}
