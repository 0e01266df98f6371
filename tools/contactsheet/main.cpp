// contactsheet OUT.png ROOT: draws every PNG under ROOT (except OUT) on one grid, each scaled
// into its cell over a checkerboard (so transparency shows) with its path and pixel size.
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Collects the PNG paths under a folder, sorts them, sizes one sheet to hold them all and fills it
// cell by cell with a backdrop, the picture and two lines of text. The row pitch is kCell + kLabel
// - 20 = 190 and the column pitch 176; the sheet height and the cell positions both use that row
// formula, so they must change together. An unreadable picture keeps its cell and turns the exit
// code to 1, but the sheet is still written.
constexpr int kCell = 176, kPicture = 150, kLabel = 34, kColumns = 8, kMargin = 12;

void checkerboard(cairo_t* cr, double x, double y, double w, double h) {
    const double sq = 8;
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    // 150 is not a multiple of 8, so the last squares would stick out by 2 pixels without the
    // clip. The restore at the end lifts it again for later drawing.
    cairo_clip(cr);
    for (double yy = y; yy < y + h; yy += sq)
        for (double xx = x; xx < x + w; xx += sq) {
            // Counted from the box's own corner, so every box starts with a light square wherever
            // it lies on the sheet.
            const bool dark = (int((xx - x) / sq) + int((yy - y) / sq)) % 2;
            cairo_set_source_rgb(cr, dark ? 0.86 : 0.95, dark ? 0.86 : 0.95, dark ? 0.86 : 0.95);
            cairo_rectangle(cr, xx, yy, sq, sq);
            cairo_fill(cr);
        }
    cairo_restore(cr);
}

// Draws text centred in a width, cutting from the left with "…" when it does not fit.
void label(cairo_t* cr, std::string text, double cx, double y, double width) {
    std::string shown = text;
    cairo_text_extents_t ext;
    // Measured with the font size set at that moment, so callers must set the size before calling.
    cairo_text_extents(cr, shown.c_str(), &ext);
    // Stops at one remaining byte, so the loop ends even when nothing fits.
    while (ext.x_advance > width && text.size() > 1) {
        text.erase(0, 1);
        // Built anew from the shortened text, which itself never holds the ellipsis.
        shown = "\u2026" + text;
        cairo_text_extents(cr, shown.c_str(), &ext);
    }
    cairo_move_to(cr, cx - ext.x_advance / 2, y);
    cairo_show_text(cr, shown.c_str());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: contactsheet OUT.png ROOT\n");
        return 2;
    }
    // Made absolute so that the sheet from an earlier run is recognised and skipped during the
    // walk.
    const fs::path out = fs::absolute(argv[1]), root = argv[2];
    std::vector<fs::path> files;
    std::error_code ec;
    // The error-code forms do not throw. A ROOT that cannot be opened gives an empty list and ends
    // at the message below.
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".png" && fs::absolute(it->path()) != out)
            files.push_back(fs::relative(it->path(), root));
    // Directory order is unspecified; sorting gives the same sheet for the same files.
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        std::fprintf(stderr, "contactsheet: no PNG under %s\n", argv[2]);
        return 1;
    }
    // Rounds up: 9 files give (9 + 7) / 8 = 2 rows, and so a sheet of 1432 by 404.
    const int rows = int((files.size() + kColumns - 1) / kColumns);
    const int width = kMargin * 2 + kColumns * kCell, height = kMargin * 2 + rows * (kCell + kLabel - 20);
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    int failed = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const double x = kMargin + double(i % kColumns) * kCell + (kCell - kPicture) / 2.0;
        const double y = kMargin + double(i / kColumns) * (kCell + kLabel - 20);
        checkerboard(cr, x, y, kPicture, kPicture);
        // On failure cairo returns a surface in an error state, not null, so the status is what to
        // test and the destroy below fits both cases.
        cairo_surface_t* pic = cairo_image_surface_create_from_png((root / files[i]).c_str());
        std::string size = "unreadable";
        if (cairo_surface_status(pic) == CAIRO_STATUS_SUCCESS) {
            const int w = cairo_image_surface_get_width(pic), h = cairo_image_surface_get_height(pic);
            size = std::to_string(w) + " \u00d7 " + std::to_string(h);
            // Shrinks but never enlarges: 300 by 100 gets 0.5 and becomes 150 by 50, while a 20
            // pixel icon stays at its size.
            const double s = std::min(1.0, std::min(double(kPicture) / w, double(kPicture) / h));
            cairo_save(cr);
            // Moving before scaling keeps the centring offsets in sheet pixels.
            cairo_translate(cr, x + (kPicture - w * s) / 2, y + (kPicture - h * s) / 2);
            cairo_scale(cr, s, s);
            cairo_set_source_surface(cr, pic, 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
        } else {
            ++failed;
        }
        cairo_surface_destroy(pic);
        cairo_set_source_rgb(cr, 0.15, 0.1, 0.05);
        cairo_set_font_size(cr, 10);
        label(cr, files[i].string(), x + kPicture / 2.0, y + kPicture + 12, kCell - 6);
        cairo_set_source_rgb(cr, 0.45, 0.4, 0.35);
        label(cr, size, x + kPicture / 2.0, y + kPicture + 24, kCell - 6);
    }
    cairo_destroy(cr);
    const cairo_status_t st = cairo_surface_write_to_png(sheet, out.c_str());
    cairo_surface_destroy(sheet);
    if (st != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "contactsheet: cannot write %s\n", out.c_str());
        return 1;
    }
    if (failed) std::fprintf(stderr, "contactsheet: %d picture(s) could not be read\n", failed);
    return failed ? 1 : 0;
}
