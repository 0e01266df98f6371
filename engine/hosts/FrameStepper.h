// Turns real time into whole fixed game steps for a host's loop. Time left
// over carries to the next frame; after a stall (a dragged window, a debugger)
// at most a few steps run and the rest is dropped, so the game slows down
// instead of racing to catch up.
#pragma once

#include <algorithm>

namespace eng {

class FrameStepper {
public:
    FrameStepper(double step, int maxStepsPerFrame)
        : _step(step), _maxSteps(maxStepsPerFrame), _pending(step) {}

    // Adds real seconds and returns how many steps to run now (the first call runs one at once).
    int advance(double realSeconds) {
        _pending = std::min(_pending + std::max(0.0, realSeconds), _maxSteps * _step);
        const int steps = static_cast<int>(_pending / _step);
        _pending -= steps * _step;
        return steps;
    }
    // Real seconds until the next step is due.
    double untilNextStep() const { return _step - _pending; }

private:
    double _step;
    int _maxSteps;
    double _pending;
};

} // namespace eng
