/*
 * Gives the action base classes their start, stop and step. Starting resets the clock or the done
 * flag, so an action can run again; an interval then applies progress on each step, while an
 * instant action executes once per start.
 */
#include "engine/actions/Action.h"

#include "engine/scene/Node.h"

#include <algorithm>

namespace eng {

void Action::startWithTarget(Node* target) {
    _target = target;
    _originalTarget = target;
}

void Action::stop() {
    // _originalTarget is left in place, so it can still be read after stopping.
    _target = nullptr;
}

bool ActionInterval::initWithDuration(double d) {
    _duration = std::max(0.0, d);
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _elapsed = 0;
    _firstTick = true;
}

bool ActionInterval::step(double dt) {
    update(advance(dt));
    return ActionInterval::isDone();
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _done = false;
}

bool ActionInstant::step(double) {
    if (!_done) {
        _done = true;
        execute();
    }
    return _done;
}

} // namespace eng
