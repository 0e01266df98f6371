/*
 * Drives an inner interval action with bent progress. The wrapper keeps the clock, so the inner
 * action gets start, stop and update() but no step().
 */
#include "engine/actions/ActionEase.h"

namespace eng {

ActionEase::ActionEase(ActionInterval* inner, easing::Curve curve, float param)
    : _inner(inner), _curve(curve), _param(param) {
    _next = inner;
    // The duration is copied once; later changes to the inner one are not followed.
    initWithDuration(inner->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void ActionEase::stop() {
    _inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    _inner->update(easing::apply(_curve, t, _param));
}

} // namespace eng
