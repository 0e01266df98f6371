// Fills a loading-bar widget from the percent it shows when the action starts to a target
// percent, evenly over the duration (a progress bar that runs while something cooks). On a
// node that is no loading bar it only takes its time. It has no reverse.
#pragma once

#include "engine/actions/TweenAction.h"

class LoadingTo : public eng::TweenAction {
public:
    static LoadingTo* create(double duration, float percent);
    LoadingTo* clone() const override { return create(_duration, _percent); }

    float getTargetPercent() const { return _percent; }

protected:
    LoadingTo(double duration, float percent) : TweenAction(duration, 1), _percent(percent) {}
    Values read(const eng::Node& target) const override;
    Values goal(Values&) const override { return {_percent}; }
    void write(eng::Node& target, const Values& v) override;

    float _percent;
};
