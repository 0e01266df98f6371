#include "toast/ToastPourInBowl.h"

#include "common/components/TouchMoveComponent.h"
#include "common/frame/Navigation.h"
#include "common/frame/particleLayer.h"
#include "common/motion/ActionHelper.h"
#include "common/motion/FrameStatus.h"
#include "common/motion/NodeHelper.h"
#include "common/motion/SoundPlayer.h"
#include "common/spoon/SpoonScoop.h"
#include "toast/ToastChooseFlavors.h"

#include "engine/actions/Actions.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Sprite.h"

using namespace eng;

DYN_IMPLEMENT_STEP(ToastPourInBowl)

// ---- set-up ------------------------------------------------------------------------------------

bool ToastPourInBowl::init() {
    if (!BaseStepLayer::init()) return false;
    if (!loadStudio(kFile)) return false;
    _spoonfuls = 0;
    for (const char* name : {"bigbowl", "smallbowl", "spoon", "spoonInner", "insmallBowl"})
        if (Node* node = _studioLayer->getNodeByName(name)) node->setVisible(false);
    if (Node* inner = _studioLayer->getNodeByName("spoonInner")) {
        inner->setOpacity(0);
        inner->setScale(0);
    }
    clipMixture();
    setCommonSizes({"btn_home", "btn_more"});
    return true;
}

// The mixture becomes an invisible frame holding a copy of itself clipped to its own outline, so
// the copy can sink and stay inside the bowl.
void ToastPourInBowl::clipMixture() {
    auto* mixture = dynamic_cast<Sprite*>(_studioLayer->getNodeByName("inBigBowl"));
    if (!mixture || !mixture->getSpriteFrame()) return;
    mixture->setCascadeOpacityEnabled(false);
    mixture->setName("inBigBowlParent");
    mixture->setOpacity(0);
    const Size size = mixture->getContentSize();
    const Vec2 centre{size.width / 2, size.height / 2};
    Sprite* stencil = Sprite::createWithSpriteFrame(mixture->getSpriteFrame());
    stencil->setPosition(centre);
    ClippingNode* clip = ClippingNode::create(stencil);
    clip->setAlphaThreshold(0.5f);
    mixture->addChild(clip);
    Sprite* copy = Sprite::createWithSpriteFrame(mixture->getSpriteFrame());
    copy->setPosition(centre);
    copy->setName("inBigBowl");
    clip->addChild(copy);
}

// ---- entry ---------------------------------------------------------------------------------------

void ToastPourInBowl::onEnterTransitionDidFinish() {
    BaseStepLayer::onEnterTransitionDidFinish();
    if (Node* bowl = _studioLayer->getNodeByName("bigbowl")) {
        ActionHelper::showBezier(
            bowl, bowl->getPosition(), ActionHelper::SHOW_LEFT,
            [this] {
                if (Node* shadow = _studioLayer->getNodeByName("bigbowl_shadow"))
                    shadow->runAction(FadeIn::create(0.3));
            },
            1.25f);
        bowl->setVisible(true);
    }
    SoundPlayer::getInstance()->playEffect(kFlyInSound);
    ActionHelper::delayFunc(0.5f, this, [this] { bringSmallBowlAndSpoon(); });
}

void ToastPourInBowl::bringSmallBowlAndSpoon() {
    if (Node* small = _studioLayer->getNodeByName("smallbowl")) {
        ActionHelper::showBezier(small, small->getPosition(), ActionHelper::SHOW_RIGHT, nullptr, 1.25f);
        small->setVisible(true);
    }
    SoundPlayer::getInstance()->playEffect(kFlyInSound);
    if (Node* spoon = _studioLayer->getNodeByName("spoon")) {
        ActionHelper::showBezier(
            spoon, spoon->getPosition(), ActionHelper::SHOW_RIGHT, [this] { startScooping(); }, 1.25f);
        spoon->setVisible(true);
    }
}

// ---- scooping ------------------------------------------------------------------------------------

void ToastPourInBowl::startScooping() {
    Node* spoon = _studioLayer->getNodeByName("spoon");
    if (!spoon) return;
    TouchMoveComponent* scoop = SpoonScoop::scoopingDrag();
    scoop->setTarget(ZoRect::create(NodeHelper::getNodeRectInWorld(_studioLayer->getNodeByName("bigbowl"))));
    scoop->addListners(ComponentTouchMove, [this](ZoComponent* c, OperateListner* l) { get(c, l); });
    spoon->addComponent(scoop);
    if (_prompt) {
        const Vec2 from = promptPlace(spoon->getParent()->convertToWorldSpace(spoon->getPosition()));
        ActionHelper::runMoveHideAction(_prompt, from, from - Vec2{25, 25}, 0.8f);
    }
}

void ToastPourInBowl::get(ZoComponent* component, OperateListner* listener) {
    auto* scoop = dynamic_cast<TouchMoveComponent*>(component);
    const Vec2* move = listener->getData().get<Vec2>();
    if (!scoop || !move || !scoop->checkInlimit() || !SpoonScoop::isScoopStroke(*move)) return;
    stopPrompt();
    scoop->setEnabled(false);
    Node* spoon = scoop->getOwner();
    RefPtr<ZoComponent> sound(scoop);
    SpoonScoop::dig(
        spoon, spoon->getPosition(), [sound] { sound->playSound(); }, [this] { startCarrying(); });
    if (Node* inner = _studioLayer->getNodeByName("spoonInner")) SpoonScoop::fill(inner);
    if (Node* mixture = _studioLayer->getNodeByName("inBigBowl"))
        mixture->runAction(Sequence::create(DelayTime::create(0.6), MoveBy::create(0.4, {0, -kSink})));
}

// ---- carrying and emptying -------------------------------------------------------------------------

void ToastPourInBowl::startCarrying() {
    Node* spoon = _studioLayer->getNodeByName("spoon");
    Node* small = _studioLayer->getNodeByName("smallbowl");
    if (!spoon || !small) return;
    spoon->removeComponent("TouchMoveComponent");
    TouchMoveComponent* carry = SpoonScoop::carryingDrag(NodeHelper::getNodeRectInWorld(small));
    carry->addListners(ComponentTouchEnd, [this](ZoComponent* c, OperateListner* l) { put(c, l); });
    spoon->addComponent(carry);
    if (_prompt)
        ActionHelper::runBezierMoveHideAction(
            _prompt, promptPlace(spoon->getParent()->convertToWorldSpace(spoon->getPosition())),
            promptPlace(_studioLayer->getPosinWord("smallbowl")), 1.3f);
}

void ToastPourInBowl::put(ZoComponent* component, OperateListner*) {
    component->setEnabled(false);
    stopPrompt();
    Node* spoon = component->getOwner();
    if (!spoon) return;
    spoon->setLocalZOrder(2);
    RefPtr<FrameStatus> pose(FrameStatus::create("spoon"));
    pose->setSearchAction(_studioLayer->getAction());
    if (FiniteTimeAction* toBowl = pose->createAction(0.5f, "putPos")) spoon->runAction(toBowl);
    ActionHelper::delayFunc(0.5f, this, [this] { emptySpoon(); });
}

void ToastPourInBowl::emptySpoon() {
    SoundPlayer::getInstance()->playEffect(kAddSound);
    if (Node* inner = _studioLayer->getNodeByName("spoonInner")) SpoonScoop::empty(inner);
    Node* portion = _studioLayer->getNodeByName("insmallBowl");
    Node* bowl = portion ? portion->getParent() : nullptr;
    if (!bowl) {
        spoonfulPlaced();
        return;
    }
    const Size size = bowl->getContentSize();
    portion->setPositionY(0.35f * size.height);
    SpoonScoop::land(portion, {size.width / 2, size.height / 2}, [this] { spoonfulPlaced(); });
}

void ToastPourInBowl::spoonfulPlaced() {
    if (++_spoonfuls >= kSpoonfuls) {
        finish();
        return;
    }
    Node* small = _studioLayer->getNodeByName("smallbowl");
    if (small) {
        small->runAction(Sequence::create(ScaleTo::create(0.5, 1.07f), ScaleTo::create(0.5, 1.0f)));
        addParticleAt(kSparkle, small->convertToWorldSpace(
                                    {small->getContentSize().width / 2, small->getContentSize().height / 2}));
    }
    SoundPlayer::getInstance()->playEffect(kSuccessSound);
    if (Node* spoon = _studioLayer->getNodeByName("spoon")) {
        RefPtr<FrameStatus> pose(FrameStatus::create("spoon"));
        pose->setSearchAction(_studioLayer->getAction());
        if (FiniteTimeAction* back = pose->createAction(0.5f, "getPos")) spoon->runAction(back);
    }
    ActionHelper::delayFunc(1.0f, this, [this] { sendSmallBowlAround(); });
}

// The small bowl takes its portion away and comes back empty for the next spoonful.
void ToastPourInBowl::sendSmallBowlAround() {
    Node* small = _studioLayer->getNodeByName("smallbowl");
    if (!small) return;
    const Vec2 home = small->getPosition();
    ActionHelper::hide(
        small, ActionHelper::SHOW_RIGHT,
        [this, small, home] {
            SoundPlayer::getInstance()->playEffect(kFlyInSound);
            if (Node* portion = _studioLayer->getNodeByName("insmallBowl")) portion->setVisible(false);
            ActionHelper::showBezier(
                small, home, ActionHelper::SHOW_RIGHT,
                [this] {
                    if (Node* spoon = _studioLayer->getNodeByName("spoon")) {
                        spoon->setLocalZOrder(0);
                        spoon->removeComponent("TouchMoveComponent");
                    }
                    startScooping();
                },
                1.25f);
            small->setVisible(true);
        },
        false, 0.8f);
}

// ---- the ending ----------------------------------------------------------------------------------------

void ToastPourInBowl::finish() {
    if (Node* spoon = _studioLayer->getNodeByName("spoon"))
        ActionHelper::hide(spoon, ActionHelper::SHOW_RIGHT, nullptr, true, 0.8f);
    if (particleLayer* party = particleLayer::create()) addChild(party);
    ActionHelper::delayFunc(1.8f, this, [this] {
        if (Node* mixture = _studioLayer->findNode("inBigBowlParent")) mixture->setVisible(false);
        Navigation::go<ToastChooseFlavors>(SceneChange::pageTurn(1.8f).throughOverlay());
    });
}
