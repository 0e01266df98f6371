/*
 * Passes the switch straight to the director's view and keeps no copy, so all callers share one
 * setting.
 */
#include "common/systemfunction/EventMotionCotrol.h"

#include "engine/scene/Director.h"

void EventMotionCotrol::setMultTouch(bool enabled) {
    eng::Director::getInstance()->getOpenGLView().setMultipleTouchEnabled(enabled);
}

bool EventMotionCotrol::isMultTouch() {
    return eng::Director::getInstance()->getOpenGLView().isMultipleTouchEnabled();
}
