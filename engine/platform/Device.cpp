/*
 * Keeps the accelerometer switch and sample interval as process-wide values; the setters only
 * store them, and whoever delivers samples has to read them.
 */
#include "engine/platform/Device.h"

namespace eng {

namespace {
bool g_accelerometer = false;
float g_interval = 1.0f / 60.0f;
} // namespace

void Device::setAccelerometerEnabled(bool enabled) {
    g_accelerometer = enabled;
}
bool Device::isAccelerometerEnabled() {
    return g_accelerometer;
}
void Device::setAccelerometerInterval(float seconds) {
    g_interval = seconds;
}
float Device::getAccelerometerInterval() {
    return g_interval;
}

} // namespace eng
