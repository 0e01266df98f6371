/*
 * Puts the loading artwork on the base class's advertisement overlay and sets the limits of its
 * wait. A constant at namespace level registers the factory while the program's statics are set
 * up, so the code that opens the overlay need not name this class.
 */
#include "screens/Zo_adLoadingLayer.h"

#include "common/frame/BaseStepLayer.h"
#include "common/frame/KeyBackEvent.h"
#include "common/frame/StudioLayer.h"
#include "screens/LoadingAnimation.h"

namespace {
// The overlay every scene change of the game opens.
const bool registeredAsGameOverlay =
    AdLoadingLayerBase::setGameOverlay([]() -> AdLoadingLayerBase* { return Zo_adLoadingLayer::create(); });
} // namespace

Zo_adLoadingLayer* Zo_adLoadingLayer::create() {
    return dynFinishCreate(new (std::nothrow) Zo_adLoadingLayer());
}

bool Zo_adLoadingLayer::init() {
    if (!AdLoadingLayerBase::init()) return false;
    _fallbackAllowed = true;
    _maxTime = 3.0f;
    _minTime = 0.0f;
    _studioLayer = StudioLayer::create(LoadingAnimation::kFile);
    if (!_studioLayer) return false;
    _studioLayer->setOwner("Zo_adLoadingLayer");
    addChild(_studioLayer.get());
    BaseStepLayer::fitBackground(_studioLayer->getNodeByName("bg"));
    LoadingAnimation::start(this, _studioLayer.get());
    return true;
}

void Zo_adLoadingLayer::onEnterTransitionDidFinish() {
    AdLoadingLayerBase::onEnterTransitionDidFinish();
    // The handler does nothing but report the key as handled, so that going back does not disturb
    // the wait.
    KeyBackEvent::getInstance()->addBackEvent([] { return true; }, this);
}
