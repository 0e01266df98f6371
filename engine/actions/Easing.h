// Easing curves: pure functions of progress t in [0, 1] with f(0) = 0 and
// f(1) = 1 (back and elastic overshoot in between). The ease actions look them
// up in the one table below by Curve; nothing here knows about actions or nodes.
#pragma once

#include <array>
#include <cstddef>

namespace eng::easing {

float linear(float t);
// Powers with a rate: in = t^rate; out and in-out are its mirror images.
float rateIn(float t, float rate);
float rateOut(float t, float rate);
float rateInOut(float t, float rate);
float exponentialIn(float t);
float exponentialOut(float t);
float exponentialInOut(float t);
float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
// Back curves swing beyond the range (overshoot 1.70158, as usual).
float backIn(float t);
float backOut(float t);
float backInOut(float t);
float bounceIn(float t);
float bounceOut(float t);
float bounceInOut(float t);
// Elastic curves with the period of their oscillation (0.3 is the usual one).
float elasticIn(float t, float period);
float elasticOut(float t, float period);
float elasticInOut(float t, float period);

inline constexpr float kDefaultElasticPeriod = 0.3f;

enum class Curve {
    Linear,
    RateIn,
    RateOut,
    RateInOut,
    ExponentialIn,
    ExponentialOut,
    ExponentialInOut,
    SineIn,
    SineOut,
    SineInOut,
    BackIn,
    BackOut,
    BackInOut,
    BounceIn,
    BounceOut,
    BounceInOut,
    ElasticIn,
    ElasticOut,
    ElasticInOut,
};
inline constexpr std::size_t kCurveCount = static_cast<std::size_t>(Curve::ElasticInOut) + 1;

// What the curve's parameter means.
enum class Param { None, Rate, Period };

struct CurveInfo {
    Curve curve;
    const char* name;
    float defaultParam; // used when the curve takes a parameter and none is given
    float (*fn)(float t, float param);
};

namespace detail {
template <float (*F)(float)> float noParam(float t, float) {
    return F(t);
}
} // namespace detail

// The table, indexed by Curve (checked below).
inline constexpr std::array<CurveInfo, kCurveCount> kCurves{{
    {Curve::Linear, "linear", 0.0f, detail::noParam<linear>},
    {Curve::RateIn, "rateIn", 2.0f, rateIn},
    {Curve::RateOut, "rateOut", 2.0f, rateOut},
    {Curve::RateInOut, "rateInOut", 2.0f, rateInOut},
    {Curve::ExponentialIn, "exponentialIn", 0.0f, detail::noParam<exponentialIn>},
    {Curve::ExponentialOut, "exponentialOut", 0.0f, detail::noParam<exponentialOut>},
    {Curve::ExponentialInOut, "exponentialInOut", 0.0f, detail::noParam<exponentialInOut>},
    {Curve::SineIn, "sineIn", 0.0f, detail::noParam<sineIn>},
    {Curve::SineOut, "sineOut", 0.0f, detail::noParam<sineOut>},
    {Curve::SineInOut, "sineInOut", 0.0f, detail::noParam<sineInOut>},
    {Curve::BackIn, "backIn", 0.0f, detail::noParam<backIn>},
    {Curve::BackOut, "backOut", 0.0f, detail::noParam<backOut>},
    {Curve::BackInOut, "backInOut", 0.0f, detail::noParam<backInOut>},
    {Curve::BounceIn, "bounceIn", 0.0f, detail::noParam<bounceIn>},
    {Curve::BounceOut, "bounceOut", 0.0f, detail::noParam<bounceOut>},
    {Curve::BounceInOut, "bounceInOut", 0.0f, detail::noParam<bounceInOut>},
    {Curve::ElasticIn, "elasticIn", kDefaultElasticPeriod, elasticIn},
    {Curve::ElasticOut, "elasticOut", kDefaultElasticPeriod, elasticOut},
    {Curve::ElasticInOut, "elasticInOut", kDefaultElasticPeriod, elasticInOut},
}};

constexpr const CurveInfo& info(Curve c) {
    return kCurves[static_cast<std::size_t>(c)];
}
inline float apply(Curve c, float t, float param) {
    return info(c).fn(t, param);
}

namespace detail {
constexpr bool tableFollowsCurveOrder() {
    for (std::size_t i = 0; i < kCurves.size(); ++i)
        if (static_cast<std::size_t>(kCurves[i].curve) != i) return false;
    return true;
}
static_assert(tableFollowsCurveOrder(), "the curve table must be indexed by Curve");
} // namespace detail

constexpr Param paramOf(Curve c) {
    switch (c) {
    case Curve::RateIn:
    case Curve::RateOut:
    case Curve::RateInOut:
        return Param::Rate;
    case Curve::ElasticIn:
    case Curve::ElasticOut:
    case Curve::ElasticInOut:
        return Param::Period;
    default:
        return Param::None;
    }
}

// The curve played backwards, dual(t) = 1 - f(1 - t): reversed ease actions use it.
constexpr Curve dualOf(Curve c) {
    switch (c) {
    case Curve::RateIn:
        return Curve::RateOut;
    case Curve::RateOut:
        return Curve::RateIn;
    case Curve::ExponentialIn:
        return Curve::ExponentialOut;
    case Curve::ExponentialOut:
        return Curve::ExponentialIn;
    case Curve::SineIn:
        return Curve::SineOut;
    case Curve::SineOut:
        return Curve::SineIn;
    case Curve::BackIn:
        return Curve::BackOut;
    case Curve::BackOut:
        return Curve::BackIn;
    case Curve::BounceIn:
        return Curve::BounceOut;
    case Curve::BounceOut:
        return Curve::BounceIn;
    case Curve::ElasticIn:
        return Curve::ElasticOut;
    case Curve::ElasticOut:
        return Curve::ElasticIn;
    default: // linear and the in-out curves are their own mirror images
        return c;
    }
}

} // namespace eng::easing
