// The document names of the eases timeline tweens use, mapped onto the
// engine's one table of easing curves (engine/actions/Easing.h).
#include "engine/documents/Ease.h"

#include "engine/actions/Easing.h"

namespace eng::doc {
namespace {

// One row ties an ease to its document name and its curve. The curve is a plain function pointer
// that takes only t.
struct Entry {
    Ease ease;
    const char* name;
    float (*curve)(float);
};

// Power curves of a fixed rate (2: quad, 3: cubic).
template <int Rate> float powerIn(float t) {
    // The rate is a template argument because a table row has no place for a second parameter;
    // powerIn<2> and powerIn<3> are separate functions.
    return easing::rateIn(t, Rate);
}
template <int Rate> float powerOut(float t) {
    return easing::rateOut(t, Rate);
}
template <int Rate> float powerInOut(float t) {
    return easing::rateInOut(t, Rate);
}

// Rows must stand in the order of the Ease values, since entry() uses the value as the index; a
// new ease needs its row at the matching place.
constexpr Entry kTable[] = {
    {Ease::Linear, "linear", easing::linear},
    {Ease::QuadIn, "quadIn", powerIn<2>},
    {Ease::QuadOut, "quadOut", powerOut<2>},
    {Ease::QuadInOut, "quadInOut", powerInOut<2>},
    {Ease::CubicIn, "cubicIn", powerIn<3>},
    {Ease::CubicOut, "cubicOut", powerOut<3>},
    {Ease::CubicInOut, "cubicInOut", powerInOut<3>},
    {Ease::SineIn, "sineIn", easing::sineIn},
    {Ease::SineOut, "sineOut", easing::sineOut},
    {Ease::SineInOut, "sineInOut", easing::sineInOut},
    {Ease::ExpoIn, "expoIn", easing::exponentialIn},
    {Ease::ExpoOut, "expoOut", easing::exponentialOut},
    {Ease::ExpoInOut, "expoInOut", easing::exponentialInOut},
    {Ease::BackIn, "backIn", easing::backIn},
    {Ease::BackOut, "backOut", easing::backOut},
    {Ease::BackInOut, "backInOut", easing::backInOut},
};

const Entry& entry(Ease ease) {
    return kTable[static_cast<int>(ease)];
}

} // namespace

float applyEase(Ease ease, float t) {
    // Pins both ends exactly, whatever rounding the curve has; in between, the back curves may
    // leave the range 0 to 1.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return entry(ease).curve(t);
}

std::optional<Ease> easeFromName(std::string_view name) {
    // Names match exactly, including case: "quadIn" is found, "QuadIn" gives nullopt.
    for (const Entry& e : kTable)
        if (name == e.name) return e.ease;
    return std::nullopt;
}

const char* easeName(Ease ease) {
    return entry(ease).name;
}

} // namespace eng::doc
