/*
 * Reads the system clock once to set the epoch behind wall-clock readings.
 */
#include "engine/base/Clock.h"

#include <chrono>

namespace eng {

void Clock::setEpochFromSystem() {
    using namespace std::chrono;
    _epochMs = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

} // namespace eng
