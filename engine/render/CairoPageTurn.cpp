// The page-turn transition for the cairo renderer: the turning scene is drawn
// offscreen, then shown as a page whose bottom-right corner folds over towards
// the top-left along a straight fold line, with the back of the paper on the
// folded flap and soft shadows on both sides of the fold.
#include "engine/render/CairoRenderer.h"

#include "engine/render/RasterPool.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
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
    float dist;
    Vec2 c;
    float W, H, scale;
};

constexpr int kFoldBandRows = 64;

// What the fold shows over the scene beneath, drawn by cairo on `cr` (any rows of the frame).
void drawFold(cairo_t* cr, cairo_surface_t* page, const Fold& f) {
    const std::vector<Vec2>& flat = f.flat;
    const std::vector<Vec2>& folded = f.folded;
    const std::vector<Vec2>& flap = f.flap;
    const cairo_matrix_t& mirror = f.mirror;
    const Vec2 onFold = f.onFold, u = f.u, c = f.c;
    const float dist = f.dist, W = f.W, H = f.H, scale = f.scale;
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);

    // Shadow the page casts on the revealed scene beside the fold.
    if (folded.size() >= 3) {
        pathOf(cr, folded);
        cairo_pattern_t* g = cairo_pattern_create_linear(onFold.x, onFold.y, onFold.x - u.x * 28 * scale,
                                                         onFold.y - u.y * 28 * scale);
        cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, 0.45);
        cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
    // The part of the page still lying flat.
    if (flat.size() >= 3) {
        pathOf(cr, flat);
        cairo_set_source_surface(cr, page, 0, 0);
        cairo_fill(cr);
    }
    if (flap.size() >= 3) {
        // The flap's soft shadow on the flat page.
        cairo_save(cr);
        pathOf(cr, flat);
        cairo_clip(cr);
        pathOf(cr, flap, Vec2{5, 6} * scale);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.22);
        cairo_fill(cr);
        cairo_restore(cr);
        // The back of the paper: a warm sheet where the front shows through faintly, mirrored.
        cairo_save(cr);
        pathOf(cr, flap);
        cairo_clip(cr);
        cairo_set_source_rgb(cr, 0.97, 0.94, 0.89);
        cairo_paint(cr);
        cairo_pattern_t* through = cairo_pattern_create_for_surface(page);
        cairo_matrix_t inv = mirror;
        cairo_matrix_invert(&inv);
        cairo_pattern_set_matrix(through, &inv);
        cairo_set_source(cr, through);
        cairo_paint_with_alpha(cr, 0.16);
        cairo_pattern_destroy(through);
        // Curvature: darker at the fold, a highlight a little way in, a slight fall-off at the tip.
        const float span = std::max(1.0f, 2 * (dist - (Vec2{W, H} - c).dot(u)));
        cairo_pattern_t* g =
            cairo_pattern_create_linear(onFold.x, onFold.y, onFold.x + u.x * span, onFold.y + u.y * span);
        cairo_pattern_add_color_stop_rgba(g, 0.0, 0.25, 0.15, 0.08, 0.35);
        cairo_pattern_add_color_stop_rgba(g, 0.12, 1, 1, 1, 0.25);
        cairo_pattern_add_color_stop_rgba(g, 0.35, 1, 1, 1, 0);
        cairo_pattern_add_color_stop_rgba(g, 1.0, 0.25, 0.15, 0.08, 0.12);
        cairo_set_source(cr, g);
        cairo_paint(cr);
        cairo_pattern_destroy(g);
        cairo_restore(cr);
        pathOf(cr, flap);
        cairo_set_source_rgba(cr, 0.35, 0.22, 0.14, 0.35);
        cairo_set_line_width(cr, scale);
        cairo_stroke(cr);
    }
}

} // namespace

void CairoRenderer::drawPageTurn(Node& out, Node& in, float progress, bool backwards,
                                 const DrawState& parent) {
    if (!_cr) return;
    settleClear(false);
    Node& page = backwards ? in : out;
    Node& under = backwards ? out : in;
    float t = std::clamp(backwards ? 1.0f - progress : progress, 0.0f, 1.0f);
    t = t * t * (3 - 2 * t); // eases in and out like a hand turning the page

    cairo_surface_t* target = cairo_get_target(_cr);
    const int w = cairo_image_surface_get_width(target), h = cairo_image_surface_get_height(target);
    if (t <= 0) return page.visit(*this, parent);
    under.visit(*this, parent);
    if (t >= 1) return;

    // The page drawn offscreen at the same scale, on a frame-sized picture kept while the page turns
    // (end() gives it back after a drawing without one).
    cairo_surface_t* const pageSurface = pageOfSize(w, h);
    if (!pageSurface) return;
    {
        cairo_t* clear = cairo_create(pageSurface);
        cairo_set_operator(clear, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_rgba(clear, _clearColor.r / 255.0, _clearColor.g / 255.0, _clearColor.b / 255.0,
                              _clearColor.a / 255.0);
        cairo_paint(clear);
        cairo_destroy(clear);
        CairoRenderer& r = helper(1);
        r.begin(pageSurface, _base);
        page.visit(r, parent);
        r.end();
    }

    // Fold geometry in target pixels (y down): the corner c folds along direction u.
    const float W = float(w), H = float(h);
    const Vec2 c{W, H};
    const Vec2 u = Vec2{-1.0f, -0.45f}.normalized();
    const float reach = (Vec2{0, 0} - c).dot(u);
    const float dist = t * reach;
    const std::vector<Vec2> sheet = {{0, 0}, {W, 0}, {W, H}, {0, H}};
    const std::vector<Vec2> flat = clipPolygon(sheet, c, u, dist, false);
    const std::vector<Vec2> folded = clipPolygon(sheet, c, u, dist, true);
    // Reflection across the fold line: X' = X + 2 (dist - s(X)) u.
    const float k = 2 * (dist + c.dot(u));
    const cairo_matrix_t mirror = {1 - 2 * u.x * u.x, -2 * u.x * u.y, -2 * u.x * u.y,
                                   1 - 2 * u.y * u.y, k * u.x,        k * u.y};
    std::vector<Vec2> flap;
    for (Vec2 p : folded)
        flap.push_back(p + u * (2 * (dist - (p - c).dot(u))));
    const Vec2 onFold = c + u * dist;
    const float scale = std::max(1.0f, _pixelScale);

    _queue.flush(); // the scene beneath is drawn before cairo draws over it
    cairo_surface_flush(target);
    cairo_surface_flush(pageSurface);
    const Fold fold{flat, folded, flap, mirror, onFold, u, dist, c, W, H, scale};
    if (cairo_get_group_target(_cr) != target) {
        // Inside a group (never for a scene's transition): drawn in one go where cairo draws now.
        cairo_save(_cr);
        cairo_identity_matrix(_cr);
        drawFold(_cr, pageSurface, fold);
        cairo_restore(_cr);
        return;
    }
    // In bands of rows of a fixed height on the raster's threads: each band draws through its own
    // cairo objects (wrappers of the frame's rows and of the page), and the same bands are cut on
    // every machine, whatever its threads, so the frame is the same everywhere.
    unsigned char* frame = cairo_image_surface_get_data(target);
    const int frameStride = cairo_image_surface_get_stride(target);
    const cairo_format_t frameFormat = cairo_image_surface_get_format(target);
    const int bands = (h + kFoldBandRows - 1) / kFoldBandRows;
    RasterPool::shared().run(bands, [&](int band) {
        const int y0 = band * kFoldBandRows, y1 = std::min(h, y0 + kFoldBandRows);
        cairo_surface_t* rows = cairo_image_surface_create_for_data(frame + std::size_t(y0) * frameStride,
                                                                    frameFormat, w, y1 - y0, frameStride);
        cairo_surface_set_device_offset(rows, 0, -y0);
        cairo_surface_t* pageView = cairo_image_surface_create_for_data(
            cairo_image_surface_get_data(pageSurface), CAIRO_FORMAT_ARGB32, w, h,
            cairo_image_surface_get_stride(pageSurface));
        cairo_t* cr = cairo_create(rows);
        drawFold(cr, pageView, fold);
        cairo_destroy(cr);
        cairo_surface_flush(rows);
        cairo_surface_destroy(pageView);
        cairo_surface_destroy(rows);
    });
    cairo_surface_mark_dirty(target);
}

} // namespace eng
