// The shared shape of the simple interval actions: up to four numbers read from
// the target at start, interpolated towards goals and written back each update.
// Subclasses say what the numbers are; the interpolation is exact at both ends.
#pragma once

#include "engine/actions/Action.h"

#include <array>

namespace eng {

class TweenAction : public ActionInterval {
public:
    using Values = std::array<float, 4>;

    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    TweenAction(double duration, std::size_t channels) : _channels(channels) { initWithDuration(duration); }
    // The values of the target now, and where they should end given those (goal may
    // replace `from` with an equivalent start, as a turn does modulo 360).
    virtual Values read(const Node& target) const = 0;
    virtual Values goal(Values& from) const = 0;
    virtual void write(Node& target, const Values& v) = 0;

    std::size_t _channels; // how many of the four values are used
    Values _from{}, _to{};
};

} // namespace eng
