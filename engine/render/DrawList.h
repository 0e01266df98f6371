// A frame's drawing kept as a list of commands: what each one draws, the device pixels it may
// change and a key of everything that decides those pixels. A node tree draws into the list as
// into any renderer; the list then draws the same into another renderer, as often as needed and
// within any box, and two frames' lists compared tell where their pixels differ (Damage.h).
// A clip, a page turn and a deformed drawing are one command each, holding the commands of what
// they draw (the stencil and the content, the page and what lies beneath, the grid's content)
// right after themselves.
#pragma once

#include "engine/base/Ref.h"
#include "engine/render/PixelBox.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <vector>

namespace eng {

// The device pixels a picture may change when drawn through `toDevice` (node space to device
// pixels): its rectangle, a pixel to spare, and half a picture pixel more where it is filtered.
PixelBox pictureBounds(const AffineTransform& toDevice, const TextureDraw& draw);
// The device pixels of a node-space rectangle under `toDevice`, `margin` pixels wider.
PixelBox deviceBounds(const AffineTransform& toDevice, const Rect& rect, float margin);

class DrawList final : public Renderer {
public:
    enum class Kind : std::uint8_t { Fill, Picture, Clip, PageTurn, Deformed };
    struct Command {
        Kind kind = Kind::Fill;
        bool inverted = false;            // a clip shows its content outside the stencil
        int cols = 0, rows = 0;           // a deformed drawing's grid
        std::uint32_t split = 0;          // a clip's first content command; a page turn's first beneath
        std::uint32_t end = 0;            // past the last command it holds (itself alone: the next one)
        std::uint32_t corners = 0;        // a deformed drawing's first moved corner in corners()
        float value = 0;                  // a clip's alpha threshold; a page turn's fold
        PixelBox bounds;                  // the device pixels it may change
        PixelBox stencil, content;        // a clip's: where its stencil and its content draw
        std::uint64_t key = 0;            // everything that decides its pixels, held commands included
        const Texture* texture = nullptr; // a picture's, while the frame is drawn
        TextureDraw draw;                 // a picture's; a fill's or a grid's rectangle is draw.destRect
        DrawState state;
    };

    // Starts a new list (the old one's commands go): world points map to device pixels through
    // `base`, and commands wholly outside `frame` are left out.
    void begin(const AffineTransform& base, float pixelScale, const PixelBox& frame);
    // Closes the clips left open.
    void end();
    const std::vector<Command>& commands() const { return _commands; }
    const PixelBox& frame() const { return _frame; }
    // A key of the commands [first, last) at their own level, in order.
    std::uint64_t keyOf(std::uint32_t first, std::uint32_t last) const;
    const std::vector<Vec2>& corners() const { return _corners; }
    // Lets go of the textures the commands drew: a list kept only to be compared holds none.
    void releaseTextures();

    // Draws commands [first, last) into `r`, the commands held by each with it; with `within`,
    // only those that may change a pixel of that box.
    void replay(Renderer& r, std::uint32_t first, std::uint32_t last, const PixelBox* within = nullptr) const;
    void replay(Renderer& r, const PixelBox* within = nullptr) const {
        replay(r, 0, std::uint32_t(_commands.size()), within);
    }

    // ---- Renderer: recording -------------------------------------------
    bool isVisible(const Rect& nodeRect, const AffineTransform& transform) const override;
    float getPixelScale() const override { return _pixelScale; }
    void fillRect(const Rect& nodeRect, const DrawState& state) override;
    void drawTexture(const Texture& texture, const TextureDraw& draw, const DrawState& state) override;
    void pushClip(const Drawing& stencil, float alphaThreshold, bool inverted,
                  const Drawing& content) override;
    void popClip() override;
    void drawPageTurn(const Drawing& page, const Drawing& beneath, float fold) override;
    void drawDeformed(const Drawing& content, const Rect& worldRect, int cols, int rows,
                      const Vec2* vertices) override;

private:
    Drawing drawing(std::uint32_t first, std::uint32_t last) const;
    // The union of the bounds of the commands [first, last) at their own level.
    PixelBox boundsOf(std::uint32_t first, std::uint32_t last) const;
    Command& open(Kind kind);

    std::vector<Command> _commands;
    std::vector<Vec2> _corners;
    std::vector<RefPtr<Texture>> _textures; // what the commands draw, held while the frame is drawn
    std::vector<std::uint32_t> _clips;      // the clips not yet closed
    AffineTransform _base;
    float _pixelScale = 1;
    PixelBox _frame;
};

} // namespace eng
