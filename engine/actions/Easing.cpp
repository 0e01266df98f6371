/*
 * Computes the easing curves from a few base shapes. Most curves define only one direction and get
 * the others through mirrored() and joined(); the sine curves are written out directly. All but
 * linear go through pinned(), which also holds any t outside the range at 0 or 1, so the base
 * shapes need not hit their ends exactly.
 */
#include "engine/actions/Easing.h"

#include <array>
#include <cmath>
#include <numbers>

namespace eng::easing {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;
// joined() halves each half's swing. The larger factor dips to about -0.20, halved to -0.10, which
// is what kBack reaches in backIn.
constexpr float kBackInOut = kBack * 1.525f;

// Every curve is pinned to exactly 0 and 1 at its ends, so an eased action ends exactly on its goal.
template <class F> float pinned(float t, F curve) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    return curve(t);
}
// Mirror images built from a curve: out(t) = 1 - in(1 - t); in-out joins in and out at 0.5.
template <class F> float mirrored(F in, float t) {
    return 1.0f - in(1.0f - t);
}
template <class FIn, class FOut> float joined(FIn in, FOut out, float t) {
    return t < 0.5f ? 0.5f * in(2.0f * t) : 0.5f + 0.5f * out(2.0f * t - 1.0f);
}

float powIn(float t, float rate) {
    return std::pow(t, rate);
}
// At t = 0 this is 2^-10, about 0.001, not 0; pinned() removes that rest.
float expIn(float t) {
    return std::exp2(10.0f * (t - 1.0f));
}
float backInWith(float t, float s) {
    return t * t * ((s + 1) * t - s);
}
// The out form: four parabolas that meet at height 1, at t = 1/2.75, 2/2.75 and 2.5/2.75. Each
// added constant is the low point of its bounce, so the numbers only fit together as a set.
float bounce(float t) {
    constexpr float k = 7.5625f, d = 2.75f;
    if (t < 1 / d) return k * t * t;
    if (t < 2 / d) return t -= 1.5f / d, k * t * t + 0.75f;
    if (t < 2.5f / d) return t -= 2.25f / d, k * t * t + 0.9375f;
    return t -= 2.625f / d, k * t * t + 0.984375f;
}
// The quarter-period shift makes the sine -1 at t = 1, so the result there is 1. The period is a
// divisor and must not be 0.
float elastic(float t, float period) {
    const float u = t - 1.0f;
    return -std::exp2(10.0f * u) * std::sin((u - period / 4) * 2 * kPi / period);
}
} // namespace

// Not pinned: values outside the range pass through unchanged.
float linear(float t) {
    return t;
}

float rateIn(float t, float rate) {
    return pinned(t, [=](float u) { return powIn(u, rate); });
}
// The mirror image, not the root t^(1/rate): rate 2 at 0.5 gives 0.75, where the square root would
// give about 0.71.
float rateOut(float t, float rate) {
    return pinned(t, [=](float u) { return mirrored([=](float v) { return powIn(v, rate); }, u); });
}
float rateInOut(float t, float rate) {
    return pinned(t, [=](float u) {
        return joined([=](float v) { return powIn(v, rate); },
                      [=](float v) { return mirrored([=](float w) { return powIn(w, rate); }, v); }, u);
    });
}

float exponentialIn(float t) {
    return pinned(t, expIn);
}
float exponentialOut(float t) {
    return pinned(t, [](float u) { return mirrored(expIn, u); });
}
float exponentialInOut(float t) {
    return pinned(t, [](float u) {
        return joined(
            expIn, [](float v) { return mirrored(expIn, v); }, u);
    });
}

float sineIn(float t) {
    return pinned(t, [](float u) { return 1.0f - std::cos(u * kPi / 2); });
}
float sineOut(float t) {
    return pinned(t, [](float u) { return std::sin(u * kPi / 2); });
}
float sineInOut(float t) {
    return pinned(t, [](float u) { return 0.5f * (1.0f - std::cos(u * kPi)); });
}

float backIn(float t) {
    return pinned(t, [](float u) { return backInWith(u, kBack); });
}
float backOut(float t) {
    return pinned(t, [](float u) { return mirrored([](float v) { return backInWith(v, kBack); }, u); });
}
float backInOut(float t) {
    // The in-out form uses the customary larger overshoot, so each half swings about as far.
    auto in = [](float v) { return backInWith(v, kBackInOut); };
    return pinned(t, [&](float u) {
        return joined(
            in, [&](float v) { return mirrored(in, v); }, u);
    });
}

float bounceIn(float t) {
    return pinned(t, [](float u) { return mirrored(bounce, u); });
}
float bounceOut(float t) {
    return pinned(t, bounce);
}
float bounceInOut(float t) {
    return pinned(t, [](float u) { return joined([](float v) { return mirrored(bounce, v); }, bounce, u); });
}

float elasticIn(float t, float period) {
    return pinned(t, [=](float u) { return elastic(u, period); });
}
float elasticOut(float t, float period) {
    return pinned(t, [=](float u) { return mirrored([=](float v) { return elastic(v, period); }, u); });
}
// Each half runs at double speed, so a period of 0.3 shows as 0.15 in t.
float elasticInOut(float t, float period) {
    auto in = [=](float v) { return elastic(v, period); };
    return pinned(t, [&](float u) {
        return joined(
            in, [&](float v) { return mirrored(in, v); }, u);
    });
}

} // namespace eng::easing
