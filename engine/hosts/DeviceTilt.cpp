#include "engine/hosts/DeviceTilt.h"

#include <cmath>

namespace eng::tilt {

namespace {
// A reading weaker than this holds no gravity (free fall does not happen while a child plays).
constexpr double kLeastPull = 0.2; // g

double radians(double degrees) {
    return degrees * M_PI / 180.0;
}

// Device axes to the screen's: the device's x axis points `screenAngle` counter-clockwise of
// the screen's x axis.
Vec3 onScreen(double x, double y, double z, double screenAngle) {
    const double a = radians(screenAngle), c = std::cos(a), s = std::sin(a);
    return {float(x * c - y * s), float(x * s + y * c), float(z)};
}
} // namespace

std::optional<Vec3> fromMotion(double ax, double ay, double az, double screenAngle) {
    if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(az)) return std::nullopt;
    if (std::sqrt(ax * ax + ay * ay + az * az) < kLeastPull * kGravity) return std::nullopt;
    // Gravity pulls opposite to the push the sensor feels.
    return onScreen(-ax / kGravity, -ay / kGravity, -az / kGravity, screenAngle);
}

Vec3 fromOrientation(double beta, double gamma, double screenAngle) {
    const double b = radians(beta), g = radians(gamma);
    return onScreen(std::sin(g) * std::cos(b), -std::sin(b), -std::cos(g) * std::cos(b), screenAngle);
}

} // namespace eng::tilt
