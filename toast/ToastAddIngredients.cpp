// Timings: the bowl flies in at once; the cream cheese sets off 0.95 s after entry, the fluff at
// 1.3 s, each rocking in for 1 s. The dollop's pour lasts 0.9 s, the fluff's 3.4 s (its stream
// stops after 2.4 s); input comes back 0.6 s after each. Stirring takes 2.4 s per picture; 0.4 s
// after its end the bowl jumps, and 2.8 s later the next step follows.
#include "toast/ToastAddIngredients.h"

#include "common/frame/StepFlow.h"
#include "common/frame/particleLayer.h"
#include "common/motion/ActionHelper.h"
#include "common/motion/NodeHelper.h"

#include "engine/actions/Actions.h"
#include "engine/effects/GridNode.h"
#include "engine/effects/ParticleSystem.h"

DYN_IMPLEMENT_STEP(ToastAddIngredients)

using namespace eng;

// ---- set-up --------------------------------------------------------------------

bool ToastAddIngredients::init() {
    return BaseMakeLayer::init() && loadMakeStep(kFile, {"marshmallowfluffInbowl"}, kMixPicture);
}

// ---- pouring -------------------------------------------------------------------

void ToastAddIngredients::pourInto(DragFall* fall, Node* container, Node* inBowl) {
    if (container->getName() == "creamcheese")
        throwDollop(fall, container, inBowl, "creamcheeseInner");
    else
        pourFluff(fall, container, inBowl);
}

// The fluff flows out of its jar with its stream of particles, which stops when the fluff is in;
// the pour ends a second later.
void ToastAddIngredients::pourFluff(DragFall* fall, Node* jar, Node* inBowl) {
    _studioLayer->changeNode("marshmallowfluffInner", kFluffFallPicture);
    auto* stream = dynamic_cast<ParticleSystem*>(findInTree(jar, "particle"));
    RefPtr<Node> keepStream(stream);
    runOut(fall, jar, inBowl,
           {CallFunc::create([keepStream] {
                if (auto* particles = dynamic_cast<ParticleSystem*>(keepStream.get()))
                    particles->stopSystem();
            }),
            DelayTime::create(1)});
}

// ---- the end -------------------------------------------------------------------

void ToastAddIngredients::mixEnd(ZoComponent* component, OperateListner* listener) {
    BaseMakeLayer::mixEnd(component, listener);
    ActionHelper::delayFunc(0.4f, this, [this] { jumpAndMoveOn(); });
}

// The spread goes behind the rim for good and the rim into the bowl; the bowl grows and jumps to
// the middle, the celebration plays and the next step follows.
void ToastAddIngredients::jumpAndMoveOn() {
    Node* bowl = _studioLayer->getNodeByName("bowl");
    Node* rim = _studioLayer->getNodeByName("bowlUp");
    if (!bowl || !rim) return;
    if (Node* mixLayer = _studioLayer->getNodeByName("mixLayer")) {
        mixLayer->setLocalZOrder(-1);
        NodeHelper::reAddNode(mixLayer, rim);
    }
    if (_mixGrid) {
        _mixGrid->removeFromParent();
        _mixGrid = nullptr;
    }
    NodeHelper::reAddNode(rim, bowl);
    rim->stopAllActions();
    rim->setScale(1);
    Node* parent = bowl->getParent();
    const Vec2 centre = parent ? Vec2{parent->getContentSize().width / 2, parent->getContentSize().height / 2}
                               : bowl->getPosition();
    bowl->runAction(Spawn::create(
        Sequence::create({ScaleTo::create(1, 1.2f), CallFunc::create([this] {
                              if (particleLayer* celebration = particleLayer::create()) addChild(celebration);
                          }),
                          DelayTime::create(1.8), CallFunc::create([this] { StepFlow::goNext(*this); })}),
        JumpTo::create(1, centre, 200, 1)));
}
