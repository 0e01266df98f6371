// The device's sensors as the game switches them: hosts deliver acceleration
// samples only while the accelerometer is on.
#pragma once

namespace eng {

class Device {
public:
    static void setAccelerometerEnabled(bool enabled);
    static bool isAccelerometerEnabled();
    // Seconds between samples the game asks for.
    static void setAccelerometerInterval(float seconds);
    static float getAccelerometerInterval();
};

} // namespace eng
