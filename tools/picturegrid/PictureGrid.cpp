#include "tools/picturegrid/PictureGrid.h"

#include <cairo.h>

#include <algorithm>
#include <memory>

namespace mm::grid {

namespace {

constexpr int kMargin = 12, kGap = 26, kLabels = 30;

struct SurfaceFree {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextFree {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceFree>;
using Context = std::unique_ptr<cairo_t, ContextFree>;

void checkerboard(cairo_t* cr, double x, double y, double w, double h) {
    const double sq = 8;
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    for (double yy = y; yy < y + h; yy += sq)
        for (double xx = x; xx < x + w; xx += sq) {
            const double grey = (int((xx - x) / sq) + int((yy - y) / sq)) % 2 ? 0.86 : 0.95;
            cairo_set_source_rgb(cr, grey, grey, grey);
            cairo_rectangle(cr, xx, yy, sq, sq);
            cairo_fill(cr);
        }
    cairo_restore(cr);
}

// Text centred in a width, cut from the left with "…" when it does not fit.
void label(cairo_t* cr, std::string text, double cx, double y, double width) {
    std::string shown = text;
    cairo_text_extents_t ext;
    cairo_text_extents(cr, shown.c_str(), &ext);
    while (ext.x_advance > width && text.size() > 1) {
        text.erase(0, 1);
        shown = "\u2026" + text;
        cairo_text_extents(cr, shown.c_str(), &ext);
    }
    cairo_move_to(cr, cx - ext.x_advance / 2, y);
    cairo_show_text(cr, shown.c_str());
}

} // namespace

Result write(const std::string& outPng, const std::vector<Cell>& cells, const Layout& layout) {
    Result result;
    if (cells.empty() || layout.columns <= 0) {
        result.error = "no pictures";
        return result;
    }
    const int cellW = layout.pictureWidth + kGap, cellH = layout.pictureHeight + kLabels;
    const int columns = std::min<int>(layout.columns, static_cast<int>(cells.size()));
    const int rows = static_cast<int>((cells.size() + columns - 1) / columns);
    Surface sheet(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kMargin * 2 + columns * cellW,
                                             kMargin * 2 + rows * cellH));
    Context cr(cairo_create(sheet.get()));
    cairo_set_source_rgb(cr.get(), 1, 1, 1);
    cairo_paint(cr.get());
    cairo_select_font_face(cr.get(), "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const double x = kMargin + double(i % columns) * cellW + kGap / 2.0;
        const double y = kMargin + double(i / columns) * cellH;
        if (layout.checkerboard) checkerboard(cr.get(), x, y, layout.pictureWidth, layout.pictureHeight);
        Surface picture(cairo_image_surface_create_from_png(cells[i].picture.c_str()));
        std::string note = cells[i].note;
        if (cairo_surface_status(picture.get()) == CAIRO_STATUS_SUCCESS) {
            const int w = cairo_image_surface_get_width(picture.get());
            const int h = cairo_image_surface_get_height(picture.get());
            if (note.empty()) note = std::to_string(w) + " \u00d7 " + std::to_string(h);
            const double s =
                std::min({1.0, double(layout.pictureWidth) / w, double(layout.pictureHeight) / h});
            cairo_save(cr.get());
            cairo_translate(cr.get(), x + (layout.pictureWidth - w * s) / 2,
                            y + (layout.pictureHeight - h * s) / 2);
            cairo_scale(cr.get(), s, s);
            cairo_set_source_surface(cr.get(), picture.get(), 0, 0);
            cairo_paint(cr.get());
            cairo_restore(cr.get());
        } else {
            ++result.unreadable;
            note = "unreadable";
        }
        cairo_set_source_rgb(cr.get(), 0.15, 0.1, 0.05);
        cairo_set_font_size(cr.get(), layout.titleSize);
        label(cr.get(), cells[i].title, x + layout.pictureWidth / 2.0, y + layout.pictureHeight + 12,
              cellW - 6);
        cairo_set_source_rgb(cr.get(), 0.45, 0.4, 0.35);
        cairo_set_font_size(cr.get(), 10);
        label(cr.get(), note, x + layout.pictureWidth / 2.0, y + layout.pictureHeight + 24, cellW - 6);
    }
    cr.reset();
    if (cairo_surface_write_to_png(sheet.get(), outPng.c_str()) != CAIRO_STATUS_SUCCESS) {
        result.error = "cannot write " + outPng;
        return result;
    }
    result.written = true;
    return result;
}

} // namespace mm::grid
