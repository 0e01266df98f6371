// The page-turn transition for the cairo renderer: the turning scene is drawn
// offscreen, then shown as a page whose bottom-right corner folds over towards
// the top-left along a straight fold line (PageFold), over the scene beneath.
#include "engine/render/CairoRenderer.h"

#include "engine/render/CairoHandle.h"
#include "engine/render/PageFold.h"

#include <algorithm>
#include <cairo.h>

namespace eng {

cairo_surface_t* CairoRenderer::drawPage(const Drawing& page, int w, int h) {
    cairo_surface_t* const surface = keptOfSize(_page, w, h);
    if (!surface) return nullptr;
    CairoRenderer& r = helper(1);
    r.setClearColor(_clearColor);
    r.begin(surface, _base);
    r.drawBoxes({PixelBox{0, 0, w, h}}, [&](const PixelBox&) { page(r); });
    r.end();
    _page.valid = false; // what it holds is not kept track of
    return surface;
}

void CairoRenderer::drawPageTurn(const Drawing& page, const Drawing& beneath, float fold) {
    if (!_cr) return;
    settleClear(false);
    if (fold <= 0) return page(*this);
    cairo_surface_t* target = cairo_get_target(_cr.get());
    const int w = cairo_image_surface_get_width(target), h = cairo_image_surface_get_height(target);
    const PageFold f(fold, w, h, std::max(1.0f, _pixelScale));
    // The page prepared for the frame's own page turn; any other page turn (within the one beneath)
    // draws its page.
    const bool prepared = _pagePrepared && _clips.empty();
    _pagePrepared = false;
    // An opaque page hides what lies beneath but where it has turned away.
    withBox(fold < 1 && _clearColor.a == 255 ? _box.intersect(f.turnedAway()) : _box, beneath);
    _pagePrepared = prepared;
    if (fold >= 1) return;

    // The page drawn offscreen at the same scale, on a frame-sized picture kept while the page turns
    // (end() gives it back after a drawing without one).
    cairo_surface_t* const pageSurface = prepared ? _page.surface.get() : drawPage(page, w, h);
    if (!pageSurface) return;
    PixelTarget px;
    cairo_surface_t* drawn = nullptr;
    double offX = 0, offY = 0;
    if (!blitTarget(px, drawn, offX, offY)) return;
    cairo_surface_flush(pageSurface);
    _queue.fold(px, pageSurface, f, int(offX), int(offY));
    _queue.writesTo(drawn);
}

} // namespace eng
