// The device's tilt as the game reads it, from what a browser's sensors report: the pull of
// gravity in g along the screen's axes as the player sees them (x to the right, y up the
// screen, z out of it; lying flat face up is {0, 0, -1}, a right edge held lower gives x > 0).
//
// A browser reports in the device's own axes, which turn with the screen when the page is
// shown sideways (`screenAngle`, the screen's rotation in degrees counter-clockwise, as the
// page's screen.orientation.angle gives it): the readings are turned back by it, so that
// tilting to the right as the player sees it always pours to the right.
#pragma once

#include "engine/base/Math.h"

#include <optional>

namespace eng::tilt {

constexpr double kGravity = 9.80665; // m/s² in one g

// From a motion sensor's acceleration including gravity (m/s²; a device lying flat face up
// reads {0, 0, +9.8}, the push that holds it up). None for a reading that holds no gravity
// (a browser without the sensor reports zeros or nothing).
std::optional<Vec3> fromMotion(double ax, double ay, double az, double screenAngle);
// From the device's orientation angles (degrees): `beta` front to back (the top edge raised
// is positive), `gamma` left to right (the right edge lowered is positive).
Vec3 fromOrientation(double beta, double gamma, double screenAngle);

} // namespace eng::tilt
