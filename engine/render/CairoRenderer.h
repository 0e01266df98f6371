// The software renderer: draws into a cairo image surface (ARGB32,
// premultiplied, native-endian 32-bit words, i.e. SDL's ARGB8888 on
// little-endian machines). render(view, scene) draws a frame at the view's
// frame size with the design scale; render textures and clipping masks use the
// same class on their own surfaces. Our blitters' share of the work is
// done in bands across the raster's threads (RasterQueue).
#pragma once

#include "engine/render/CairoHandle.h"
#include "engine/render/Damage.h"
#include "engine/render/DrawList.h"
#include "engine/render/PixelBox.h"
#include "engine/render/RasterQueue.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace eng {

class Image;
class View;
struct PixelTarget;

class CairoRenderer : public Renderer {
public:
    CairoRenderer();
    ~CairoRenderer() override;
    CairoRenderer(const CairoRenderer&) = delete;
    CairoRenderer& operator=(const CairoRenderer&) = delete;

    // Draws `scene` (in design points) into this renderer's own surface, sized to the view's
    // frame (in pixels) and cleared to the clear colour first. With damage tracking (the
    // default) only the pixels that may differ from the last frame are drawn again: the scene is
    // recorded as a DrawList, compared with the last frame's, and the boxes where they differ
    // (lastDamage()) are cleared and drawn, each command that reaches them clipped to them, so
    // the frame has the bytes a whole drawing would give.
    void render(const View& view, const Drawing& scene);
    void setDamageTracking(bool on) { _damageTracking = on; }
    bool isDamageTracking() const { return _damageTracking; }
    // The boxes of the frame (in its pixels) the last render() drew: the whole frame when it
    // drew it all, none when nothing changed. A window copies only these to the screen.
    const std::vector<PixelBox>& lastDamage() const { return _damage.boxes(); }
    void setClearColor(const Color4B& c) { _clearColor = c; }
    // At most this many pixels per design point in render() (0: no limit): a frame whose view
    // asks for more is drawn smaller, in the same proportions, for a window to scale up.
    // Render textures and begin() are not affected.
    void setMaxPixelScale(float pixelsPerPoint) { _maxPixelScale = pixelsPerPoint; }
    float getMaxPixelScale() const { return _maxPixelScale; }
    // The pixel size render() draws the view's frame at, under the cap.
    Size framePixels(const View& view) const;
    const Color4B& getClearColor() const { return _clearColor; }

    // The picture of the last render(): pixel size, rows top first, `getStride()` bytes apart.
    int getWidth() const;
    int getHeight() const;
    int getStride() const;
    const unsigned char* getData() const;
    // Gives back the last frame and the offscreen pictures kept for the next one (stencils, a
    // grid's content, the helpers' own): for a renderer that draws seldom, as screenshots are
    // taken, whose frame-sized buffers would otherwise be held between frames. The next render()
    // makes them again. Does nothing while a frame is being drawn.
    void releasePixels();
    cairo_surface_t* getSurface() const { return _own.get(); }
    // A straight-alpha copy of the last render(), under automatic release.
    Image* newImage() const;

    // Draws into any ARGB32 or A8 image surface until end(); `pointsToPixels` maps world
    // points to the surface's pixels (y down). Nothing is cleared.
    void begin(cairo_surface_t* target, const AffineTransform& pointsToPixels);
    void end();
    bool isDrawing() const { return _cr != nullptr; }

    // The points-to-pixels transform of a view: design points (y up) to frame pixels (y down).
    static AffineTransform viewTransform(const View& view);

    // ---- Renderer -------------------------------------------------------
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

    // Counts of what the last frames drew, for benchmarks and tests of culling.
    struct Stats {
        std::uint64_t pictures = 0, blits = 0, filtered = 0, culled = 0, clips = 0;
    };
    const Stats& getStats() const { return _stats; }
    void resetStats() { _stats = {}; }

private:
    // A frame-sized picture kept from frame to frame while it is drawn: a turning page, or what
    // lies below a veil. It holds the drawing of `key` (commands at their own level) when valid.
    struct Kept {
        CairoSurface surface;
        bool used = false; // since begin(); end() gives it back otherwise
        bool valid = false;
        std::uint64_t key = 0;
    };
    struct ClipFrame {
        PixelBox savedBox;
        CairoSurface mask; // A8, covers `box`
        PixelBox box;
        bool inverted = false;
        bool grouped = false;
        cairo_surface_t* outside = nullptr; // what the group is laid on
    };

    // True when the surface was kept with the last frame's pixels.
    bool ensureOwnSurface(int w, int h);
    // Draws into each box of the target, cleared first, what `draw` draws there (it is told the box),
    // everything kept to the box.
    void drawBoxes(const std::vector<PixelBox>& boxes, const std::function<void(const PixelBox&)>& draw);
    // Brings the page of the page turn that `list` is (a transition's) up to date on the kept
    // page before the frame is drawn, drawing only what changed on it: since the last frame's
    // page, or (`alike`: the frame was drawn before, at the same size) since the last frame
    // itself when the page starts turning. The page turn then shows it as it is.
    void preparePage(const DrawList& list, bool alike);
    // The kept picture, w x h, its pixels as they are (invalid when made anew); null if it cannot
    // be made.
    static cairo_surface_t* keptOfSize(Kept& kept, int w, int h);
    // Brings `kept` to the drawing of commands [first, last) of `list` (recorded over the frame)
    // with `helper`, drawing only what changed: since `before` (the range of the last frame's list it
    // held, if any), or, `alike` and holding nothing, since the last frame itself (copied first).
    struct Range {
        std::uint32_t first, last;
    };
    cairo_surface_t* keepUpToDate(Kept& kept, CairoRenderer& helper, const DrawList& list, Range range,
                                  const Range* before, bool alike);
    // Finds the frame's veil (a translucent fill over the whole frame at its top level, the last
    // one) and brings what lies below it up to date on _below: frames where only the veil changes
    // (a fade, a dialog's dimming coming in) copy it instead of drawing it.
    void prepareBelowVeil(const DrawList& list, bool alike);
    // `page` drawn on the offscreen page over the clear colour; null if it cannot be made.
    cairo_surface_t* drawPage(const Drawing& page, int w, int h);
    // Clears the box being drawn (_clearBox) if a frame asked for it and nothing has been drawn
    // there yet; not when what comes first covers it opaquely.
    void settleClear(bool coveredOpaquely);
    // Draws one picture with an operator; the common path of every blend.
    void composite(const Texture& texture, const TextureDraw& d, const DrawState& state, int op, int mode,
                   float opacity);
    // The picture drawn upright over the device rectangle `r` (whole pixels), flipped as the
    // device transform flips it: copied or blended, at another size through a derived picture.
    // Both paths complete the derived picture's `key` (its size and flips) as they need it.
    void compositeUpright(const Texture& texture, PictureKey& key, const Rect& r, bool flipX, bool flipY,
                          int op, float opacity);
    // The picture drawn turned: its piece's pixels go to the device through `toDevice`.
    void compositeTurned(const Texture& texture, PictureKey& key, const TextureDraw& d,
                         const AffineTransform& nodeToDevice, const AffineTransform& toDevice, int op,
                         float opacity);
    // Fills the current path with the source at `opacity`.
    void fillWithOpacity(float opacity);
    PixelBox deviceBox(const Rect& nodeRect, const AffineTransform& transform) const;
    // The device pixels everything `draw` would draw covers (undeformed, unclipped).
    PixelBox contentBox(const Drawing& draw) const;
    // The surface pictures are composited into (a clip's group or the target), the pixels of
    // the current clip in it, and false when it is not ARGB32 (our blitter cannot draw there).
    bool blitTarget(PixelTarget& px, cairo_surface_t*& surface, double& offX, double& offY) const;
    // Draws the picture `key` derives from `texture` sampled straight into the target, its pixel
    // (0, 0) at (x, y), settling the clear as `copy` and `covers` allow; false where our blitters
    // cannot draw.
    bool drawScaled(const Texture& texture, const PictureKey& key, int x, int y, bool copy, bool covers,
                    float opacity);
    // Draws an upright picture at whole pixels with our blitters; false where they cannot (another
    // operator, a target or picture that is not ARGB32).
    bool blitUpright(cairo_surface_t* picture, int srcX, int srcY, int x, int y, int w, int h, bool copy,
                     float opacity);
    // Draws `draw` with everything it draws kept to `box` (within the current clip).
    void withBox(const PixelBox& box, const Drawing& draw);
    CairoSurface renderStencil(const Drawing& stencil, float threshold, const PixelBox& box);
    CairoRenderer& helper(std::size_t depth);
    // Pops a clip's group and lays it through its mask on what lies outside, with our blitters.
    void layGroup(const ClipFrame& f);
    // drawDeformed's stages: the content drawn offscreen over the pixels it covers (false when
    // none), the part outside the grid's rectangle (corner to opposite corner, device pixels)
    // drawn as it is, and each triangle of the grid at rest mapped onto its moved corners.
    struct GridPicture;
    bool drawGridContent(const Drawing& content, GridPicture& picture);
    void drawOutsideGrid(const GridPicture& picture, Vec2 corner, Vec2 opposite);
    void drawGridTriangle(const GridPicture& picture, const std::array<Vec2, 3>& rest,
                          const std::array<Vec2, 3>& moved);

    CairoSurface _own;
    Kept _page;
    bool _pagePrepared = false; // preparePage() made the page the frame's page turn shows
    Kept _below;                // what the frame draws below its veil
    std::uint32_t _veil = 0;    // the frame's veil: its first command drawn over _below (0: none)
    CairoContext _cr;           // while drawing
    AffineTransform _base;
    float _pixelScale = 1;
    PixelBox _box; // current clip, in device pixels
    std::vector<ClipFrame> _clips;
    // Stencil mode: pictures count by their whole rectangle (threshold of 1 or more).
    bool _stencilQuads = false;
    bool _pendingClear = false;
    PixelBox _clearBox; // what a pending clear clears
    // Damage tracking: the last frame's commands (textures let go) and the transform and clear
    // colour it was drawn with, this frame's as they are recorded, and the boxes drawn.
    bool _damageTracking = true;
    bool _drawnValid = false;
    DrawList _drawn, _recording;
    AffineTransform _drawnBase;
    Color4B _drawnClear;
    Damage _damage;
    Color4B _clearColor = Color4B::BLACK;
    float _maxPixelScale = 0;
    Stats _stats;
    // Renderers for stencil masks and offscreen pages, kept between frames.
    std::vector<std::unique_ptr<CairoRenderer>> _helpers;
    std::vector<std::uint32_t> _gridPixels;    // the grid's offscreen content, reused
    std::vector<std::uint32_t> _stencilPixels; // a clip's stencil in colour, reused
    // Our blitters' work, done band by band across the raster pool before cairo draws on the
    // same pixels and at end().
    RasterQueue _queue;
};

} // namespace eng
