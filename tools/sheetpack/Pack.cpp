// Shelf packing and the sheet writer (cairo for reading and composing the pictures).
#include "tools/sheetpack/Pack.h"

#include <cairo.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <set>

namespace sheet {

// Lays pictures out in rows, or shelves, and writes the result as a PNG plus a JSON list of
// frames. writeSheet loads the pictures, asks pack for places, draws them there and stores what
// describe returns. Frames come back in the order of the items, and writeSheet relies on that to
// pair pictures with places by index. The width is limited but the height grows as needed; an
// empty list gives a 0 by 0 layout, not a refusal.
std::optional<Layout> pack(const std::vector<Item>& items, int maxWidth, int padding) {
    std::set<std::string> names;
    for (const Item& it : items) {
        if (it.width <= 0 || it.height <= 0 || it.width + 2 * padding > maxWidth) return std::nullopt;
        if (!names.insert(it.name).second) return std::nullopt;
    }
    // Tallest first (then widest, then by name, so the layout never depends on input order).
    std::vector<std::size_t> order(items.size());
    std::iota(order.begin(), order.end(), 0);
    // Names are unique by now, so no two items compare equal and the order is fully fixed.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (items[a].height != items[b].height) return items[a].height > items[b].height;
        if (items[a].width != items[b].width) return items[a].width > items[b].width;
        return items[a].name < items[b].name;
    });
    Layout layout;
    layout.frames.resize(items.size());
    int x = 0, y = 0, shelf = 0;
    for (std::size_t i : order) {
        const int w = items[i].width + 2 * padding, h = items[i].height + 2 * padding;
        // Cannot happen on an empty shelf, since each item was checked against the full width.
        // With a limit of 64 and padding 1, two 30x20 items use 32 each and fill the shelf; a
        // 50x10 item then starts the next at y 22.
        if (x + w > maxWidth) {
            y += shelf;
            x = 0;
            shelf = 0;
        }
        layout.frames[i] = {items[i].name, x + padding, y + padding, items[i].width, items[i].height};
        x += w;
        shelf = std::max(shelf, h);
        layout.width = std::max(layout.width, x);
    }
    // The last shelf is not yet counted in y.
    layout.height = y + shelf;
    return layout;
}

std::string describe(const Layout& layout, const std::string& textureName) {
    // The ordered type keeps insertion order, so together with the sort below equal layouts give
    // identical text.
    nlohmann::ordered_json doc;
    doc["texture"] = textureName;
    doc["frames"] = nlohmann::ordered_json::object();
    // A copy, because the layout's own order must stay that of the items.
    std::vector<Placement> sorted = layout.frames;
    std::sort(sorted.begin(), sorted.end(),
              [](const Placement& a, const Placement& b) { return a.name < b.name; });
    for (const Placement& p : sorted)
        doc["frames"][p.name] = {{"x", p.x}, {"y", p.y}, {"w", p.width}, {"h", p.height}};
    return doc.dump(2) + "\n";
}

bool writeSheet(const std::vector<Source>& sources, const std::string& plistPath, const std::string& pngPath,
                int maxWidth, int padding, std::string& error) {
    std::vector<cairo_surface_t*> pictures;
    auto release = [&] {
        for (cairo_surface_t* s : pictures)
            cairo_surface_destroy(s);
    };
    std::vector<Item> items;
    for (const Source& s : sources) {
        cairo_surface_t* pic = cairo_image_surface_create_from_png(s.pngPath.c_str());
        // Stored before the status check, so release also frees the surface of a failed read.
        pictures.push_back(pic);
        if (cairo_surface_status(pic) != CAIRO_STATUS_SUCCESS) {
            error = "cannot read " + s.pngPath;
            release();
            return false;
        }
        items.push_back({s.name, cairo_image_surface_get_width(pic), cairo_image_surface_get_height(pic)});
    }
    const std::optional<Layout> layout = pack(items, maxWidth, padding);
    if (!layout || layout->width == 0) {
        error = items.empty() ? "no pictures" : "pictures do not fit (too wide, empty or a name twice)";
        release();
        return false;
    }
    // A new surface is fully transparent, which leaves the padding around the frames clear.
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, layout->width, layout->height);
    cairo_t* cr = cairo_create(out);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        cairo_set_source_surface(cr, pictures[i], layout->frames[i].x, layout->frames[i].y);
        cairo_paint(cr);
    }
    cairo_destroy(cr);
    release();
    // Written before the frame list, so a failed picture leaves no new list pointing at it.
    const bool pngOk = cairo_surface_write_to_png(out, pngPath.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(out);
    if (!pngOk) {
        error = "cannot write " + pngPath;
        return false;
    }
    std::ofstream plist(plistPath, std::ios::binary);
    // Stores the bare file name without its folder, so the pair can be moved together.
    plist << describe(*layout, std::filesystem::path(pngPath).filename().string());
    // Flushing brings out write errors still waiting in the buffer; a file that failed to open is
    // caught here too.
    if (!plist.flush()) {
        error = "cannot write " + plistPath;
        return false;
    }
    return true;
}

} // namespace sheet
