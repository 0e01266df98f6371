// The one source of time. Game time advances only when the director ticks;
// "wall-clock" readings are an epoch plus game time, so a test that fixes the
// epoch sees the same seconds, milliseconds and random seeds every run.
#pragma once

#include <cstdint>

namespace eng {

class Clock {
public:
    // Seconds of game time since the clock was made.
    double now() const { return _gameTime; }
    void advance(double seconds) { _gameTime += seconds; }

    // Wall-clock readings: the epoch (real time at start-up unless fixed) plus game time.
    std::int64_t wallSeconds() const { return static_cast<std::int64_t>(_epochMs / 1000 + _gameTime); }
    std::int64_t wallMilliseconds() const {
        return _epochMs + static_cast<std::int64_t>(_gameTime * 1000.0 + 0.5);
    }
    void setEpochMilliseconds(std::int64_t ms) { _epochMs = ms; }
    // Sets the epoch to the real time of the system.
    void setEpochFromSystem();

private:
    double _gameTime = 0;
    std::int64_t _epochMs = 0;
};

} // namespace eng
