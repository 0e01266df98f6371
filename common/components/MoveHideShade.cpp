#include "common/components/MoveHideShade.h"

#include "engine/actions/Actions.h"

DYN_IMPLEMENT_CLASS(MoveHideShade)

namespace {
constexpr float kShowShadeTime = 0.15f;
}

MoveHideShade* MoveHideShade::create() {
    return dynCreateWithInit<MoveHideShade>();
}

bool MoveHideShade::init() {
    if (!TouchMoveComponent::init()) return false;
    // Registered first, so they run before any listener a step adds later.
    addListners(ComponentTouchMove, [this](ZoComponent*, OperateListner*) { hideShade(); });
    addListners(ComponentTouchCancle, [this](ZoComponent*, OperateListner*) { showShade(); });
    return true;
}

void MoveHideShade::hideShade() {
    eng::Node* owner = getOwner();
    if (!owner) return;
    eng::Node* moving = owner->getChildByName("moving");
    if (!owner->getChildByName("noshade") && !moving) return;
    owner->setCascadeOpacityEnabled(false);
    owner->setOpacity(0);
    if (moving) moving->setOpacity(255);
}

void MoveHideShade::showShade() {
    eng::Node* owner = getOwner();
    if (!owner) return;
    if (owner->getChildByName("noshade")) {
        owner->setCascadeOpacityEnabled(false);
        owner->runAction(eng::FadeTo::create(kShowShadeTime, 255));
    }
    if (eng::Node* moving = owner->getChildByName("moving")) {
        moving->setOpacity(0);
        owner->setOpacity(255);
    }
}
