#include "toast/ToastPourInBowl.h"

#include "common/frame/StepFlow.h"
#include "common/frame/particleLayer.h"
#include "common/motion/ActionHelper.h"
#include "common/motion/FrameStatus.h"
#include "common/motion/NodeHelper.h"
#include "common/motion/SoundPlayer.h"
#include "common/spoon/SpoonScoop.h"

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
    _spoon = _studioLayer->getNodeByName("spoon");
    _spoonful = _studioLayer->getNodeByName("spoonInner");
    Node* bigBowl = _studioLayer->getNodeByName("bigbowl");
    _sourceNodes.emplace_back(bigBowl);
    _sources.emplace_back(ZoRect::create(bigBowl ? NodeHelper::getNodeRectInWorld(bigBowl) : Rect()));
    if (Node* small = _studioLayer->getNodeByName("smallbowl"))
        _places.emplace_back(ZoRect::create(NodeHelper::getNodeRectInWorld(small)));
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
    if (_spoon) {
        ActionHelper::showBezier(
            _spoon, _spoon->getPosition(), ActionHelper::SHOW_RIGHT, [this] { startScooping(true); }, 1.25f);
        _spoon->setVisible(true);
    }
}

// ---- scooping, carrying and emptying ----------------------------------------------------------------

void ToastPourInBowl::scooping(int) {
    if (Node* mixture = _studioLayer->getNodeByName("inBigBowl"))
        mixture->runAction(Sequence::create(DelayTime::create(0.6), MoveBy::create(0.4, {0, -kSink})));
}

void ToastPourInBowl::moveToDrop(int) {
    _spoon->setLocalZOrder(2);
    RefPtr<FrameStatus> pose(FrameStatus::create("spoon"));
    pose->setSearchAction(_studioLayer->getAction());
    if (FiniteTimeAction* toBowl = pose->createAction(0.5f, "putPos")) _spoon->runAction(toBowl);
}

void ToastPourInBowl::dropped(int) {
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
    RefPtr<FrameStatus> pose(FrameStatus::create("spoon"));
    pose->setSearchAction(_studioLayer->getAction());
    if (FiniteTimeAction* back = pose->createAction(0.5f, "getPos")) _spoon->runAction(back);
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
                    _spoon->setLocalZOrder(0);
                    scoopAgain(true);
                },
                1.25f);
            small->setVisible(true);
        },
        false, 0.8f);
}

// ---- the ending ----------------------------------------------------------------------------------------

void ToastPourInBowl::finish() {
    if (_spoon) ActionHelper::hide(_spoon, ActionHelper::SHOW_RIGHT, nullptr, true, 0.8f);
    if (particleLayer* party = particleLayer::create()) addChild(party);
    ActionHelper::delayFunc(1.8f, this, [this] {
        if (Node* mixture = _studioLayer->findNode("inBigBowlParent")) mixture->setVisible(false);
        StepFlow::goNext(*this);
    });
}
