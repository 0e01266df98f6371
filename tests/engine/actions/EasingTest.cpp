/*
 * Tests the easing curves as plain functions of t, without a scene or ticks. Values from apply()
 * are first compared with a table of closed forms computed here in double. The other tests walk
 * through the Curve values by index and check the exact ends, the range and the mirror relation,
 * using each curve's default parameter from info(). A newly added curve is therefore covered by
 * these loops, but it needs an entry in overshoots() if it leaves the range from 0 to 1.
 */
#include "engine/actions/Easing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace eng::easing;

namespace {
constexpr double kPi = std::numbers::pi;
// Used as it is in the samples of BackIn and BackOut; BackInOut multiplies it by 1.525.
constexpr double kS = 1.70158;

// The textbook closed forms, written out independently of the engine's compositions.
double bounceOutClosed(double t) {
    // Four parabolas that meet at the value 1, at t of about 0.364, 0.727 and 0.909. For t = 0.5
    // the second applies: 7.5625 * 0.04545² + 0.75 = 0.765625. The BounceOut samples below touch
    // each piece once.
    if (t < 1 / 2.75) return 7.5625 * t * t;
    if (t < 2 / 2.75) return 7.5625 * (t - 1.5 / 2.75) * (t - 1.5 / 2.75) + 0.75;
    if (t < 2.5 / 2.75) return 7.5625 * (t - 2.25 / 2.75) * (t - 2.25 / 2.75) + 0.9375;
    return 7.5625 * (t - 2.625 / 2.75) * (t - 2.625 / 2.75) + 0.984375;
}
double elasticOutClosed(double t, double p) {
    // A sine of period p around 1 that fades as t grows. With t = 0.1 and p = 0.3 it is 0.5 *
    // sin(30°) + 1 = 1.25.
    return std::pow(2, -10 * t) * std::sin((t - p / 4) * 2 * kPi / p) + 1;
}
double elasticInClosed(double t, double p) {
    // The mirror image of the form above, 1 - out(1 - t): for t = 0.9 and p = 0.3 it gives 1 -
    // 1.25 = -0.25.
    return -std::pow(2, 10 * (t - 1)) * std::sin((t - 1 - p / 4) * 2 * kPi / p);
}

// param is the exponent for the Rate curves and the period for the Elastic ones; the other curves
// are sampled with 0. expected stays a double, so the closed form is not rounded before the
// comparison.
struct Sample {
    Curve curve;
    float param;
    float t;
    double expected;
};

// The InOut samples put two half-size curves together. Below 0.5 the "in" form is taken at 2t and
// halved: BounceInOut at 0.2 is half of 1 - out(0.6). Above it the "out" form is taken at 2t - 1,
// halved and raised by 0.5: ElasticInOut at 0.6 uses out(0.2).
const Sample kSamples[] = {
    {Curve::Linear, 0, 0.3f, 0.3},
    {Curve::RateIn, 2, 0.5f, 0.25},
    {Curve::RateIn, 3, 0.2f, 0.008},
    {Curve::RateOut, 2, 0.5f, 0.75},
    {Curve::RateOut, 3, 0.2f, 1 - 0.8 * 0.8 * 0.8},
    {Curve::RateInOut, 2, 0.25f, 0.125},
    {Curve::RateInOut, 2, 0.75f, 0.875},
    {Curve::ExponentialIn, 0, 0.5f, std::pow(2, -5)},
    {Curve::ExponentialIn, 0, 0.9f, std::pow(2, -1)},
    {Curve::ExponentialOut, 0, 0.5f, 1 - std::pow(2, -5)},
    {Curve::ExponentialOut, 0, 0.1f, 0.5},
    {Curve::ExponentialInOut, 0, 0.25f, 0.5 * std::pow(2, -5)},
    {Curve::ExponentialInOut, 0, 0.5f, 0.5},
    {Curve::ExponentialInOut, 0, 0.75f, 1 - 0.5 * std::pow(2, -5)},
    {Curve::SineIn, 0, 0.5f, 1 - std::cos(kPi / 4)},
    {Curve::SineOut, 0, 0.5f, std::sin(kPi / 4)},
    {Curve::SineOut, 0, 1.0f / 3, 0.5},
    {Curve::SineInOut, 0, 0.25f, 0.5 * (1 - std::cos(kPi / 4))},
    {Curve::SineInOut, 0, 0.5f, 0.5},
    {Curve::BackIn, 0, 0.5f, 0.25 * ((kS + 1) * 0.5 - kS)},
    {Curve::BackIn, 0, 0.2f, 0.04 * ((kS + 1) * 0.2 - kS)},
    {Curve::BackOut, 0, 0.5f, 0.25 * ((kS + 1) * -0.5 + kS) + 1},
    {Curve::BackOut, 0, 0.8f, 0.04 * ((kS + 1) * -0.2 + kS) + 1},
    {Curve::BackInOut, 0, 0.25f, 0.5 * 0.25 * ((kS * 1.525 + 1) * 0.5 - kS * 1.525)},
    {Curve::BackInOut, 0, 0.75f, 0.5 * (0.25 * ((kS * 1.525 + 1) * -0.5 + kS * 1.525) + 2)},
    {Curve::BounceOut, 0, 0.2f, bounceOutClosed(0.2)},
    {Curve::BounceOut, 0, 0.5f, bounceOutClosed(0.5)},
    {Curve::BounceOut, 0, 0.85f, bounceOutClosed(0.85)},
    {Curve::BounceOut, 0, 0.95f, bounceOutClosed(0.95)},
    {Curve::BounceIn, 0, 0.3f, 1 - bounceOutClosed(0.7)},
    {Curve::BounceInOut, 0, 0.2f, 0.5 * (1 - bounceOutClosed(0.6))},
    {Curve::BounceInOut, 0, 0.7f, 0.5 * bounceOutClosed(0.4) + 0.5},
    {Curve::ElasticOut, 0.3f, 0.1f, elasticOutClosed(0.1, 0.3)},
    {Curve::ElasticOut, 0.3f, 0.45f, elasticOutClosed(0.45, 0.3)},
    {Curve::ElasticOut, 1.0f, 0.3f, elasticOutClosed(0.3, 1.0)},
    {Curve::ElasticIn, 0.3f, 0.9f, elasticInClosed(0.9, 0.3)},
    {Curve::ElasticIn, 0.5f, 0.7f, elasticInClosed(0.7, 0.5)},
    {Curve::ElasticInOut, 0.3f, 0.4f, 0.5 * elasticInClosed(0.8, 0.3)},
    {Curve::ElasticInOut, 0.3f, 0.6f, 0.5 * elasticOutClosed(0.2, 0.3) + 0.5},
};

// Kept by hand. A curve not named here is expected to stay within 0 and 1.
bool overshoots(Curve c) {
    switch (c) {
    case Curve::BackIn:
    case Curve::BackOut:
    case Curve::BackInOut:
    case Curve::ElasticIn:
    case Curve::ElasticOut:
    case Curve::ElasticInOut:
        return true;
    default:
        return false;
    }
}

float sample(Curve c, float t) {
    return apply(c, t, info(c).defaultParam);
}
} // namespace

TEST(Easing, CurvesMatchTheirClosedFormsAtSamplePoints) {
    for (const Sample& s : kSamples) {
        SCOPED_TRACE(std::string(info(s.curve).name) + " at t=" + std::to_string(s.t));
        // The tolerance leaves room for float arithmetic and for values of t such as 0.3f, which
        // are not exactly the decimal used in the closed form.
        EXPECT_NEAR(apply(s.curve, s.t, s.param), s.expected, 2e-6);
    }
}

TEST(Easing, EveryCurveStartsAtExactlyZeroAndEndsAtExactlyOne) {
    for (std::size_t i = 0; i < kCurveCount; ++i) {
        // The cast relies on the enumerators running from 0 without gaps.
        const auto c = static_cast<Curve>(i);
        SCOPED_TRACE(info(c).name);
        // Compared exactly, since a closed form may miss its ends: 2^(10(t - 1)) is 1/1024 at t =
        // 0. An eased action can land on its goal only if the curve ends at exactly 1.
        EXPECT_EQ(sample(c, 0.0f), 0.0f);
        EXPECT_EQ(sample(c, 1.0f), 1.0f);
        // Also with other parameters than the default ones.
        EXPECT_EQ(apply(c, 1.0f, 0.7f), 1.0f);
        EXPECT_EQ(apply(c, 0.0f, 0.7f), 0.0f);
    }
}

TEST(Easing, OnlyBackAndElasticCurvesLeaveTheRange) {
    for (std::size_t i = 0; i < kCurveCount; ++i) {
        const auto c = static_cast<Curve>(i);
        SCOPED_TRACE(info(c).name);
        // Starting from the allowed limits, these move only when a curve goes beyond them.
        float lo = 0, hi = 1;
        for (int k = 0; k <= 1000; ++k) {
            const float v = sample(c, static_cast<float>(k) / 1000.0f);
            lo = std::min(lo, v), hi = std::max(hi, v);
        }
        if (overshoots(c))
            EXPECT_TRUE(lo < -0.01f || hi > 1.01f) << "lo " << lo << " hi " << hi;
        else
            EXPECT_TRUE(lo >= 0.0f && hi <= 1.0f) << "lo " << lo << " hi " << hi;
    }
    // The direction of the swing: "in" dips below the start, "out" goes past the end.
    EXPECT_LT(sample(Curve::BackIn, 0.2f), 0.0f);
    // About 1.047, the mirror image of BackIn's dip of 0.047 at t = 0.2.
    EXPECT_GT(sample(Curve::BackOut, 0.8f), 1.0f);
    EXPECT_GT(sample(Curve::ElasticOut, 0.1f), 1.0f);
    EXPECT_LT(sample(Curve::BackInOut, 0.1f), 0.0f);
    EXPECT_GT(sample(Curve::BackInOut, 0.9f), 1.0f);
}

TEST(Easing, EachCurveIsTheMirrorImageOfItsDual) {
    // In numbers, for a square: "out" at 0.1 is 1 - 0.9² = 0.19, and so is 1 minus "in" at 0.9.
    // sample() gives each curve its own default parameter, so where the parameter matters, a curve
    // and its dual must agree on it too.
    for (std::size_t i = 0; i < kCurveCount; ++i) {
        const auto c = static_cast<Curve>(i);
        SCOPED_TRACE(info(c).name);
        for (float t : {0.1f, 0.37f, 0.5f, 0.81f})
            EXPECT_NEAR(sample(dualOf(c), t), 1.0f - sample(c, 1.0f - t), 1e-5f);
    }
}
