#include "engine/actions/Action.h"

#include "engine/scene/Node.h"

#include <algorithm>

namespace eng {

void Action::startWithTarget(Node* target) {
    _target = target;
    _originalTarget = target;
}

void Action::stop() {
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

bool ActionInterval::isDone() const {
    return !_firstTick && _elapsed + kEpsilon >= _duration;
}

double ActionInterval::step(double dt) {
    if (_firstTick) {
        _firstTick = false;
        _elapsed = 0;
    }
    _elapsed += dt;
    double leftover = 0;
    if (_elapsed + kEpsilon >= _duration) {
        leftover = std::max(0.0, _elapsed - _duration);
        _elapsed = _duration;
    }
    const double t = _duration > 0 ? _elapsed / _duration : 1.0;
    update(static_cast<float>(std::clamp(t, 0.0, 1.0)));
    return leftover;
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _done = false;
}

double ActionInstant::step(double dt) {
    if (!_done) {
        _done = true;
        execute();
    }
    return dt;
}

} // namespace eng
