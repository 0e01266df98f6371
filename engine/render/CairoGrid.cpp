// Deformed drawing for grid effects: the content is drawn offscreen over just
// the pixels it covers, then drawn again one triangle at a time, each triangle
// of the undeformed grid mapped by an affine transform onto its moved corners.
// Cells that miss the content cost nothing; the triangles go through our own
// blitter, which splits shared edges exactly, so the mesh shows no seams.
#include "engine/render/AffineBlit.h"
#include "engine/render/CairoRenderer.h"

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

void CairoRenderer::drawDeformed(const Drawing& content, const Rect& worldRect, int cols, int rows,
                                 const Vec2* vertices) {
    if (!_cr || cols <= 0 || rows <= 0 || !vertices) return;
    settleClear(false);
    _queue.flush(); // work kept back may still read the offscreen pixels of a grid drawn before
    cairo_surface_t* frame = cairo_get_target(_cr);
    const int fw = cairo_image_surface_get_width(frame), fh = cairo_image_surface_get_height(frame);
    // The content's pixels, one transparent pixel wider so its edges fade out under filtering.
    PixelBox box = contentBox(content);
    if (box.empty()) return;
    box = {std::max(0, box.x0 - 1), std::max(0, box.y0 - 1), std::min(fw, box.x1 + 1),
           std::min(fh, box.y1 + 1)};
    if (box.empty()) return;
    const int w = box.x1 - box.x0, h = box.y1 - box.y0;
    _gridPixels.resize(std::size_t(w) * h);
    cairo_surface_t* offscreen = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(_gridPixels.data()), CAIRO_FORMAT_ARGB32, w, h, w * 4);
    {
        CairoRenderer& r = helper(2);
        r.begin(offscreen, AffineTransform::translation(float(-box.x0), float(-box.y0)) * _base);
        r._queue.fill({_gridPixels.data(), w * 4, 0, 0, w, h}, 0); // cleared with the content's own work
        r._queue.writesTo(offscreen);
        content(r);
        r.end();
    }

    auto rest = [&](int i, int j) {
        return _base.apply({worldRect.origin.x + worldRect.size.width * float(i) / float(cols),
                            worldRect.origin.y + worldRect.size.height * float(j) / float(rows)});
    };
    auto moved = [&](int i, int j) { return _base.apply(vertices[j * (cols + 1) + i]); };
    auto touchesContent = [&](Vec2 p, Vec2 q) {
        return std::max(p.x, q.x) > box.x0 && std::min(p.x, q.x) < box.x1 && std::max(p.y, q.y) > box.y0 &&
               std::min(p.y, q.y) < box.y1;
    };

    cairo_save(_cr);
    cairo_identity_matrix(_cr);
    cairo_set_operator(_cr, CAIRO_OPERATOR_OVER);
    // Outside the grid's rectangle the content is drawn as it is.
    const Vec2 g0 = rest(0, 0), g1 = rest(cols, rows);
    const float gx0 = std::min(g0.x, g1.x), gy0 = std::min(g0.y, g1.y);
    const float gx1 = std::max(g0.x, g1.x), gy1 = std::max(g0.y, g1.y);
    if (box.x0 < gx0 || box.y0 < gy0 || box.x1 > gx1 || box.y1 > gy1) {
        cairo_new_path(_cr);
        cairo_rectangle(_cr, box.x0, box.y0, w, h);
        cairo_rectangle(_cr, gx0, gy0, gx1 - gx0, gy1 - gy0);
        cairo_set_fill_rule(_cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_set_source_surface(_cr, offscreen, box.x0, box.y0);
        cairo_fill(_cr);
        cairo_set_fill_rule(_cr, CAIRO_FILL_RULE_WINDING);
    }

    PixelTarget px;
    cairo_surface_t* target = nullptr;
    double offX = 0, offY = 0;
    const bool blit = blitTarget(px, target, offX, offY);
    const AffineTransform fromOffscreen = AffineTransform::translation(float(box.x0), float(box.y0));
    const Vec2 shift{float(offX), float(offY)};
    auto triangle = [&](Vec2 a, Vec2 b, Vec2 c, Vec2 A, Vec2 B, Vec2 C) {
        AffineTransform m;
        if (!triangleMap(a, b, c, A, B, C, m)) return;
        if (blit) {
            const Vec2 corners[3] = {A + shift, B + shift, C + shift};
            _queue.affine(px, nullptr, _gridPixels.data(), w * 4, w, h,
                          AffineTransform::translation(shift.x, shift.y) * m * fromOffscreen, 1.0f, corners);
            return;
        }
        cairo_save(_cr);
        cairo_new_path(_cr);
        cairo_move_to(_cr, A.x, A.y);
        cairo_line_to(_cr, B.x, B.y);
        cairo_line_to(_cr, C.x, C.y);
        cairo_close_path(_cr);
        cairo_clip(_cr);
        const cairo_matrix_t cm{m.a, m.b, m.c, m.d, m.tx, m.ty};
        cairo_transform(_cr, &cm);
        cairo_set_source_surface(_cr, offscreen, box.x0, box.y0);
        cairo_paint(_cr);
        cairo_restore(_cr);
    };
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) {
            const Vec2 a = rest(i, j), b = rest(i + 1, j), c = rest(i + 1, j + 1), d = rest(i, j + 1);
            if (!touchesContent(a, c)) continue; // the cell shows nothing of the content
            const Vec2 A = moved(i, j), B = moved(i + 1, j), C = moved(i + 1, j + 1), D = moved(i, j + 1);
            triangle(a, b, c, A, B, C);
            triangle(a, c, d, A, C, D);
        }
    if (blit) _queue.writesTo(target);
    cairo_restore(_cr);
    cairo_surface_destroy(offscreen);
}

} // namespace eng
