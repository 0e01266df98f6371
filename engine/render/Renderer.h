// What nodes draw with. The scene graph hands each node a DrawState (its world
// transform in design points and its cascaded opacity and colour) and a
// Renderer; the cairo implementation behind this interface does the pixels.
#pragma once

#include "engine/base/Math.h"

namespace eng {
class Node;
}

namespace eng {

struct DrawState {
    AffineTransform transform; // node space to world (design points)
    float opacity = 1.0f;      // 0..1, already multiplied by ancestors that cascade it
    Color3B color;             // tint, already multiplied by ancestors that cascade it
};

class Renderer {
public:
    virtual ~Renderer() = default;
    // True when a rectangle given in node space under `transform` may touch the target;
    // nodes skip their drawing otherwise.
    virtual bool isVisible(const Rect& nodeRect, const AffineTransform& transform) const = 0;
    // Fills a rectangle in node space with the state's colour and opacity.
    virtual void fillRect(const Rect& nodeRect, const DrawState& state) = 0;
    // Draws a page turn between two scenes at progress 0..1. Forward: `out` turns away
    // over `in`; backwards: `in` turns back in over `out`.
    virtual void drawPageTurn(Node& out, Node& in, float progress, bool backwards,
                              const DrawState& parent) = 0;
};

} // namespace eng
