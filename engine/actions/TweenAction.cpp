/*
 * Captures start and goal once per run, then interpolates between them on each update.
 */
#include "engine/actions/TweenAction.h"

#include <cmath>

namespace eng {

void TweenAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = read(*target);
    _to = goal(_from);
}

void TweenAction::update(float t) {
    if (!_target) return;
    // Channels beyond _channels reach write() as 0.
    Values v{};
    for (std::size_t i = 0; i < _channels; ++i)
        v[i] = lerpExactEnds(_from[i], _to[i], t);
    write(*_target, v);
}

} // namespace eng
