#include "hotchocolate/HotchocolateMakeCream.h"

#include "common/frame/Navigation.h"
#include "common/frame/particleLayer.h"
#include "common/motion/ActionHelper.h"
#include "common/motion/SoundPlayer.h"

#include "engine/actions/Actions.h"
#include "engine/effects/GridNode.h"
#include "engine/platform/Device.h"
#include "engine/render/Sprite.h"

#include <cstdio>

DYN_IMPLEMENT_STEP(HotchocolateMakeCream)

using namespace eng;

namespace {
const char* const kMixPicture = "Hotchocolate/PNG/chocolate_2/bowl_mix%d.png";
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
    rockInPourer(name, delay, direction, [this, name] {
        if (name == _ingredients.back()) showAddPrompt();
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
        throwDollop(fall, container, inBowl, "creamcheeseInner");
    else
        pourSugar(fall, container, inBowl);
}

// The sugar slides out of its bag, clipped by the bag's outline, while it heaps up in the bowl.
void HotchocolateMakeCream::pourSugar(DragFall* fall, Node* bag, Node* inBowl) {
    _studioLayer->changeNode("sugarInner", kSugarFallPicture);
    changeNodeToClipping({"sugarInner"});
    runOut(fall, bag, inBowl);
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
