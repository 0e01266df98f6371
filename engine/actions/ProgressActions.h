// Interval actions on the percentage of a ProgressTarget node. On a node that
// is not a ProgressTarget they do nothing and simply take their time.
#pragma once

#include "engine/actions/TweenAction.h"

namespace eng {

class ProgressTo : public TweenAction {
public:
    // From the percentage the target has to `percent`.
    static ProgressTo* create(double duration, float percent);
    ProgressTo* clone() const override { return create(_duration, _percent); }

protected:
    ProgressTo(double duration, float percent) : TweenAction(duration, 1), _percent(percent) {}
    Values read(const Node& target) const override;
    Values goal(Values&) const override { return {_percent}; }
    void write(Node& target, const Values& v) override;

    float _percent;
};

class ProgressFromTo : public ProgressTo {
public:
    static ProgressFromTo* create(double duration, float fromPercent, float toPercent);
    ProgressFromTo* clone() const override { return create(_duration, _start, _percent); }
    ProgressFromTo* reverse() const override { return create(_duration, _percent, _start); }

protected:
    ProgressFromTo(double duration, float from, float to) : ProgressTo(duration, to), _start(from) {}
    Values goal(Values& from) const override;

    float _start;
};

} // namespace eng
