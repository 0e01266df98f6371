#include "common/frame/particleLayer.h"

particleLayer* particleLayer::create() {
    return dynFinishCreate(new (std::nothrow) particleLayer());
}

bool particleLayer::init() {
    if (!BaseStepLayer::init()) return false;
    _studioLayer = StudioLayer::create(kFile);
    if (!_studioLayer) return false;
    addChild(_studioLayer.get());
    _studioLayer->playNodeSound("particle");
    return true;
}
