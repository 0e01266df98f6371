/*
 * Lets the player spoon the big bowl's mixture into three small bowls. The bowls enter one after
 * another, the last brings the spoon, and the spoon's arrival starts the scooping. For each
 * portion the mixture sinks, the spoon moves over a bowl and the portion lands; bowlFilled then
 * either sends the spoon back for more or, at the last bowl, starts the finale. The index of a
 * small bowl is shared by _places, _filled, the node names and the spoon's poses, so these must
 * stay in step.
 */
#include "hotchocolate/HotchocolatePourInBowl.h"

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
#include "engine/render/SpriteFrame.h"

#include <string>

using namespace eng;

DYN_IMPLEMENT_STEP(HotchocolatePourInBowl)

namespace {
constexpr const char* kGetPose = "getPos";

std::string putPose(int k) {
    return "putPos" + std::to_string(k);
}
} // namespace

// ---- set-up -----------------------------------------------------------------

bool HotchocolatePourInBowl::init() {
    if (!BaseStepLayer::init()) return false;
    _btnNames.clear();
    if (!loadStudio(kFile)) return false;
    for (const char* name : {"smallbowl0", "smallbowl1", "smallbowl2", "spoon", "spoonInner"})
        if (Node* n = sceneNode(name)) n->setVisible(false);
    _filledBowls = 0;
    // The spoonful starts both transparent and shrunk to nothing, as the spoon arrives empty.
    if (Node* inner = sceneNode("spoonInner")) {
        inner->setOpacity(0);
        inner->setScale(0);
    }
    clipBigBowlMixture();
    // Each index gets a rectangle, an empty one if its bowl is missing, so that _places[k] keeps
    // belonging to bowl k. The rectangles are measured now, while the bowls stand at their layout
    // places and before the fly-in moves them.
    for (int i = 0; i < kBowls; ++i) {
        Node* bowl = smallBowl(i);
        if (Node* portion = bowl ? bowl->getChildByName("insmallBowl") : nullptr) portion->setVisible(false);
        _places.emplace_back(ZoRect::create(bowl ? NodeHelper::getNodeRectInWorld(bowl) : Rect()));
    }
    _spoon = sceneNode("spoon");
    _spoonful = sceneNode("spoonInner");
    Node* bigBowl = sceneNode("bigbowl");
    // The node and its rectangle are added as a pair, so both lists have the same index for the
    // big bowl.
    _sourceNodes.emplace_back(bigBowl);
    _sources.emplace_back(ZoRect::create(bigBowl ? NodeHelper::getNodeRectInWorld(bigBowl) : Rect()));
    setCommonSizes({"btn_home", "btn_more", "btn_next", "btn_pre", "btn_camer", "eat_again", "title"});
    return true;
}

// The scene's sprite stays as an invisible frame holding a clipping node whose stencil is its own
// picture; a copy of the picture inside takes the name, so moving it down empties the bowl from
// the top while the mixture never leaves the bowl's outline.
void HotchocolatePourInBowl::clipBigBowlMixture() {
    auto* frame = dynamic_cast<Sprite*>(sceneNode("inBigBowl"));
    if (!frame) return;
    // The frame is made transparent below; with cascading left on, its opacity of 0 would also
    // hide the mixture inside it.
    frame->setCascadeOpacityEnabled(false);
    // The name has to be given up before the copy takes it, so that a later search for "inBigBowl"
    // finds the moving mixture and not this frame.
    frame->setName("inBigBowlParent");
    frame->setOpacity(0);
    const Size size = frame->getContentSize();
    const Vec2 centre{size.width / 2, size.height / 2};
    Sprite* stencil = Sprite::createWithSpriteFrame(frame->getSpriteFrame());
    Sprite* mixture = Sprite::createWithSpriteFrame(frame->getSpriteFrame());
    if (!stencil || !mixture) return;
    stencil->setPosition(centre);
    ClippingNode* clip = ClippingNode::create(stencil);
    // Only stencil pixels with more than half alpha let the mixture show, so the clip follows the
    // drawn shape and not the sprite's rectangle.
    clip->setAlphaThreshold(0.5f);
    frame->addChild(clip);
    mixture->setPosition(centre);
    mixture->setName("inBigBowl");
    clip->addChild(mixture);
}

eng::Node* HotchocolatePourInBowl::smallBowl(int i) const {
    return _studioLayer->getNodeByName("smallbowl" + std::to_string(i));
}

// ---- entry ------------------------------------------------------------------

void HotchocolatePourInBowl::onEnterTransitionDidFinish() {
    BaseStepLayer::onEnterTransitionDidFinish();
    // The bowls start at 0, 0.4 and 0.8 seconds.
    for (int i = 0; i < kBowls; ++i)
        ActionHelper::delayFunc(i * 0.4f, this, [this, i] { bringInBowl(i); });
}

void HotchocolatePourInBowl::bringInBowl(int i) {
    if (Node* bowl = smallBowl(i)) {
        ActionHelper::showBezier(bowl, bowl->getPosition(), ActionHelper::SHOW_RIGHT, nullptr, 1.25f);
        bowl->setVisible(true);
    }
    SoundPlayer::getInstance()->playEffect(kFlyInSound);
    // Tested outside the check for the bowl, so the spoon comes even if the last bowl is not in
    // the layout.
    if (i == kBowls - 1) bringInSpoon();
}

void HotchocolatePourInBowl::bringInSpoon() {
    if (!_spoon || !sceneNode("bigbowl")) return;
    // Scooping begins only in the callback, once the spoon has reached its place.
    ActionHelper::showBezier(
        _spoon, _spoon->getPosition(), ActionHelper::SHOW_RIGHT, [this] { startScooping(true); }, 1.25f);
    _spoon->setVisible(true);
}

// ---- scooping, carrying and pouring -----------------------------------------

void HotchocolatePourInBowl::scooping(int) {
    // The wait of 0.6 seconds lets the spoon dip before the level drops. The move is relative, so
    // the scoops add up: after two of them the mixture lies 2 * kSinkPerScoop lower.
    if (Node* mixture = sceneNode("inBigBowl"))
        mixture->runAction(
            Sequence::create(DelayTime::create(0.6), MoveBy::create(0.4, {0, -kSinkPerScoop})));
}

// Gives a target for the first portion only; once a bowl has been filled, null means no prompt.
eng::Node* HotchocolatePourInBowl::carryPromptTarget() const {
    return _filledBowls == 0 ? smallBowl(0) : nullptr;
}

// A player who waits is shown the first small bowl that still takes a portion.
eng::Node* HotchocolatePourInBowl::carryHintTarget() const {
    // With bowls 0 and 2 filled this returns bowl 1, whatever the order in which they were filled.
    for (int k = 0; k < kBowls; ++k)
        if (!_filled[k]) return smallBowl(k);
    return nullptr;
}

void HotchocolatePourInBowl::moveToDrop(int k) {
    // Raises the spoon among its siblings while it is over the bowls; bowlFilled sets the order
    // back to 0 after the return.
    if (_spoon->getParent()) _spoon->getParent()->reorderChild(_spoon, 2);
    RefPtr<FrameStatus> pose = FrameStatus::create("spoon");
    pose->setSearchAction(_studioLayer->getAction());
    if (FiniteTimeAction* toBowl = pose->createAction(0.5f, putPose(k))) _spoon->runAction(toBowl);
}

void HotchocolatePourInBowl::dropped(int k) {
    Node* bowl = smallBowl(k);
    Node* portion = bowl ? bowl->getChildByName("insmallBowl") : nullptr;
    // Without a portion to animate, the bowl is counted at once, since no landing would ever
    // report it and the step would stall.
    if (!portion) {
        bowlFilled(k);
        return;
    }
    const Size size = bowl->getContentSize();
    // In a bowl 200 high the portion starts at y 70 and is given the middle, y 100, as its landing
    // point.
    portion->setPositionY(0.35f * size.height);
    SpoonScoop::land(portion, {size.width / 2, size.height / 2}, [this, k] { bowlFilled(k); });
}

// Called once per portion, after it has landed. The count goes up first, so the third bowl leads
// straight to the finale and skips the pulse, the sparkle and the spoon's return.
void HotchocolatePourInBowl::bowlFilled(int k) {
    ++_filledBowls;
    if (k >= 0 && k < kBowls) _filled[k] = true;
    if (_filledBowls >= kBowls) {
        finale();
        return;
    }
    _places[k] = ZoRect::create(Rect()); // filled: no longer a place to pour
    if (Node* bowl = smallBowl(k)) {
        // The pulse ends on the scale read here, so a bowl laid out at another scale than 1 keeps
        // its size.
        const float s = bowl->getScale();
        bowl->runAction(Sequence::create(ScaleTo::create(0.5, s * 1.07f), ScaleTo::create(0.5, s)));
        const Size size = bowl->getContentSize();
        addParticleAt(kSparkle, bowl->convertToWorldSpace({size.width / 2, size.height / 2}));
    }
    SoundPlayer::getInstance()->playEffect(kSuccessSound);
    RefPtr<FrameStatus> pose = FrameStatus::create("spoon");
    pose->setSearchAction(_studioLayer->getAction());
    FiniteTimeAction* back = pose->createAction(0.5f, kGetPose);
    CallFunc* again = CallFunc::create([this] {
        if (_spoon->getParent()) _spoon->getParent()->reorderChild(_spoon, 0);
        scoopAgain(true);
    });
    // If the layout has no return pose, the callback runs alone, so the next scoop starts either
    // way.
    _spoon->runAction(back ? static_cast<Action*>(Sequence::create(back, again)) : again);
}

// ---- the ending -------------------------------------------------------------

void HotchocolatePourInBowl::finale() {
    ActionHelper::hide(_spoon, ActionHelper::SHOW_RIGHT, nullptr, true, 0.8f);
    if (Node* bigBowl = sceneNode("bigbowl"))
        ActionHelper::hide(bigBowl, ActionHelper::SHOW_LEFT, nullptr, true, 0.8f);
    const Size size = getContentSize();
    // Two bowls below and one above, as fractions of the layer: at 1000 by 800 these are (250,
    // 280), (750, 280) and (500, 520).
    const Vec2 landing[kBowls] = {
        {0.25f * size.width, 0.35f * size.height},
        {0.75f * size.width, 0.35f * size.height},
        {0.5f * size.width, 0.65f * size.height},
    };
    // Counting down makes bowl 0 the last to leave: bowl 2 starts at 0, bowl 1 at 0.35 and bowl 0
    // at 0.7 seconds. Its landing at about 1.4 seconds ends the whole arrangement, which is why
    // only its jump carries the celebration.
    for (int i = kBowls - 1; i >= 0; --i) {
        Node* bowl = smallBowl(i);
        if (!bowl) continue;
        // A position is relative to the parent, so the landing point is converted for each bowl.
        const Vec2 to = bowl->getParent() ? bowl->getParent()->convertToNodeSpace(landing[i]) : landing[i];
        ActionHelper::delayFunc((kBowls - 1 - i) * 0.35f, bowl, [this, bowl, to, i] {
            SoundPlayer::getInstance()->playEffect(kFlyInSound);
            bowl->runAction(ScaleTo::create(0.7, 1));
            FiniteTimeAction* jump = JumpTo::create(0.7, to, 250, 1);
            bowl->runAction(
                i == 0 ? Sequence::create(jump, CallFunc::create([this] { celebrateAndMoveOn(); })) : jump);
        });
    }
}

void HotchocolatePourInBowl::celebrateAndMoveOn() {
    if (particleLayer* party = particleLayer::create()) addChild(party);
    // The party gets 1.8 seconds on screen before the next step replaces the scene.
    ActionHelper::delayFunc(1.8f, this, [this] { StepFlow::goNext(*this); });
}
