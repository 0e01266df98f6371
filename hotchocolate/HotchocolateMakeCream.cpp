/*
 * Adds to the shared make layer what is particular to the cream: the cheese is thrown as a dollop
 * while any other container pours as sugar, and the end of stirring swaps the stirred contents for
 * a finished picture before the flow moves on.
 */
#include "hotchocolate/HotchocolateMakeCream.h"

#include "common/frame/StepFlow.h"
#include "common/frame/particleLayer.h"
#include "common/motion/ActionHelper.h"

#include "engine/actions/Actions.h"
#include "engine/effects/GridNode.h"
#include "engine/render/Sprite.h"

DYN_IMPLEMENT_STEP(HotchocolateMakeCream)

using namespace eng;

// ---- set-up --------------------------------------------------------------------

bool HotchocolateMakeCream::init() {
    return BaseMakeLayer::init() && loadMakeStep(kFile, {"sugarInbowl"}, kMixPicture);
}

// ---- pouring -------------------------------------------------------------------

void HotchocolateMakeCream::pourInto(DragFall* fall, Node* container, Node* inBowl) {
    if (container->getName() == "creamcheese")
        throwDollop(fall, container, inBowl, "creamcheeseInner");
    else
        pourSugar(fall, container, inBowl);
}

// The sugar slides out of its bag, clipped by the bag's outline, while it heaps up in the bowl.
void HotchocolateMakeCream::pourSugar(DragFall* fall, Node* bag, Node* inBowl) {
    // The falling picture and its clipping are in place before runOut starts the pour.
    _studioLayer->changeNode("sugarInner", kSugarFallPicture);
    changeNodeToClipping({"sugarInner"});
    runOut(fall, bag, inBowl);
}

// ---- the end -------------------------------------------------------------------

void HotchocolateMakeCream::mixEnd(ZoComponent* component, OperateListner* listener) {
    BaseMakeLayer::mixEnd(component, listener);
    // The pointer is cleared along with the removal, so that nothing later reaches a grid that has
    // left the tree.
    if (_mixGrid) {
        _mixGrid->removeFromParent(); // the stirred contents with it
        _mixGrid = nullptr;
    }
    if (Node* bowl = _studioLayer->getNodeByName("bowl")) {
        // The last mix picture is the finished cream, so the list must not be empty here. It is
        // centred as the bowl's child and moves with it.
        if (Sprite* cream = Sprite::create(_mixPictures.back())) {
            const Size size = bowl->getContentSize();
            cream->setPosition({size.width / 2, size.height / 2});
            bowl->addChild(cream);
        }
    }
    if (particleLayer* celebration = particleLayer::create()) addChild(celebration);
    // Leaves 0.8 seconds to see the cream and the celebration.
    ActionHelper::delayFunc(0.8f, this, [this] { StepFlow::goNext(*this); });
}
