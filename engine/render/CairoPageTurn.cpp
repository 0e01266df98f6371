// The page-turn transition for the cairo renderer: the turning scene is drawn
// offscreen, then shown as a page whose bottom-right corner folds over towards
// the top-left along a straight fold line, with the back of the paper on the
// folded flap and soft shadows on both sides of the fold.
#include "engine/render/CairoRenderer.h"

#include "engine/render/CairoHandle.h"
#include "engine/render/RasterPool.h"

#include <algorithm>
#include <array>
#include <cairo.h>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace eng {

namespace {

// The part of a convex polygon on one side of the line s(X) = dist, s(X) = (X - c) . u.
std::vector<Vec2> clipPolygon(const std::vector<Vec2>& poly, Vec2 c, Vec2 u, float dist, bool keepBelow) {
    std::vector<Vec2> out;
    auto side = [&](Vec2 p) {
        const float s = (p - c).dot(u) - dist;
        return keepBelow ? -s : s;
    };
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
        const float sa = side(a), sb = side(b);
        if (sa >= 0) out.push_back(a);
        if ((sa >= 0) != (sb >= 0)) out.push_back(Vec2::lerp(a, b, sa / (sa - sb)));
    }
    return out;
}

void pathOf(cairo_t* cr, const std::vector<Vec2>& poly, Vec2 offset = {}) {
    cairo_new_path(cr);
    for (std::size_t i = 0; i < poly.size(); ++i)
        (i ? cairo_line_to : cairo_move_to)(cr, poly[i].x + offset.x, poly[i].y + offset.y);
    cairo_close_path(cr);
}

// The fold's geometry in frame pixels (y down).
struct Fold {
    std::vector<Vec2> flat, folded, flap; // the page lying flat, the part turned away, the flap
    cairo_matrix_t mirror;                // reflection across the fold line
    Vec2 onFold, u;                       // a point of the fold line; the direction it moves in
    float dist;                           // how far the fold line has moved from c along u
    Vec2 c;                               // the corner that folds
    float W, H, scale;                    // the page's size in pixels; pixels per point, at least 1
};

// The fold of a w x h page turned by `t` (0..1 of the way): its bottom-right corner c folds along
// direction u.
Fold foldAt(float t, int w, int h, float scale) {
    Fold f{};
    f.W = float(w), f.H = float(h), f.scale = scale;
    f.c = {f.W, f.H};
    f.u = Vec2{-1.0f, -0.45f}.normalized();
    const Vec2 c = f.c, u = f.u;
    const float reach = (Vec2{0, 0} - c).dot(u);
    f.dist = t * reach;
    f.onFold = c + u * f.dist;
    const std::vector<Vec2> sheet = {{0, 0}, {f.W, 0}, {f.W, f.H}, {0, f.H}};
    f.flat = clipPolygon(sheet, c, u, f.dist, false);
    f.folded = clipPolygon(sheet, c, u, f.dist, true);
    // Reflection across the fold line: X' = X + 2 (dist - s(X)) u.
    const float k = 2 * (f.dist + c.dot(u));
    f.mirror = {1 - 2 * u.x * u.x, -2 * u.x * u.y, -2 * u.x * u.y, 1 - 2 * u.y * u.y, k * u.x, k * u.y};
    for (Vec2 p : f.folded)
        f.flap.push_back(p + u * (2 * (f.dist - (p - c).dot(u))));
    return f;
}

constexpr int kFoldBandRows = 64;

// Sets a linear gradient from `from` to `to` through the (offset, r, g, b, a) stops as the source.
void setGradient(cairo_t* cr, Vec2 from, Vec2 to, std::initializer_list<std::array<double, 5>> stops) {
    const CairoPattern g(cairo_pattern_create_linear(from.x, from.y, to.x, to.y));
    for (const auto& s : stops)
        cairo_pattern_add_color_stop_rgba(g.get(), s[0], s[1], s[2], s[3], s[4]);
    cairo_set_source(cr, g.get());
}

// The shadow the page casts on the revealed scene beside the fold.
void drawShadowBeneath(cairo_t* cr, const Fold& f) {
    pathOf(cr, f.folded);
    setGradient(cr, f.onFold, f.onFold - f.u * 28 * f.scale, {{0, 0, 0, 0, 0.45}, {1, 0, 0, 0, 0}});
    cairo_fill(cr);
}

// The back of the paper: a warm sheet where the front shows through faintly, mirrored, with the
// curvature over it (darker at the fold, a highlight a little way in, a slight fall-off at the tip).
void drawPaperBack(cairo_t* cr, cairo_surface_t* page, const Fold& f) {
    cairo_save(cr);
    pathOf(cr, f.flap);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 0.97, 0.94, 0.89);
    cairo_paint(cr);
    const CairoPattern through(cairo_pattern_create_for_surface(page));
    cairo_matrix_t inv = f.mirror;
    cairo_matrix_invert(&inv);
    cairo_pattern_set_matrix(through.get(), &inv);
    // A mirror image at the page's own scale, seen faintly: its nearest pixels are as good as a
    // filtered sample through the mirror's turn, which took pixman's slowest path (the better
    // part of a tall phone's frame in a browser).
    cairo_pattern_set_filter(through.get(), CAIRO_FILTER_FAST);
    cairo_set_source(cr, through.get());
    cairo_paint_with_alpha(cr, 0.16);
    const float span = std::max(1.0f, 2 * (f.dist - (Vec2{f.W, f.H} - f.c).dot(f.u)));
    setGradient(cr, f.onFold, f.onFold + f.u * span,
                {{0.0, 0.25, 0.15, 0.08, 0.35},
                 {0.12, 1, 1, 1, 0.25},
                 {0.35, 1, 1, 1, 0},
                 {1.0, 0.25, 0.15, 0.08, 0.12}});
    cairo_paint(cr);
    cairo_restore(cr);
}

// What the fold shows over the scene beneath, drawn by cairo on `cr` (any rows of the frame).
void drawFold(cairo_t* cr, cairo_surface_t* page, const Fold& f) {
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    if (f.folded.size() >= 3) drawShadowBeneath(cr, f);
    // The part of the page still lying flat.
    if (f.flat.size() >= 3) {
        pathOf(cr, f.flat);
        cairo_set_source_surface(cr, page, 0, 0);
        cairo_fill(cr);
    }
    if (f.flap.size() < 3) return;
    // The flap's soft shadow on the flat page.
    cairo_save(cr);
    pathOf(cr, f.flat);
    cairo_clip(cr);
    pathOf(cr, f.flap, Vec2{5, 6} * f.scale);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.22);
    cairo_fill(cr);
    cairo_restore(cr);
    drawPaperBack(cr, page, f);
    pathOf(cr, f.flap);
    cairo_set_source_rgba(cr, 0.35, 0.22, 0.14, 0.35);
    cairo_set_line_width(cr, f.scale);
    cairo_stroke(cr);
}

// Draws the fold over the whole of `target` in bands of rows of a fixed height on the raster's
// threads: each band draws through its own cairo objects (wrappers of the frame's rows and of the
// page), and the same bands are cut on every machine, whatever its threads, so the frame is the
// same everywhere.
void drawFoldInBands(cairo_surface_t* target, cairo_surface_t* page, const Fold& fold) {
    const int w = cairo_image_surface_get_width(target), h = cairo_image_surface_get_height(target);
    unsigned char* frame = cairo_image_surface_get_data(target);
    const int frameStride = cairo_image_surface_get_stride(target);
    const cairo_format_t frameFormat = cairo_image_surface_get_format(target);
    const int bands = (h + kFoldBandRows - 1) / kFoldBandRows;
    RasterPool::shared().run(bands, [&](int band) {
        const int y0 = band * kFoldBandRows, y1 = std::min(h, y0 + kFoldBandRows);
        const CairoSurface rows(cairo_image_surface_create_for_data(frame + std::size_t(y0) * frameStride,
                                                                    frameFormat, w, y1 - y0, frameStride));
        cairo_surface_set_device_offset(rows.get(), 0, -y0);
        const CairoSurface pageView(cairo_image_surface_create_for_data(
            cairo_image_surface_get_data(page), CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(page),
            cairo_image_surface_get_height(page), cairo_image_surface_get_stride(page)));
        drawFold(CairoContext(cairo_create(rows.get())).get(), pageView.get(), fold);
        cairo_surface_flush(rows.get());
    });
    cairo_surface_mark_dirty(target);
}

} // namespace

cairo_surface_t* CairoRenderer::drawPage(const Drawing& page, int w, int h) {
    cairo_surface_t* const surface = pageOfSize(w, h);
    if (!surface) return nullptr;
    {
        const CairoContext clear(cairo_create(surface));
        cairo_set_operator(clear.get(), CAIRO_OPERATOR_SOURCE);
        cairo_set_source_rgba(clear.get(), _clearColor.r / 255.0, _clearColor.g / 255.0,
                              _clearColor.b / 255.0, _clearColor.a / 255.0);
        cairo_paint(clear.get());
    }
    CairoRenderer& r = helper(1);
    r.begin(surface, _base);
    page(r);
    r.end();
    return surface;
}

void CairoRenderer::drawPageTurn(const Drawing& page, const Drawing& beneath, float fold) {
    if (!_cr) return;
    settleClear(false);
    if (fold <= 0) return page(*this);
    if (fold >= 1) return beneath(*this);
    cairo_surface_t* target = cairo_get_target(_cr.get());
    const int w = cairo_image_surface_get_width(target), h = cairo_image_surface_get_height(target);
    const Fold f = foldAt(fold, w, h, std::max(1.0f, _pixelScale));

    // The scene beneath shows only where the page has turned away (the page lying flat is opaque
    // and covers the rest): it is drawn within that part's box alone, a pixel of the fold line's
    // edge to spare.
    PixelBox turned{w, h, 0, 0};
    for (const Vec2 p : f.folded) {
        turned.x0 = std::min(turned.x0, int(std::floor(p.x)) - 1),
        turned.y0 = std::min(turned.y0, int(std::floor(p.y)) - 1);
        turned.x1 = std::max(turned.x1, int(std::ceil(p.x)) + 1),
        turned.y1 = std::max(turned.y1, int(std::ceil(p.y)) + 1);
    }
    const PixelBox whole = _box;
    _box = _box.intersect(turned);
    if (!_box.empty()) {
        cairo_save(_cr.get());
        cairo_identity_matrix(_cr.get());
        cairo_rectangle(_cr.get(), _box.x0, _box.y0, _box.x1 - _box.x0, _box.y1 - _box.y0);
        cairo_clip(_cr.get());
        beneath(*this);
        cairo_restore(_cr.get());
    }
    _box = whole;

    // The page drawn offscreen at the same scale, on a frame-sized picture kept while the page turns
    // (end() gives it back after a drawing without one).
    cairo_surface_t* const pageSurface = drawPage(page, w, h);
    if (!pageSurface) return;

    _queue.flush(); // the scene beneath is drawn before cairo draws over it
    cairo_surface_flush(target);
    cairo_surface_flush(pageSurface);
    if (cairo_get_group_target(_cr.get()) != target) {
        // Inside a group (never for a scene's transition): drawn in one go where cairo draws now.
        cairo_save(_cr.get());
        cairo_identity_matrix(_cr.get());
        drawFold(_cr.get(), pageSurface, f);
        cairo_restore(_cr.get());
        return;
    }
    drawFoldInBands(target, pageSurface, f);
}

} // namespace eng
