/*
 * Loads the particle document and plays its sound, failing the set-up when no document layer is
 * returned.
 */
#include "common/frame/particleLayer.h"

particleLayer* particleLayer::create() {
    return dynFinishCreate(new (std::nothrow) particleLayer());
}

bool particleLayer::init() {
    if (!BaseStepLayer::init()) return false;
    StudioLayer* studio = loadStudio(kFile);
    if (!studio) return false;
    studio->playNodeSound("particle");
    return true;
}
