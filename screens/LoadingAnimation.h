// The loading artwork's motions, shared by the loading screen and the
// advertisement loading overlay: hidden "layout" children, the three
// characters arcing in, their frame animations, the spinning dots and marks,
// and the swaying balloons.
#pragma once

class StudioLayer;
namespace eng {
class Node;
}

namespace LoadingAnimation {
constexpr const char* kFile = "loading_zub/LoadingZUB.csb";
constexpr const char* kFlyInSound = "loading_zub/ingredients_fly_in.mp3";

// Schedules every motion on `owner` (they start when it is shown).
void start(eng::Node* owner, StudioLayer* studio);
} // namespace LoadingAnimation
