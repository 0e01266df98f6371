// The hint of the stage a step is at, shown again to a player who does not get on: one clock for
// every step. A step says what its hand shows at each stage (showHint, keepHint) and that the
// player got on (stopPrompt, which every step calls when the player does what the hint shows);
// the clock counts only while the step waits for the player.
#include "common/frame/BaseStepLayer.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"

using namespace eng;

namespace {
const std::string kHintClock = "BaseStepLayer::hintClock";
// Heard before every other listener and never swallowed: which fingers are down.
constexpr int kFingerWatchPriority = -100000;
} // namespace

void BaseStepLayer::showHint(Hint hint) {
    keepHint(std::move(hint));
    if (!_hint) return;
    _hint();
    _hintShows = true;
    _hintAgainLeft = 0;
}

void BaseStepLayer::keepHint(Hint hint) {
    _hint = std::move(hint);
    _hintIdle = 0;
}

void BaseStepLayer::forgetHint() {
    _hint = nullptr;
    _hintIdle = 0;
    _hintAgainLeft = 0;
}

bool BaseStepLayer::isWaitingForPlayer() const {
    Director* director = Director::getInstance();
    if (!director->getEventDispatcher()->isEnabled() || _fingersDown > 0) return false;
    Scene* scene = getScene();
    if (!scene || scene != director->getRunningScene() || dynamic_cast<TransitionScene*>(scene)) return false;
    // Nothing over it: no pop-up of its own, and no layer after it in its scene (a dialog, the
    // advertisement overlay).
    for (Node* child : getChildren())
        if (auto* layer = dynamic_cast<BaseStepLayer*>(child); layer && layer->coversTheStep()) return false;
    const Node* top = this;
    while (top->getParent() && top->getParent() != scene)
        top = top->getParent();
    bool after = false;
    for (Node* sibling : scene->getChildren()) {
        if (after && sibling->isVisible() && dynamic_cast<Layer*>(sibling)) return false;
        after = after || sibling == top;
    }
    return true;
}

void BaseStepLayer::startHintClock() {
    if (!_fingerWatch) {
        _fingerWatch = EventListenerTouchOneByOne::create();
        _fingerWatch->setSwallowTouches(false);
        _fingerWatch->onTouchBegan = [this](Touch*, Event*) {
            ++_fingersDown;
            return true; // to hear where it ends
        };
        _fingerWatch->onTouchEnded = [this](Touch*, Event*) { _fingersDown = std::max(0, _fingersDown - 1); };
        _fingerWatch->onTouchCancelled = _fingerWatch->onTouchEnded;
    }
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    dispatcher->removeEventListener(_fingerWatch.get());
    dispatcher->addEventListenerWithFixedPriority(_fingerWatch.get(), kFingerWatchPriority);
    _fingersDown = 0;
    schedule([this](float dt) { tickHint(dt); }, 0, kHintClock);
}

void BaseStepLayer::stopHintClock() {
    unschedule(kHintClock);
    if (_fingerWatch && Director::hasInstance())
        Director::getInstance()->getEventDispatcher()->removeEventListener(_fingerWatch.get());
    _fingersDown = 0;
}

void BaseStepLayer::tickHint(float dt) {
    // A finger lifted while the input was off is never heard of: none counts as down then.
    if (!Director::getInstance()->getEventDispatcher()->isEnabled()) _fingersDown = 0;
    if (!_hint) return;
    if (_hintAgainLeft > 0) {
        _hintAgainLeft -= dt;
        if (_hintAgainLeft <= 0) stopPrompt(); // shown a few passes: it rests again
        return;
    }
    if (_hintShows || !isWaitingForPlayer()) return;
    _hintIdle += dt;
    if (_hintIdle < kHintAgainSeconds) return;
    _hint();
    _hintShows = true;
    _hintAgainLeft = kHintAgainShowsFor;
}
