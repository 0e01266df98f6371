// A small success shown on one thing: it swells a little and back, and a sparkle bursts at a point
// of the layer with the success sound.
#pragma once

#include "engine/base/Math.h"

namespace eng {
class FiniteTimeAction;
class Node;
} // namespace eng

class Sparkle {
public:
    static constexpr const char* kParticle = "particles/decorateParticle.plist";
    static constexpr const char* kSound = "sound/general/draw_success.mp3";

    // Plays the success sound and adds the sparkle to `layer` at a world point; it removes
    // itself when it has faded.
    static void burst(eng::Node* layer, eng::Vec2 world);
    // Not run: from the node's scale s to s x factor in half of `seconds` and back to s.
    static eng::FiniteTimeAction* pulse(eng::Node* node, float factor, float seconds = 1.0f);
};
