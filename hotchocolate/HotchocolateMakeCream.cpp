#include "hotchocolate/HotchocolateMakeCream.h"

#include "common/frame/Navigation.h"
#include "common/frame/particleLayer.h"
#include "common/motion/ActionHelper.h"
#include "common/motion/SoundPlayer.h"

#include "engine/actions/Actions.h"
#include "engine/effects/GridNode.h"
#include "engine/platform/Device.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"

#include <cstdio>
#include <memory>

DYN_IMPLEMENT_STEP(HotchocolateMakeCream)

using namespace eng;

namespace {
const char* const kMixPicture = "Hotchocolate/PNG/chocolate_2/bowl_mix%d.png";

CallFunc* switchInput(bool on) {
    return CallFunc::create([on] { Director::getInstance()->getEventDispatcher()->setEnabled(on); });
}
} // namespace

// ---- set-up --------------------------------------------------------------------

bool HotchocolateMakeCream::init() {
    if (!BaseMakeLayer::init()) return false;
    if (!loadStudio(kFile, {"sugarInbowl"})) return false;
    for (const char* name : {"bowl", "bowlUp", "spoon"})
        if (Node* node = _studioLayer->getNodeByName(name)) node->setVisible(false);
    for (int i = 0; i < 3; ++i) {
        char path[96];
        std::snprintf(path, sizeof path, kMixPicture, i);
        _mixPictures.emplace_back(path);
    }
    for (const std::string& name : _ingredients)
        if (Node* container = _studioLayer->getNodeByName(name)) container->setVisible(false);
    sizeStandardButtons();
    return true;
}

// ---- entry ---------------------------------------------------------------------

void HotchocolateMakeCream::onEnterTransitionDidFinish() {
    BaseMakeLayer::onEnterTransitionDidFinish();
    Device::setAccelerometerEnabled(true);
    showBowl();
    SoundPlayer::getInstance()->playEffect(kFlyInSound);
    ActionHelper::delayFunc(0.6f, this, [this] { bringIngredients(); });
}

void HotchocolateMakeCream::bringIngredients() {
    for (std::size_t i = 0; i < _ingredients.size(); ++i)
        showThing(_ingredients[i], 0.35f * static_cast<float>(i + 1),
                  i == 0 ? ActionHelper::SHOW_LEFT : ActionHelper::SHOW_RIGHT);
}

void HotchocolateMakeCream::showThing(const std::string& name, float delay, int direction) {
    Node* node = _studioLayer->getNodeByName(name);
    if (!node) return;
    DragFall* fall = createDraOperate(node);
    fall->setNeedGravity(true);
    // Off while it is not on screen yet (a hidden node still hears touches); from the start of
    // its way in it can be taken.
    fall->setEnabled(false);
    const Vec2 place = node->getPosition();
    const Vec2 anchor = node->getAnchorPoint();
    auto hasLanded = std::make_shared<bool>(false);
    auto landed = [this, fall, name, hasLanded] {
        if (*hasLanded) return;
        *hasLanded = true;
        fall->setEnabled(true);
        if (name == _ingredients.back()) showAddPrompt();
    };
    // Our moves go to fixed points: a finger that takes the container on its way in ends that way
    // at once, so the container follows the finger from its place.
    fall->getMoveComponent()->addListners(ComponentTouchBegan, [node, place, anchor, landed, hasLanded](
                                                                   ZoComponent*, OperateListner* listener) {
        listener->setEnable(false);
        if (*hasLanded) return;
        node->stopAllActions();
        node->setAnchorPoint(anchor);
        node->setPosition(place);
        node->setRotation(0);
        landed();
    });
    ActionHelper::delayFunc(delay, node, [node, fall, direction, place, landed] {
        ActionHelper::showRote(node, place, direction, landed, 1.0f);
        fall->setEnabled(true); // it may be dragged while it still arrives
        SoundPlayer::getInstance()->playEffect(kFlyInSound);
    });
}

// ---- pouring -------------------------------------------------------------------

void HotchocolateMakeCream::startFall(ZoComponent* component, OperateListner* listener) {
    BaseMakeLayer::startFall(component, listener);
    auto* fall = dynamic_cast<DragFall*>(component);
    Node* container = component->getOwner();
    if (!fall || !container) return;
    Node* inBowl = _studioLayer->getNodeByName(container->getName() + "Inbowl");
    if (container->getName() == "creamcheese")
        throwDollop(fall, container, inBowl);
    else
        pourSugar(fall, container, inBowl);
}

// A copy of the in-bowl dollop flies from the tub into the bowl, behind the rim, growing and
// turning upright; there the in-bowl picture takes its place and wobbles.
void HotchocolateMakeCream::throwDollop(DragFall* fall, Node* tub, Node* inBowl) {
    auto* picture = dynamic_cast<Sprite*>(inBowl);
    Node* rim = _studioLayer->getNodeByName("bowlUp");
    if (!picture || !rim) { // nothing to show: the pour ends at once rather than never
        fall->dispatcherEvent(FallThingfallEnd);
        return;
    }
    Sprite* dollop = Sprite::createWithSpriteFrame(picture->getSpriteFrame());
    dollop->setAnchorPoint(picture->getAnchorPoint());
    rim->addChild(dollop, -1);
    if (Node* inside = _studioLayer->getNodeByName("creamcheeseInner")) inside->setVisible(false);
    const Size size = tub->getContentSize();
    dollop->setPosition(rim->convertToNodeSpace(tub->convertToWorldSpace({size.width / 2, size.height / 2})) +
                        Vec2{0, 20});
    dollop->setRotation(tub->getRotation());
    dollop->setScale(0.3f);
    RefPtr<DragFall> keep(fall);
    dollop->runAction(Spawn::create(
        {Sequence::create(ScaleTo::create(0.9, 1), CallFunc::create([dollop, picture] {
                              dollop->setVisible(false);
                              picture->setVisible(true);
                              picture->setOpacity(255);
                              picture->runAction(ActionHelper::getScaleBtnAction());
                          })),
         RotateTo::create(0.9, 0),
         Sequence::create({switchInput(false), MoveTo::create(0.9, picture->getPosition()),
                           CallFunc::create([keep] { keep->dispatcherEvent(FallThingfallEnd); })})}));
}

// The sugar slides out of its bag, clipped by the bag's outline, while it heaps up in the bowl.
void HotchocolateMakeCream::pourSugar(DragFall* fall, Node* bag, Node* inBowl) {
    _studioLayer->changeNode("sugarInner", kSugarFallPicture);
    changeNodeToClipping({"sugarInner"});
    auto slideOut = CallFunc::create([bag] {
        if (Node* fallEnd = bag->getChildByName("fallEnd")) fallEnd->runAction(FadeTo::create(2, 255));
        if (Node* inner = findInTree(bag, "inner"))
            inner->runAction(
                Spawn::create(Sequence::create(MoveBy::create(2.4, {-70, -51.8f}), Hide::create()),
                              RotateBy::create(2.4, 30)));
    });
    FiniteTimeAction* fill = Sequence::create(
        {DelayTime::create(0.2), slideOut, Spawn::create(FadeTo::create(2.2, 255), ScaleTo::create(2.2, 1))});
    RefPtr<DragFall> keep(fall);
    Node* target = inBowl ? inBowl : bag; // without a heap in the bowl the bag itself fills
    target->runAction(Sequence::create(
        {switchInput(false), fill, CallFunc::create([keep] { keep->dispatcherEvent(FallThingfallEnd); })}));
}

void HotchocolateMakeCream::fallEnd(ZoComponent* component, OperateListner* listener) {
    BaseMakeLayer::fallEnd(component, listener);
    if (Node* container = component->getOwner()) hideThing(container, 0.6f);
    ActionHelper::delayFunc(0.3f, this, [] { SoundPlayer::getInstance()->playEffect(kPouredSound); });
}

// ---- the end -------------------------------------------------------------------

void HotchocolateMakeCream::mixEnd(ZoComponent* component, OperateListner* listener) {
    BaseMakeLayer::mixEnd(component, listener);
    if (_mixGrid) {
        _mixGrid->removeFromParent(); // the stirred contents with it
        _mixGrid = nullptr;
    }
    if (Node* bowl = _studioLayer->getNodeByName("bowl")) {
        if (Sprite* cream = Sprite::create(_mixPictures.back())) {
            const Size size = bowl->getContentSize();
            cream->setPosition({size.width / 2, size.height / 2});
            bowl->addChild(cream);
        }
    }
    if (particleLayer* celebration = particleLayer::create()) addChild(celebration);
    ActionHelper::delayFunc(0.8f, this, [] {
        Navigation::goToClass(SceneChange::plain().throughOverlay(), "HotchocolatePourInBowl");
    });
}
