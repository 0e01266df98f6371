// Clipping for the cairo renderer: the stencil tree is drawn over only its own
// bounds and its alpha, thresholded, becomes an A8 mask; the clipped content is
// drawn into a group that is laid through the mask (inverted: through the rest).
// Both are kept to where the content draws.
#include "engine/render/CairoRenderer.h"
#include "engine/render/DrawList.h"

#include <cairo.h>
#include <cmath>
#include <cstring>

namespace eng {

namespace {

// Collects the device bounds of everything a node tree would draw, as a frame's draw list
// bounds its commands.
class BoundsRenderer : public Renderer {
public:
    BoundsRenderer(const AffineTransform& base, float pixelScale) : _base(base), _pixelScale(pixelScale) {}
    bool isVisible(const Rect&, const AffineTransform&) const override { return true; }
    float getPixelScale() const override { return _pixelScale; } // labels keep their rasterization
    void fillRect(const Rect& r, const DrawState& s) override {
        bounds = bounds.unite(deviceBounds(_base * s.transform, r, 1));
    }
    void drawTexture(const Texture&, const TextureDraw& d, const DrawState& s) override {
        bounds = bounds.unite(pictureBounds(_base * s.transform, d));
    }
    void pushClip(const Drawing&, float, bool, const Drawing&) override {}
    void popClip() override {}
    void drawPageTurn(const Drawing&, const Drawing&, float) override {}
    void drawDeformed(const Drawing& content, const Rect&, int cols, int rows,
                      const Vec2* vertices) override {
        content(*this);
        // The grid may carry the content anywhere its corners go.
        for (int i = 0; i < (cols + 1) * (rows + 1); ++i)
            bounds = bounds.unite(deviceBounds(_base, {vertices[i], Size{}}, 1));
    }

    PixelBox bounds;

private:
    AffineTransform _base;
    float _pixelScale;
};

} // namespace

PixelBox CairoRenderer::contentBox(const Drawing& draw) const {
    BoundsRenderer bounds(_base, _pixelScale);
    draw(bounds);
    return bounds.bounds;
}

CairoSurface CairoRenderer::renderStencil(const Drawing& stencil, float threshold, const PixelBox& box) {
    // Drawn in colour by our blitters, then its alpha (thresholded) taken into the 8-bit mask.
    const int w = box.x1 - box.x0, h = box.y1 - box.y0;
    CairoSurface made(cairo_image_surface_create(CAIRO_FORMAT_A8, w, h));
    cairo_surface_t* mask = made.get();
    _stencilPixels.resize(std::size_t(w) * h);
    const CairoSurface drawing(cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(_stencilPixels.data()), CAIRO_FORMAT_ARGB32, w, h, w * 4));
    cairo_surface_t* drawn = drawing.get();
    // Drawn in device pixels, as the frame would draw it there.
    cairo_surface_set_device_offset(drawn, -box.x0, -box.y0);
    CairoRenderer& r = helper(0);
    r.begin(drawn, _base);
    const PixelTarget all{_stencilPixels.data(), w * 4, 0, 0, w, h};
    r._queue.fill(all, 0);
    r._queue.writesTo(drawn);
    r._stencilQuads = threshold >= 1.0f;
    stencil(r);
    r._stencilQuads = false;
    r._queue.flush(); // cairo may have drawn last
    cairo_surface_flush(mask);
    const int limit =
        threshold < 1.0f ? static_cast<int>(std::floor(std::max(0.0f, threshold) * 255.0f)) : -1;
    r._queue.alphaToMask(all, cairo_image_surface_get_data(mask), cairo_image_surface_get_stride(mask),
                         limit);
    r._queue.writesTo(mask);
    r.end();
    return made;
}

void CairoRenderer::pushClip(const Drawing& stencil, float alphaThreshold, bool inverted,
                             const Drawing& content) {
    settleClear(false);
    ClipFrame f;
    f.savedBox = _box;
    f.inverted = inverted;
    ++_stats.clips;
    PixelBox b = contentBox(stencil);
    b = b.intersect(_box);
    // What the clip can show lies where its content draws: the group and the work are kept there
    // (an inverted clip's would be the whole frame).
    const PixelBox shown = content ? contentBox(content).intersect(_box) : _box;
    b = b.intersect(shown);
    f.box = b;
    if (b.empty()) {
        // The stencil covers nothing the content draws on: all is hidden, or (inverted) nothing is.
        if (!inverted || shown.empty()) _box = PixelBox{};
        _clips.push_back(std::move(f));
        return;
    }
    f.mask = renderStencil(stencil, alphaThreshold, b);
    cairo_save(_cr.get());
    cairo_identity_matrix(_cr.get());
    _box = inverted ? shown : b;
    cairo_rectangle(_cr.get(), _box.x0, _box.y0, _box.x1 - _box.x0, _box.y1 - _box.y0);
    cairo_clip(_cr.get());
    f.outside = cairo_get_group_target(_cr.get());
    cairo_push_group(_cr.get());
    f.grouped = true;
    _clips.push_back(std::move(f));
}

void CairoRenderer::popClip() {
    if (_clips.empty()) return;
    const ClipFrame f = std::move(_clips.back());
    _clips.pop_back();
    _box = f.savedBox;
    if (!f.grouped) return;
    _queue.flush(); // the group and what lies beneath are complete before they are composited
    if (cairo_image_surface_get_format(f.outside) == CAIRO_FORMAT_ARGB32 &&
        cairo_image_surface_get_format(cairo_get_group_target(_cr.get())) == CAIRO_FORMAT_ARGB32) {
        layGroup(f);
    } else if (f.inverted) {
        // Cut the stencil's shape out of what was drawn, then lay it down.
        cairo_set_operator(_cr.get(), CAIRO_OPERATOR_DEST_OUT);
        cairo_set_source_rgba(_cr.get(), 0, 0, 0, 1);
        cairo_mask_surface(_cr.get(), f.mask.get(), f.box.x0, f.box.y0);
        cairo_pop_group_to_source(_cr.get());
        cairo_set_operator(_cr.get(), CAIRO_OPERATOR_OVER);
        cairo_paint(_cr.get());
    } else {
        cairo_pop_group_to_source(_cr.get());
        cairo_set_operator(_cr.get(), CAIRO_OPERATOR_OVER);
        cairo_mask_surface(_cr.get(), f.mask.get(), f.box.x0, f.box.y0);
    }
    cairo_restore(_cr.get());
}

void CairoRenderer::layGroup(const ClipFrame& f) {
    const CairoPattern popped(cairo_pop_group(_cr.get()));
    cairo_pattern_t* pattern = popped.get();
    cairo_surface_t* group = nullptr;
    PixelTarget px;
    cairo_surface_t* target = nullptr;
    double offX = 0, offY = 0, groupX = 0, groupY = 0;
    if (cairo_pattern_get_surface(pattern, &group) == CAIRO_STATUS_SUCCESS &&
        blitTarget(px, target, offX, offY)) {
        // In target pixels: the group's first pixel (at device -offset) and the mask's.
        cairo_surface_flush(group);
        cairo_surface_get_device_offset(group, &groupX, &groupY);
        const int gx = int(offX - groupX), gy = int(offY - groupY);
        px.x0 = std::max(px.x0, gx), px.y0 = std::max(px.y0, gy);
        px.x1 = std::min(px.x1, gx + cairo_image_surface_get_width(group));
        px.y1 = std::min(px.y1, gy + cairo_image_surface_get_height(group));
        MaskRef mask;
        mask.data = cairo_image_surface_get_data(f.mask.get());
        mask.stride = cairo_image_surface_get_stride(f.mask.get());
        mask.x0 = f.box.x0 + int(offX), mask.y0 = f.box.y0 + int(offY);
        mask.x1 = f.box.x1 + int(offX), mask.y1 = f.box.y1 + int(offY);
        if (px.x0 < px.x1 && px.y0 < px.y1)
            _queue.masked(px, group,
                          reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(group)),
                          cairo_image_surface_get_stride(group), gx, gy, f.mask.get(), mask, f.inverted);
        _queue.writesTo(target);
    }
}

} // namespace eng
