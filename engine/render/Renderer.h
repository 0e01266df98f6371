// What nodes draw with. The scene graph hands each node a DrawState (its world
// transform in design points and its cascaded opacity and colour) and a
// Renderer; the cairo implementation behind this interface does the pixels.
// A renderer knows no nodes: what it draws more than once, offscreen or only
// to measure (a clip's stencil and content, a turning page) it is handed as a
// Drawing.
#pragma once

#include "engine/base/Math.h"
#include "engine/render/BlendFunc.h"

#include <functional>

namespace eng {

class Renderer;
class Texture;

struct DrawState {
    AffineTransform transform; // node space to world (design points)
    float opacity = 1.0f;      // 0..1, already multiplied by ancestors that cascade it
    Color3B color;             // tint, already multiplied by ancestors that cascade it
};

// One picture (or a piece of it) to draw.
struct TextureDraw {
    Rect srcRect;  // in texture pixels, origin top-left, y down
    Rect destRect; // in node space, points, y up
    BlendFunc blend = BlendFunc::ALPHA_PREMULTIPLIED;
    bool flipX = false;
    bool flipY = false;
    // Pieces of a nine-slice picture: sample the edge pixels beyond the rectangle so
    // neighbouring pieces join without a seam.
    bool clampEdges = false;
};

// Something to draw that a renderer may run as often as it needs, into itself or into another
// renderer (to measure where it draws, offscreen); it draws the same each time.
using Drawing = std::function<void(Renderer&)>;

class Renderer {
public:
    virtual ~Renderer() = default;
    // True when a rectangle given in node space under `transform` may touch the target;
    // nodes skip their drawing otherwise.
    virtual bool isVisible(const Rect& nodeRect, const AffineTransform& transform) const = 0;
    // Target pixels per design point, for nodes that rasterize themselves (labels).
    virtual float getPixelScale() const { return 1.0f; }
    // Fills a rectangle in node space with the state's colour and opacity.
    virtual void fillRect(const Rect& nodeRect, const DrawState& state) = 0;
    // Draws a picture with the state's transform, opacity and colour (multiplied in).
    virtual void drawTexture(const Texture& texture, const TextureDraw& draw, const DrawState& state) = 0;
    // Everything drawn until the matching popClip() shows only where `stencil` leaves pixels
    // whose alpha is above `alphaThreshold`, or, inverted, only where it does not. A threshold of
    // 1 or more counts every picture's whole rectangle. `content` (may be empty) draws what the
    // clip will be drawn over, as it will be drawn before popClip(): a renderer may keep the
    // clip's work to where that lies.
    virtual void pushClip(const Drawing& stencil, float alphaThreshold, bool inverted,
                          const Drawing& content) = 0;
    virtual void popClip() = 0;
    // Draws `page` as a sheet whose bottom-right corner folds over towards the top-left, showing
    // `beneath` where it has turned away: `fold` 0 shows only the page lying flat, 1 only what
    // lies beneath.
    virtual void drawPageTurn(const Drawing& page, const Drawing& beneath, float fold) = 0;
    // Draws what `content` draws through a deformed grid: `worldRect` is divided into
    // cols × rows cells whose (cols + 1) × (rows + 1) corners, row by row from the
    // bottom-left, are moved to `vertices` (world points). The default draws undeformed.
    virtual void drawDeformed(const Drawing& content, const Rect& worldRect, int cols, int rows,
                              const Vec2* vertices) {
        content(*this);
    }
};

} // namespace eng
