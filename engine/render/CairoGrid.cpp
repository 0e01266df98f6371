// Deformed drawing for grid effects: the content is drawn offscreen over just
// the pixels it covers, then drawn again one triangle at a time, each triangle
// of the undeformed grid mapped by an affine transform onto its moved corners.
// Cells that miss the content cost nothing; the triangles go through our own
// blitter, which splits shared edges exactly, so the mesh shows no seams.
#include "engine/render/AffineBlit.h"
#include "engine/render/CairoRenderer.h"

#include <array>
#include <cairo.h>
#include <cmath>

namespace eng {

namespace {

// The affine map taking triangle (a, b, c) onto (A, B, C); false when (a, b, c) is degenerate.
bool triangleMap(Vec2 a, Vec2 b, Vec2 c, Vec2 A, Vec2 B, Vec2 C, AffineTransform& m) {
    const Vec2 e1 = b - a, e2 = c - a, f1 = B - A, f2 = C - A;
    const float det = e1.x * e2.y - e2.x * e1.y;
    if (std::fabs(det) < 1e-6f) return false;
    const float i00 = e2.y / det, i01 = -e2.x / det, i10 = -e1.y / det, i11 = e1.x / det;
    // M = F * E^-1 for the linear part, then the translation that takes a to A.
    m.a = f1.x * i00 + f2.x * i10;
    m.c = f1.x * i01 + f2.x * i11;
    m.b = f1.y * i00 + f2.y * i10;
    m.d = f1.y * i01 + f2.y * i11;
    m.tx = A.x - (m.a * a.x + m.c * a.y);
    m.ty = A.y - (m.b * a.x + m.d * a.y);
    return true;
}

} // namespace

// The content of a deformed drawing, drawn offscreen, and the target its triangles go to.
struct CairoRenderer::GridPicture {
    PixelBox box; // the content's device pixels, one transparent pixel wider
    int w = 0, h = 0;
    CairoSurface surface; // over `box`, on the renderer's grid pixels
    // Our blitter's target (false: cairo draws the triangles) and its offset from the device.
    bool blit = false;
    PixelTarget px;
    cairo_surface_t* target = nullptr;
    int offsetX = 0, offsetY = 0; // target pixels of the device's (0, 0)
};

void CairoRenderer::drawDeformed(const Drawing& content, const Rect& worldRect, int cols, int rows,
                                 const Vec2* vertices) {
    if (!_cr || cols <= 0 || rows <= 0 || !vertices) return;
    settleClear(false);
    _queue.flush(); // work kept back may still read the offscreen pixels of a grid drawn before
    GridPicture g;
    if (!drawGridContent(content, g)) return;
    auto rest = [&](int i, int j) {
        return _base.apply({worldRect.origin.x + worldRect.size.width * float(i) / float(cols),
                            worldRect.origin.y + worldRect.size.height * float(j) / float(rows)});
    };
    auto moved = [&](int i, int j) { return _base.apply(vertices[j * (cols + 1) + i]); };
    auto touchesContent = [&](Vec2 p, Vec2 q) {
        return std::max(p.x, q.x) > g.box.x0 && std::min(p.x, q.x) < g.box.x1 &&
               std::max(p.y, q.y) > g.box.y0 && std::min(p.y, q.y) < g.box.y1;
    };

    cairo_save(_cr.get());
    cairo_identity_matrix(_cr.get());
    cairo_set_operator(_cr.get(), CAIRO_OPERATOR_OVER);
    drawOutsideGrid(g, rest(0, 0), rest(cols, rows));
    double offX = 0, offY = 0;
    g.blit = blitTarget(g.px, g.target, offX, offY);
    g.offsetX = int(offX), g.offsetY = int(offY);
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) {
            const Vec2 a = rest(i, j), b = rest(i + 1, j), c = rest(i + 1, j + 1), d = rest(i, j + 1);
            if (!touchesContent(a, c)) continue; // the cell shows nothing of the content
            const Vec2 A = moved(i, j), B = moved(i + 1, j), C = moved(i + 1, j + 1), D = moved(i, j + 1);
            drawGridTriangle(g, {a, b, c}, {A, B, C});
            drawGridTriangle(g, {a, c, d}, {A, C, D});
        }
    if (g.blit) _queue.writesTo(g.target);
    cairo_restore(_cr.get());
}

bool CairoRenderer::drawGridContent(const Drawing& content, GridPicture& g) {
    cairo_surface_t* frame = cairo_get_target(_cr.get());
    const int fw = cairo_image_surface_get_width(frame), fh = cairo_image_surface_get_height(frame);
    // The content's pixels, one transparent pixel wider so its edges fade out under filtering.
    PixelBox box = contentBox(content);
    if (box.empty()) return false;
    box = {std::max(0, box.x0 - 1), std::max(0, box.y0 - 1), std::min(fw, box.x1 + 1),
           std::min(fh, box.y1 + 1)};
    if (box.empty()) return false;
    const int w = box.x1 - box.x0, h = box.y1 - box.y0;
    _gridPixels.resize(std::size_t(w) * h);
    g.box = box, g.w = w, g.h = h;
    g.surface.reset(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(_gridPixels.data()),
                                                        CAIRO_FORMAT_ARGB32, w, h, w * 4));
    CairoRenderer& r = helper(2);
    // Drawn in device pixels, as the frame would draw it there; read from its own pixels after.
    cairo_surface_set_device_offset(g.surface.get(), -box.x0, -box.y0);
    r.begin(g.surface.get(), _base);
    r._queue.fill({_gridPixels.data(), w * 4, 0, 0, w, h}, 0); // cleared with the content's own work
    r._queue.writesTo(g.surface.get());
    content(r);
    r.end();
    cairo_surface_set_device_offset(g.surface.get(), 0, 0);
    return true;
}

void CairoRenderer::drawOutsideGrid(const GridPicture& g, Vec2 corner, Vec2 opposite) {
    const float gx0 = std::min(corner.x, opposite.x), gy0 = std::min(corner.y, opposite.y);
    const float gx1 = std::max(corner.x, opposite.x), gy1 = std::max(corner.y, opposite.y);
    const PixelBox& box = g.box;
    if (box.x0 >= gx0 && box.y0 >= gy0 && box.x1 <= gx1 && box.y1 <= gy1) return;
    cairo_new_path(_cr.get());
    cairo_rectangle(_cr.get(), box.x0, box.y0, g.w, g.h);
    cairo_rectangle(_cr.get(), gx0, gy0, gx1 - gx0, gy1 - gy0);
    cairo_set_fill_rule(_cr.get(), CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_source_surface(_cr.get(), g.surface.get(), box.x0, box.y0);
    cairo_fill(_cr.get());
    cairo_set_fill_rule(_cr.get(), CAIRO_FILL_RULE_WINDING);
}

void CairoRenderer::drawGridTriangle(const GridPicture& g, const std::array<Vec2, 3>& rest,
                                     const std::array<Vec2, 3>& moved) {
    const auto& [a, b, c] = rest;
    const auto& [A, B, C] = moved;
    AffineTransform m;
    if (!triangleMap(a, b, c, A, B, C, m)) return;
    if (g.blit) {
        const AffineTransform fromOffscreen = AffineTransform::translation(float(g.box.x0), float(g.box.y0));
        const Vec2 corners[3] = {A, B, C};
        _queue.affine(g.px, nullptr, _gridPixels.data(), g.w * 4, g.w, g.h, m * fromOffscreen, 1.0f, corners,
                      g.offsetX, g.offsetY);
        return;
    }
    cairo_save(_cr.get());
    cairo_new_path(_cr.get());
    cairo_move_to(_cr.get(), A.x, A.y);
    cairo_line_to(_cr.get(), B.x, B.y);
    cairo_line_to(_cr.get(), C.x, C.y);
    cairo_close_path(_cr.get());
    cairo_clip(_cr.get());
    const cairo_matrix_t cm{m.a, m.b, m.c, m.d, m.tx, m.ty};
    cairo_transform(_cr.get(), &cm);
    cairo_set_source_surface(_cr.get(), g.surface.get(), g.box.x0, g.box.y0);
    cairo_paint(_cr.get());
    cairo_restore(_cr.get());
}

} // namespace eng
