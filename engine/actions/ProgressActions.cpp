/*
 * Tweens a single channel, the percentage, reaching it through a run-time cast because
 * ProgressTarget is an interface separate from Node.
 */
#include "engine/actions/ProgressActions.h"

#include "engine/actions/ProgressTarget.h"
#include "engine/scene/Node.h"

namespace eng {

ProgressTo* ProgressTo::create(double duration, float percent) {
    return autoreleased(new ProgressTo(duration, percent));
}
ProgressFromTo* ProgressFromTo::create(double duration, float fromPercent, float toPercent) {
    return autoreleased(new ProgressFromTo(duration, fromPercent, toPercent));
}

TweenAction::Values ProgressTo::read(const Node& target) const {
    const auto* p = dynamic_cast<const ProgressTarget*>(&target);
    return {p ? p->getPercentage() : 0.0f};
}
void ProgressTo::write(Node& target, const Values& v) {
    if (auto* p = dynamic_cast<ProgressTarget*>(&target)) p->setPercentage(v[0]);
}

TweenAction::Values ProgressFromTo::goal(Values& from) const {
    // Replaces the percentage that read() found, so the tween begins at _start whatever the node
    // had.
    from[0] = _start;
    return {_percent};
}

} // namespace eng
