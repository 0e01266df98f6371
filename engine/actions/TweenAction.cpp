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
    Values v{};
    // std::lerp gives exactly `from` at 0 and exactly `to` at 1, and extrapolates for eased overshoot.
    for (std::size_t i = 0; i < _channels; ++i)
        v[i] = std::lerp(_from[i], _to[i], t);
    write(*_target, v);
}

} // namespace eng
