// The eases a timeline key frame may shape its way to the next key frame with,
// by the names documents use; the curves are the engine's easing table.
#pragma once

#include <optional>
#include <string_view>

namespace eng::doc {

enum class Ease {
    Linear,
    QuadIn,
    QuadOut,
    QuadInOut,
    CubicIn,
    CubicOut,
    CubicInOut,
    SineIn,
    SineOut,
    SineInOut,
    ExpoIn,
    ExpoOut,
    ExpoInOut,
    BackIn,
    BackOut,
    BackInOut,
};

float applyEase(Ease ease, float t);
std::optional<Ease> easeFromName(std::string_view name);
const char* easeName(Ease ease);

} // namespace eng::doc
