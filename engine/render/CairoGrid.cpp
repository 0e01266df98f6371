// Deformed drawing for grid effects: the content is drawn offscreen at the
// target's size, then drawn again one triangle at a time, each triangle of the
// undeformed grid mapped by an affine transform onto its moved corners.
#include "engine/render/CairoRenderer.h"

#include <cairo.h>

namespace eng {

namespace {

// The affine map taking triangle (a, b, c) onto (A, B, C); false when (a, b, c) is degenerate.
bool triangleMap(Vec2 a, Vec2 b, Vec2 c, Vec2 A, Vec2 B, Vec2 C, cairo_matrix_t& m) {
    const Vec2 e1 = b - a, e2 = c - a, f1 = B - A, f2 = C - A;
    const float det = e1.x * e2.y - e2.x * e1.y;
    if (std::fabs(det) < 1e-6f) return false;
    const float i00 = e2.y / det, i01 = -e2.x / det, i10 = -e1.y / det, i11 = e1.x / det;
    // M = F * E^-1 for the linear part, then the translation that takes a to A.
    m.xx = f1.x * i00 + f2.x * i10;
    m.xy = f1.x * i01 + f2.x * i11;
    m.yx = f1.y * i00 + f2.y * i10;
    m.yy = f1.y * i01 + f2.y * i11;
    m.x0 = A.x - (m.xx * a.x + m.xy * a.y);
    m.y0 = A.y - (m.yx * a.x + m.yy * a.y);
    return true;
}

} // namespace

void CairoRenderer::drawDeformed(const std::function<void(Renderer&)>& content, const Rect& worldRect,
                                 int cols, int rows, const Vec2* vertices) {
    if (!_cr || cols <= 0 || rows <= 0 || !vertices) return;
    cairo_surface_t* target = cairo_get_target(_cr);
    const int w = cairo_image_surface_get_width(target), h = cairo_image_surface_get_height(target);
    if (!_gridSurface || cairo_image_surface_get_width(_gridSurface) != w ||
        cairo_image_surface_get_height(_gridSurface) != h) {
        if (_gridSurface) cairo_surface_destroy(_gridSurface);
        _gridSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    }
    {
        cairo_t* clear = cairo_create(_gridSurface);
        cairo_set_operator(clear, CAIRO_OPERATOR_CLEAR);
        cairo_paint(clear);
        cairo_destroy(clear);
        CairoRenderer& r = helper(2);
        r.begin(_gridSurface, _base);
        content(r);
        r.end();
    }

    auto rest = [&](int i, int j) {
        return _base.apply({worldRect.origin.x + worldRect.size.width * float(i) / float(cols),
                            worldRect.origin.y + worldRect.size.height * float(j) / float(rows)});
    };
    auto moved = [&](int i, int j) { return _base.apply(vertices[j * (cols + 1) + i]); };
    auto triangle = [&](Vec2 a, Vec2 b, Vec2 c, Vec2 A, Vec2 B, Vec2 C) {
        cairo_matrix_t m;
        if (!triangleMap(a, b, c, A, B, C, m)) return;
        cairo_save(_cr);
        cairo_new_path(_cr);
        cairo_move_to(_cr, A.x, A.y);
        cairo_line_to(_cr, B.x, B.y);
        cairo_line_to(_cr, C.x, C.y);
        cairo_close_path(_cr);
        cairo_clip(_cr);
        cairo_transform(_cr, &m);
        cairo_set_source_surface(_cr, _gridSurface, 0, 0);
        cairo_pattern_set_extend(cairo_get_source(_cr), CAIRO_EXTEND_PAD);
        cairo_paint(_cr);
        cairo_restore(_cr);
    };

    cairo_save(_cr);
    cairo_identity_matrix(_cr);
    cairo_set_operator(_cr, CAIRO_OPERATOR_OVER);
    // Outside the grid's rectangle the content is drawn as it is.
    {
        const Vec2 p0 = rest(0, 0), p1 = rest(cols, rows);
        cairo_new_path(_cr);
        cairo_rectangle(_cr, 0, 0, w, h);
        cairo_rectangle(_cr, std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::fabs(p1.x - p0.x),
                        std::fabs(p1.y - p0.y));
        cairo_set_fill_rule(_cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_set_source_surface(_cr, _gridSurface, 0, 0);
        cairo_fill(_cr);
        cairo_set_fill_rule(_cr, CAIRO_FILL_RULE_WINDING);
    }
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) {
            const Vec2 a = rest(i, j), b = rest(i + 1, j), c = rest(i + 1, j + 1), d = rest(i, j + 1);
            const Vec2 A = moved(i, j), B = moved(i + 1, j), C = moved(i + 1, j + 1), D = moved(i, j + 1);
            triangle(a, b, c, A, B, C);
            triangle(a, c, d, A, C, D);
        }
    cairo_restore(_cr);
}

} // namespace eng
