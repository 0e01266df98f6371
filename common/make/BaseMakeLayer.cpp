// The make-step base: entry, pourers and pours. The spoon and the stirring are in
// BaseMakeStirring.cpp.
#include "common/make/BaseMakeLayer.h"

#include "common/components/TouchAccleRoteComponent.h"
#include "common/motion/ActionHelper.h"
#include "common/motion/FrameStatus.h"
#include "common/motion/NodeHelper.h"

#include "engine/actions/Actions.h"
#include "engine/effects/GridNode.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"

using namespace eng;

BaseMakeLayer::BaseMakeLayer() {
    _hintNames = {"gravityPrompt", "mixPrompt", "down"};
}
BaseMakeLayer::~BaseMakeLayer() = default;

void BaseMakeLayer::setMixAction(ActionInterval* action) {
    _mixAction = action;
}

Node* BaseMakeLayer::findInTree(Node* node, const std::string& name) {
    if (!node) return nullptr;
    // The node itself is tested before its descendants.
    if (node->getName() == name) return node;
    return node->findChildByNameRecursive(name);
}

bool BaseMakeLayer::runPose(const std::string& name, const std::string& animation, float duration,
                            std::function<void()> then) {
    // The pose is read from the document's timeline under the node's name and reached over
    // `duration` seconds. On false nothing has started and `then` will not be called, so a caller
    // waiting for it must check the result.
    Node* node = _studioLayer ? _studioLayer->findNode(name) : nullptr;
    if (!node) return false;
    FrameStatus* status = FrameStatus::create(name);
    status->setSearchAction(_studioLayer->getAction());
    FiniteTimeAction* pose = status->createAction(duration, animation);
    if (!pose) return false;
    if (then)
        node->runAction(Sequence::create({pose, CallFunc::create(std::move(then))}));
    else
        node->runAction(pose);
    return true;
}

// ---- entry -------------------------------------------------------------------

void BaseMakeLayer::onEnter() {
    BaseStepLayer::onEnter();
    if (!_studioLayer) return;
    // Kept for the tilt hint; a step without this node goes without the hint.
    _gravityPrompt = _studioLayer->findNode("gravityPrompt");
    // Particles wait for their moment, and stay where they were emitted.
    NodeHelper::visitAllNode(_studioLayer, [](Node* node) {
        if (auto* particles = dynamic_cast<ParticleSystem*>(node)) {
            particles->setPositionType(ParticleSystem::PositionType::FREE);
            particles->stopSystem();
        }
    });
}

void BaseMakeLayer::onEnterTransitionDidFinish() {
    BaseStepLayer::onEnterTransitionDidFinish();
}

void BaseMakeLayer::showBowl() {
    Node* bowl = _studioLayer ? _studioLayer->findNode("bowl") : nullptr;
    if (!bowl) return;
    // A bowl with a "noshade" child flies as that child: the bowl's own picture is made
    // transparent, and cascading is off so that the child is not faded with it. Landing brings the
    // bowl's picture back.
    const bool noshade = bowl->getChildByName("noshade") != nullptr;
    if (noshade) {
        // Its shadow stays off while it flies.
        bowl->setCascadeOpacityEnabled(false);
        bowl->setOpacity(0);
    }
    auto landed = [bowl, noshade] {
        if (noshade) bowl->setOpacity(255);
    };
    if (Node* rim = _studioLayer->findNode("bowlUp")) {
        // Order 3 puts the rim in front; a container starting to pour later goes one below it, to
        // 2.
        if (rim->getParent()) rim->getParent()->reorderChild(rim, 3);
        // Bowl and rim are separate nodes, so both get the same side and the same 1.25, or they
        // would come apart on the way.
        ActionHelper::showBezier(bowl, bowl->getPosition(), ActionHelper::SHOW_LEFT, landed, 1.25f);
        ActionHelper::showBezier(rim, rim->getPosition(), ActionHelper::SHOW_LEFT, nullptr, 1.25f);
        rim->setVisible(true);
    } else {
        ActionHelper::showBackInOut(bowl, bowl->getPosition(), ActionHelper::SHOW_LEFT, landed, 1.1f);
        // Turns the remaining 160 degrees, from 200 to 360, and so ends upright.
        bowl->setRotation(200);
        bowl->runAction(EaseBackInOut::create(RotateTo::create(1.1, 360)));
    }
    bowl->setVisible(true);
}

// ---- hand prompts --------------------------------------------------------------

void BaseMakeLayer::showAddPrompt() {
    Node* bowl = _studioLayer ? _studioLayer->findNode("bowl") : nullptr;
    if (!_prompt || !bowl) return;
    const Vec2 p0 = _prompt->getPosition();
    const Vec2 p3 = bowl->getPosition();
    // The two middle points are offsets from the hand: from (600, 200) they are (460, 330) and
    // (270, 290). The positions are those of this moment, not of the moment the hint runs.
    showHint([this, p0, p3] { runAddPrompt(p0, p0 + Vec2{-140, 130}, p0 + Vec2{-330, 90}, p3); });
}

void BaseMakeLayer::pourHint(Node* container) {
    // The pouring area is the better goal; the bowl serves where a step has no "limit".
    Node* to = _studioLayer->findNode("limit");
    if (!to) to = _studioLayer->findNode("bowl");
    if (!_prompt || !container || !to) return;
    // Ends a repeating hint first, since two moves at once would both set the hand's position.
    _prompt->stopAllActions();
    // World positions, because the container and the goal may have different parents.
    carryHint(container->convertToWorldSpaceAR({0, 0}), to->convertToWorldSpaceAR({0, 0}));
}

Node* BaseMakeLayer::nextToPour() const {
    // Goes in the order the pourers were created. The list keeps its nodes alive, so one that has
    // been taken off the scene must be passed over here by its missing parent.
    for (const RefPtr<Node>& container : _toPour)
        if (container->isVisible() && container->getParent()) return container.get();
    return nullptr;
}

void BaseMakeLayer::runAddPrompt(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3) {
    if (!_prompt) return;
    // The curve keeps to the area its points span: each moved in so that the hand shows whole
    // there keeps the whole hand on the screen all along (wherever the container was left).
    Node* parent = _prompt->getParent();
    for (Vec2* p : {&p0, &p1, &p2, &p3})
        *p = promptPlace(parent ? parent->convertToWorldSpace(*p) : *p);
    Node* down = _studioLayer ? _studioLayer->findNode("down") : nullptr;
    auto showDown = [down](bool visible) {
        return CallFunc::create([down, visible] {
            if (down) down->setVisible(visible);
        });
    };
    Node* prompt = _prompt;
    _prompt->setPosition(p0); // from the tick it shows, not only once its way has begun
    _prompt->setVisible(true);
    // One round takes 3.7 s: 1 s along the curve with "down" showing, then 2.7 s with the hand
    // transparent.
    _prompt->runAction(RepeatForever::create(
        Sequence::create({showDown(true), CallFunc::create([prompt] { prompt->setOpacity(255); }),
                          Place::create(p0), BezierTo::create(1, BezierConfig{p1, p2, p3}), showDown(false),
                          CallFunc::create([prompt] { prompt->setOpacity(0); }), DelayTime::create(2.7)})));
    // Shown at once, since the action's first step waits for the next tick.
    if (down) down->setVisible(true);
}

void BaseMakeLayer::stopPrompt() {
    BaseStepLayer::stopPrompt();
    if (!_studioLayer) return;
    // A round cut short never reaches its own step that hides "down", so it is hidden here.
    if (Node* down = _studioLayer->findNode("down")) down->setVisible(false);
    if (Node* hint = _studioLayer->findNode("mixPrompt")) {
        hint->stopAllActions();
        hint->setVisible(false);
    }
}

// ---- pourers -------------------------------------------------------------------

DragFall* BaseMakeLayer::createDraOperate(Node* node) {
    // Makes one container pourable. Its drop in the target raises the bowl and shows the tilt
    // hint, the start of the fall ends that hint, and the end of the fall counts the pour.
    DragFall* fall = DragFall::create();
    if (Node* rim = _studioLayer->findNode("bowlUp")) {
        // It pours behind the bowl's front rim.
        fall->addListners(FallThingstartFall, [node, rim](ZoComponent*, OperateListner* l) {
            // Once is enough: the container keeps its place behind the rim, so the listener turns
            // itself off.
            l->setEnable(false);
            if (node->getParent()) node->getParent()->reorderChild(node, rim->getLocalZOrder() - 1);
        });
    }
    fall->addListners(FallThingfallEnd, [this](ZoComponent* c, OperateListner* l) { fallEnd(c, l); });
    fall->addListners(FallThingstartFall, [this](ZoComponent* c, OperateListner* l) { startFall(c, l); });
    // Measured once, in world coordinates, so "limit" must already be in its final place when the
    // pourer is made.
    fall->setTargetRect(NodeHelper::getNodeRectInWorld(_studioLayer->getNodeByName("limit")));
    // Registered after the pourer's own drop handler, so it runs after it.
    fall->getMoveComponent()->addListners(ComponentTouchMove, [this, fall](ZoComponent*, OperateListner* l) {
        // Outside the target the hints stay as they are.
        if (!fall->getMoveComponent()->checkInlimit()) return;
        stopPrompt();
        forgetHint(); // the tilt hint shows what to do now
        showGravityHint(fall);
        moveToTarget(fall, l);
    });
    // Create all of a step's containers before the first can finish pouring: fallEnd compares the
    // two counts, and with one made and one poured it would already bring the spoon.
    ++_containerCount;
    _toPour.emplace_back(node);
    node->addComponent(fall);
    fall->getFrameStatus()->setSearchAction(_studioLayer->getAction());
    return fall;
}

// The phone tips towards the side the container pours to, twice, then rests.
void BaseMakeLayer::showGravityHint(DragFall* fall) {
    // The tag check keeps a hint that is already running from being started again.
    if (!fall->getNeedGravity() || !_gravityPrompt || _gravityPrompt->getActionByTag(kGravityHintTag)) return;
    auto* tilt = dynamic_cast<TouchAccleRoteComponent*>(fall->getComponent("TouchAccleRoteComponent"));
    // Positive angles turn clockwise. A pourer without the tilt component gets the other
    // direction, -30 degrees.
    const bool clockwise = tilt && tilt->getEndRote() > 0;
    const float angle = clockwise ? 30.0f : -30.0f;
    _gravityPrompt->setScaleX(clockwise ? -1.0f : 1.0f);
    Action* hint = RepeatForever::create(Sequence::create(
        {Show::create(), RotateTo::create(0, 0), RotateTo::create(0.5, angle), DelayTime::create(0.2),
         RotateTo::create(0, 0), RotateTo::create(0.5, angle), Hide::create(), DelayTime::create(2.5)}));
    hint->setTag(kGravityHintTag);
    _gravityPrompt->runAction(hint);
}

void BaseMakeLayer::layerScale() {
    // Bowl and rim take the same pose in the same time to stay together.
    runPose("bowl", DragFall::fallingAnimation, 0.3f);
    runPose("bowlUp", DragFall::fallingAnimation, 0.3f);
}

void BaseMakeLayer::moveToTarget(ZoComponent*, OperateListner*) {
    // Raised once per pour; fallEnd clears the flag for the next container.
    if (_bowlRaised) return;
    _bowlRaised = true;
    layerScale();
}

void BaseMakeLayer::startFall(ZoComponent* component, OperateListner*) {
    // A container that has begun to pour must no longer be offered by nextToPour.
    std::erase_if(_toPour, [component](const RefPtr<Node>& n) { return n.get() == component->getOwner(); });
    auto* fall = dynamic_cast<DragFall*>(component);
    if (fall && fall->getNeedGravity() && _gravityPrompt) {
        // Stopping the actions also removes the tagged one, which lets showGravityHint start again
        // for the next container.
        _gravityPrompt->stopAllActions();
        _gravityPrompt->setVisible(false);
    }
}

void BaseMakeLayer::fallEnd(ZoComponent*, OperateListner*) {
    // Lets the next container raise the bowl again.
    _bowlRaised = false;
    stopPrompt();
    ++_pouredCount;
    Node* bowl = _studioLayer->findNode("bowl");
    if (bowl) _studioLayer->playNodeSound("bowl");
    for (Node* node : {bowl, _studioLayer->findNode("bowlUp")})
        if (node)
            node->runAction(Sequence::create(ScaleTo::create(0.17, 1.05f), ScaleTo::create(0.17, 1.0f)));
    // With three containers, the first two pours stop here and the third goes on to the mixing.
    if (_pouredCount != _containerCount) return;
    // The wait of 0.4 s outlasts the 0.34 s bounce above, so the "mixPos" pose does not start
    // while the bounce is still scaling.
    ActionHelper::delayFunc(0.4f, this, [this] {
        runPose("bowl", "mixPos", 0.8f);
        runPose("bowlUp", "mixPos", 0.8f);
        showSpoon();
    });
}

void BaseMakeLayer::hideThing(Node* node, float delay) {
    // Holds the container until the delayed work has run, even if it leaves the scene before.
    RefPtr<Node> keep(node);
    ActionHelper::delayFunc(delay, this, [this, keep] {
        // This switches event handling on for the whole game, not just for this layer.
        Director::getInstance()->getEventDispatcher()->setEnabled(true);
        // The next pour's hint, for a player who waits.
        if (nextToPour())
            keepHint([this] {
                // Asked again when the hint is due, as that container may have begun to pour in
                // the meantime.
                if (Node* next = nextToPour()) pourHint(next);
            });
        // The container leaves on the side of the bowl where it stands: at x 300 with the bowl at
        // 480 it goes left. Level with the bowl, or without one, it goes right.
        Node* bowl = _studioLayer->findNode("bowl");
        const bool left =
            bowl && keep->convertToWorldSpaceAR({0, 0}).x < bowl->convertToWorldSpaceAR({0, 0}).x;
        const int side = left ? ActionHelper::SHOW_LEFT : ActionHelper::SHOW_RIGHT;
        auto away = [side](Node* n) {
            n->runAction(RotateTo::create(0.6, 0));
            ActionHelper::hide(n, side, nullptr, true, 0.8f);
        };
        // A container named "milk" takes a node named "milkbowl" along, if there is one.
        Node* dish = _studioLayer->findNode(keep->getName() + "bowl");
        away(keep);
        if (dish) away(dish);
    });
}

void BaseMakeLayer::changeNodeToClipping(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        auto* picture = dynamic_cast<Sprite*>(_studioLayer->getNodeByName(name));
        // A missing node or one that is not a sprite is passed over, and the other names are still
        // handled.
        if (!picture || !picture->getTexture()) continue;
        // The picture becomes an invisible holder: without cascading, its opacity of 0 does not
        // reach the clipped copy added below.
        picture->setCascadeOpacityEnabled(false);
        // With its name gone, a later lookup no longer finds this holder.
        picture->setName("");
        picture->setOpacity(0);
        const Size size = picture->getContentSize();
        auto copy = [picture, size] {
            Sprite* s = Sprite::createWithSpriteFrame(picture->getSpriteFrame());
            // Children are placed from the lower left corner, so half the size centres the copy:
            // (100, 50) for a 200 by 100 picture.
            s->setPosition({size.width / 2, size.height / 2});
            return s;
        };
        ClippingNode* clip = ClippingNode::create(copy());
        // The stencil lets through what lies under its pixels with an alpha above 0.5, so "inner"
        // can move or change while the outline stays.
        clip->setAlphaThreshold(0.5f);
        Sprite* inner = copy();
        inner->setName("inner");
        clip->addChild(inner);
        picture->addChild(clip);
    }
}

// ---- buttons -------------------------------------------------------------------

void BaseMakeLayer::touchEnd(ui::Widget* widget) {
    // The name may hold "rote" at any place; widgets without it do nothing here.
    if (widget->getName().find("rote") == std::string::npos) return;
    widget->stopAllActions();
    // Back to upright first, so that quick taps do not add up to a lasting slant.
    widget->setRotation(0);
    widget->runAction(ActionHelper::createRoteAction(10, 0.22f));
}
