// Sprite-sheet packing: places named pictures without overlap in one sheet (shelves, tallest
// first) and writes the sheet's picture and its ".plist" description in the format of
// docs/sprite-sheets.md. Frames are neither trimmed nor rotated.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace sheet {

struct Item {
    std::string name; // frame name, e.g. "Hotchocolate/PNG/chocolate_1/stove_fire0.png"
    int width = 0, height = 0;
};

struct Placement {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0; // pixels, origin top-left
};

struct Layout {
    int width = 0, height = 0;
    std::vector<Placement> frames; // in the order of the items given
};

// Packs into a sheet at most maxWidth wide, with padding pixels around every frame. Nothing
// when an item is wider than maxWidth, has no area, or two items share a name.
std::optional<Layout> pack(const std::vector<Item>& items, int maxWidth, int padding);

// The ".plist" text: {"texture": ..., "frames": {name: {x, y, w, h}}}.
std::string describe(const Layout& layout, const std::string& textureName);

struct Source {
    std::string name;    // frame name
    std::string pngPath; // picture file to place
};

// Reads the pictures, packs them, writes OUT.png and OUT.plist (texture named by its file name,
// so it is found beside the description). False with a reason in error on any failure.
bool writeSheet(const std::vector<Source>& sources, const std::string& plistPath, const std::string& pngPath,
                int maxWidth, int padding, std::string& error);

} // namespace sheet
