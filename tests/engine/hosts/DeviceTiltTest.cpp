// The tilt a browser's sensors report, as the game reads it: the same hold of the device gives
// the same pull whichever sensor reports it, and a right edge held lower (as the player sees
// the screen, upright or sideways) pulls to the right.
#include "engine/hosts/DeviceTilt.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace eng;

namespace {

constexpr double g = tilt::kGravity;

void expectNear(const Vec3& got, const Vec3& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-4) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4) << what;
}

TEST(DeviceTiltTest, EachHoldGivesTheSamePullFromBothSensors) {
    const double s = std::sin(M_PI / 6), c = std::cos(M_PI / 6); // 30°
    struct Case {
        const char* what;
        double beta, gamma, screenAngle; // the orientation sensor's angles
        double ax, ay, az;               // the motion sensor's push (m/s²)
        Vec3 pull;                       // in the screen's axes, in g
    } cases[] = {
        {"flat, face up", 0, 0, 0, 0, 0, g, {0, 0, -1}},
        {"upright portrait", 90, 0, 0, 0, g, 0, {0, -1, 0}},
        {"the right edge lower by 30°", 0, 30, 0, -g * s, 0, g * c, {float(s), 0, float(-c)}},
        {"the left edge lower by 30°", 0, -30, 0, g * s, 0, g * c, {float(-s), 0, float(-c)}},
        // Sideways, turned counter-clockwise: the device's top is on the screen's left, so the
        // screen's right edge held lower is the device's bottom edge lower (its top raised).
        {"sideways (90°), the screen's right edge lower",
         30,
         0,
         90,
         0,
         g * s,
         g * c,
         {float(s), 0, float(-c)}},
        {"sideways (90°), the screen's left edge lower",
         -30,
         0,
         90,
         0,
         -g * s,
         g * c,
         {float(-s), 0, float(-c)}},
        // Turned clockwise: the device's top on the screen's right.
        {"sideways (270°), the screen's right edge lower",
         -30,
         0,
         270,
         0,
         -g * s,
         g * c,
         {float(s), 0, float(-c)}},
        {"upside down (180°), the screen's right edge lower",
         0,
         -30,
         180,
         g * s,
         0,
         g * c,
         {float(s), 0, float(-c)}},
    };
    for (const Case& k : cases) {
        expectNear(tilt::fromOrientation(k.beta, k.gamma, k.screenAngle), k.pull, k.what);
        const std::optional<Vec3> motion = tilt::fromMotion(k.ax, k.ay, k.az, k.screenAngle);
        ASSERT_TRUE(motion) << k.what;
        expectNear(*motion, k.pull, k.what);
    }
}

TEST(DeviceTiltTest, AMotionReadingWithoutGravityIsNone) {
    EXPECT_FALSE(tilt::fromMotion(0, 0, 0, 0)); // a browser without the sensor
    EXPECT_FALSE(tilt::fromMotion(NAN, NAN, NAN, 0));
    EXPECT_FALSE(tilt::fromMotion(0.5, 0.3, 0.2, 0));
    EXPECT_TRUE(tilt::fromMotion(0, 0, 0.3 * g, 0));
}

} // namespace
