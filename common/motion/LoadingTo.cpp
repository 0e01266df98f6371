/*
 * Tweens a single value, the bar's percent; both read and write check the node's type, so another
 * node yields 0 and is left unchanged.
 */
#include "common/motion/LoadingTo.h"

#include "engine/ui/LoadingBar.h"

LoadingTo* LoadingTo::create(double duration, float percent) {
    return eng::autoreleased(new LoadingTo(duration, percent));
}

eng::TweenAction::Values LoadingTo::read(const eng::Node& target) const {
    const auto* bar = dynamic_cast<const eng::ui::LoadingBar*>(&target);
    return {bar ? bar->getPercent() : 0.0f};
}

void LoadingTo::write(eng::Node& target, const Values& v) {
    if (auto* bar = dynamic_cast<eng::ui::LoadingBar*>(&target)) bar->setPercent(v[0]);
}
