/*
 * Runs the pouring step, from the cup's entry to the hand-over to the next step. Once the scene
 * transition ends, the chocolate is clipped and lowered, the cup is shown and the pot follows half
 * a second later. Landing turns the pot into a DragFall, and the pour goes through startFall and
 * fallEnd, each calling the base first. The chocolate rising in the cup is the clock of the pour:
 * its action sequence sends the event that ends it.
 */
#include "hotchocolate/HotchocolatePourInCup.h"

#include "common/frame/StepFlow.h"
#include "common/motion/ActionHelper.h"
#include "common/motion/SoundPlayer.h"

#include "engine/actions/Actions.h"
#include "engine/platform/Device.h"
#include "engine/render/Animation.h"
#include "engine/scene/Director.h"

DYN_IMPLEMENT_STEP(HotchocolatePourInCup)

using namespace eng;

// ---- set-up --------------------------------------------------------------------

bool HotchocolatePourInCup::init() {
    if (!BaseMakeLayer::init()) return false;
    if (!loadStudio(kFile)) return false;
    // Hidden so that nothing stands in the scene before its entry; bringPot and startStream show
    // the pot and the stream again.
    for (const char* name : {"bowl", "bowlUp", "pot", "fallSprite"})
        if (Node* node = _studioLayer->getNodeByName(name)) node->setVisible(false);
    sizeStandardButtons();
    return true;
}

// ---- entry ---------------------------------------------------------------------

void HotchocolatePourInCup::onEnterTransitionDidFinish() {
    BaseMakeLayer::onEnterTransitionDidFinish();
    Device::setAccelerometerEnabled(true);
    changeNodeToClipping({"potInner", "cup_hotchocolate"});
    emptyTheCup();
    showBowl();
    SoundPlayer::getInstance()->playEffect(kFlyInSound);
    ActionHelper::delayFunc(0.5f, this, [this] { bringPot(); });
}

// Searches inside "bowl" alone, because the pot has a picture named "inner" too. The result is
// null when the cup has none, so callers check it.
Node* HotchocolatePourInCup::cupChocolate() const {
    return findInTree(_studioLayer->findNode("bowl"), "inner");
}

// The chocolate sits below the cup's outline, so the cup looks empty until the pour raises it.
void HotchocolatePourInCup::emptyTheCup() {
    // The new height is derived from the current one: y 100 becomes -50. A second call would lift
    // it back to 25, so this runs once per scene.
    if (Node* chocolate = cupChocolate()) chocolate->setPositionY(-0.5f * chocolate->getPositionY());
}

void HotchocolatePourInCup::bringPot() {
    Node* pot = _studioLayer->getNodeByName("pot");
    if (!pot) return;
    ActionHelper::showBezier(
        pot, pot->getPosition(), ActionHelper::SHOW_RIGHT, [this, pot] { potLanded(pot); }, 1.25f);
    pot->setVisible(true);
    SoundPlayer::getInstance()->playEffect(kFlyInSound);
}

void HotchocolatePourInCup::potLanded(Node* pot) {
    DragFall* fall = createDraOperate(pot);
    fall->setNeedGravity(true);
    fall->setMoveToTargetTime(0);
    // The pourer's drop handler and the base's in-limit handler run as for a container dragged
    // into "limit": the pouring pose at once, the tilt awaited, the cup raised, the tilt hint.
    fall->getMoveComponent()->dispatcherEvent(ComponentTouchMove);
}

// ---- pouring -------------------------------------------------------------------

void HotchocolatePourInCup::startFall(ZoComponent* component, OperateListner* listener) {
    BaseMakeLayer::startFall(component, listener);
    auto* fall = dynamic_cast<DragFall*>(component);
    Node* pot = component->getOwner();
    if (!fall || !pot) return;
    startStream();
    // Lasts as long as the filling of the cup, so the pot rises 120 in 4 s and stops as the
    // chocolate reaches its place.
    pot->runAction(MoveBy::create(kPourSeconds, {0, kPotRise}));
    // The last callback needs the component 4 s from now, so the lambda holds a counted reference
    // to it.
    RefPtr<DragFall> keep(fall);
    Node* chocolate = cupChocolate();
    if (!chocolate) { // nothing to fill: the pour ends at once rather than never
        fall->dispatcherEvent(FallThingfallEnd);
        return;
    }
    auto potEmpties = CallFunc::create([pot] {
        if (Node* inPot = findInTree(pot, "inner"))
            inPot->runAction(
                Spawn::create(Sequence::create(MoveBy::create(kPourSeconds, {-150, -111}), Hide::create()),
                              RotateTo::create(kPourSeconds, 20)));
        Director::getInstance()->getEventDispatcher()->setEnabled(false); // until the pot has gone
    });
    // The goal is half the chocolate's own size: a 300 x 200 picture moves to (150, 100).
    const Size size = chocolate->getContentSize();
    chocolate->runAction(
        Sequence::create({potEmpties, MoveTo::create(kPourSeconds, {size.width / 2, size.height / 2}),
                          CallFunc::create([keep] { keep->dispatcherEvent(FallThingfallEnd); })}));
}

// The stream widens out of the lip, then its two pictures swap for as long as the scene lasts.
void HotchocolatePourInCup::startStream() {
    Node* stream = _studioLayer->getNodeByName("fallSprite");
    if (!stream) return;
    stream->setVisible(true);
    // Read before the width is set to 0, since the later ScaleTo needs the full scale as its goal.
    const float s = stream->getScale();
    stream->setScaleX(0);
    auto* animation = Animation::create();
    for (const char* picture : kStreamPictures)
        animation->addSpriteFrameWithFile(picture);
    animation->setDelayPerUnit(0.2f);
    // The frames are first used 0.9 s later, so the lambda keeps them alive until then.
    RefPtr<Animation> frames(animation);
    stream->runAction(Sequence::create(ScaleTo::create(0.9, s), CallFunc::create([stream, frames] {
                                           if (Animate* flow = Animate::create(frames))
                                               stream->runAction(RepeatForever::create(flow));
                                       })));
}

void HotchocolatePourInCup::fallEnd(ZoComponent* component, OperateListner* listener) {
    BaseMakeLayer::fallEnd(component, listener);
    if (Node* pot = component->getOwner()) hideThing(pot, 0.3f);
    if (Node* stream = _studioLayer->getNodeByName("fallSprite")) stream->setVisible(false);
    // The 1.2 s wait leaves room for the pot's 0.3 s hiding before the scene is replaced.
    ActionHelper::delayFunc(kNextAfter, this, [this] { StepFlow::goNext(*this); });
}
