// The make-step base: the pours steps share. A container that rocks in and can be taken on its
// way, a dollop thrown from a tub into the bowl, and a container that runs out into the bowl.
// Each pour switches input off at its start and fires "FallThingfallEnd" at its end; the step
// sends the container away (hideThing), which switches input on again.
#include "common/make/BaseMakeLayer.h"

#include "common/motion/ActionHelper.h"
#include "common/motion/SoundPlayer.h"

#include "engine/actions/Actions.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"

#include <memory>

using namespace eng;

namespace {
const char* const kFlyInSound = "sound/general/ingredients_fly_in.mp3";

CallFunc* switchInput(bool on) {
    return CallFunc::create([on] { Director::getInstance()->getEventDispatcher()->setEnabled(on); });
}

CallFunc* endPour(DragFall* fall) {
    RefPtr<DragFall> keep(fall);
    return CallFunc::create([keep] { keep->dispatcherEvent(FallThingfallEnd); });
}
} // namespace

DragFall* BaseMakeLayer::rockInPourer(const std::string& name, float delay, int direction,
                                      std::function<void()> landed) {
    Node* node = _studioLayer->getNodeByName(name);
    if (!node) return nullptr;
    DragFall* fall = createDraOperate(node);
    fall->setNeedGravity(true);
    // Off while it is not on screen yet (a hidden node still hears touches); from the start of
    // its way in it can be taken.
    fall->setEnabled(false);
    const Vec2 place = node->getPosition();
    const Vec2 anchor = node->getAnchorPoint();
    auto hasLanded = std::make_shared<bool>(false);
    auto arrived = [fall, hasLanded, landed = std::move(landed)] {
        if (*hasLanded) return;
        *hasLanded = true;
        fall->setEnabled(true);
        if (landed) landed();
    };
    // Our moves go to fixed points: a finger that takes the container on its way in ends that way
    // at once, so the container follows the finger from its place.
    fall->getMoveComponent()->addListners(ComponentTouchBegan, [node, place, anchor, arrived, hasLanded](
                                                                   ZoComponent*, OperateListner* listener) {
        listener->setEnable(false);
        if (*hasLanded) return;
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
    return fall;
}

void BaseMakeLayer::throwDollop(DragFall* fall, Node* container, Node* inBowl, const std::string& inside) {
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
    dollop->runAction(
        Spawn::create({Sequence::create(ScaleTo::create(0.9, 1), CallFunc::create([dollop, picture] {
                                            dollop->setVisible(false);
                                            picture->setVisible(true);
                                            picture->setOpacity(255);
                                            picture->runAction(ActionHelper::getScaleBtnAction());
                                        })),
                       RotateTo::create(0.9, 0),
                       Sequence::create({switchInput(false), MoveTo::create(0.9, picture->getPosition()),
                                         endPour(fall)})}));
}

void BaseMakeLayer::runOut(DragFall* fall, Node* container, Node* inBowl,
                           std::vector<FiniteTimeAction*> after) {
    auto slideOut = CallFunc::create([container] {
        if (Node* fallEnd = container->getChildByName("fallEnd")) fallEnd->runAction(FadeTo::create(2, 255));
        if (Node* inner = findInTree(container, "inner"))
            inner->runAction(
                Spawn::create(Sequence::create(MoveBy::create(2.4, {-70, -51.8f}), Hide::create()),
                              RotateBy::create(2.4, 30)));
    });
    std::vector<FiniteTimeAction*> steps{switchInput(false), DelayTime::create(0.2), slideOut,
                                         Spawn::create(FadeTo::create(2.2, 255), ScaleTo::create(2.2, 1))};
    steps.insert(steps.end(), after.begin(), after.end());
    steps.push_back(endPour(fall));
    Node* target = inBowl ? inBowl : container; // without a heap in the bowl the container itself fills
    target->runAction(Sequence::create(steps));
}
