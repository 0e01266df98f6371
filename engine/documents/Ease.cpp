// Easing curves of timeline tweens. Every curve maps 0 to 0 and 1 to 1 exactly.
#include "engine/documents/Ease.h"

#include <cmath>
#include <numbers>

namespace eng::doc {
namespace {

constexpr float kBack = 1.70158f;

float inOut(float (*in)(float), float t) {
    return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}
float quadIn(float t) {
    return t * t;
}
float cubicIn(float t) {
    return t * t * t;
}
float sineIn(float t) {
    return 1 - std::cos(t * std::numbers::pi_v<float> / 2);
}
float expoIn(float t) {
    return t <= 0 ? 0 : std::pow(2.0f, 10 * (t - 1));
}
float backIn(float t) {
    return t * t * ((kBack + 1) * t - kBack);
}

struct Entry {
    Ease ease;
    const char* name;
    float (*in)(float); // nullptr for linear
    enum Shape { In, Out, InOut } shape;
};

constexpr Entry kTable[] = {
    {Ease::Linear, "linear", nullptr, Entry::In},
    {Ease::QuadIn, "quadIn", quadIn, Entry::In},
    {Ease::QuadOut, "quadOut", quadIn, Entry::Out},
    {Ease::QuadInOut, "quadInOut", quadIn, Entry::InOut},
    {Ease::CubicIn, "cubicIn", cubicIn, Entry::In},
    {Ease::CubicOut, "cubicOut", cubicIn, Entry::Out},
    {Ease::CubicInOut, "cubicInOut", cubicIn, Entry::InOut},
    {Ease::SineIn, "sineIn", sineIn, Entry::In},
    {Ease::SineOut, "sineOut", sineIn, Entry::Out},
    {Ease::SineInOut, "sineInOut", sineIn, Entry::InOut},
    {Ease::ExpoIn, "expoIn", expoIn, Entry::In},
    {Ease::ExpoOut, "expoOut", expoIn, Entry::Out},
    {Ease::ExpoInOut, "expoInOut", expoIn, Entry::InOut},
    {Ease::BackIn, "backIn", backIn, Entry::In},
    {Ease::BackOut, "backOut", backIn, Entry::Out},
    {Ease::BackInOut, "backInOut", backIn, Entry::InOut},
};

const Entry& entry(Ease ease) {
    return kTable[static_cast<int>(ease)];
}

} // namespace

float applyEase(Ease ease, float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    const Entry& e = entry(ease);
    if (!e.in) return t;
    switch (e.shape) {
    case Entry::In:
        return e.in(t);
    case Entry::Out:
        return 1 - e.in(1 - t);
    case Entry::InOut:
        return inOut(e.in, t);
    }
    return t;
}

std::optional<Ease> easeFromName(std::string_view name) {
    for (const Entry& e : kTable)
        if (name == e.name) return e.ease;
    return std::nullopt;
}

const char* easeName(Ease ease) {
    return entry(ease).name;
}

} // namespace eng::doc
