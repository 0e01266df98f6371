// storyboard OUT.png SCRIPT SHOTS_DIR [TILE_WIDTH]: the screenshots an autoplay script took, in the order
// it took them, on one grid with each shot's name. Fails when a shot the script names is missing.
#include "tools/storyboard/Storyboard.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

int main(int argc, char** argv) {
    // The pictures are 200 points wide unless TILE_WIDTH says otherwise (up to 1080), 1.5 times as high.
    const int tileWidth = argc == 5 ? std::atoi(argv[4]) : 200;
    if ((argc != 4 && argc != 5) || tileWidth < 50 || tileWidth > 1080) {
        std::fprintf(stderr, "usage: storyboard OUT.png SCRIPT SHOTS_DIR [TILE_WIDTH]\n");
        return 2;
    }
    std::ifstream script(argv[2]);
    if (!script) {
        std::fprintf(stderr, "storyboard: cannot read %s\n", argv[2]);
        return 1;
    }
    std::ostringstream text;
    text << script.rdbuf();
    std::vector<std::string> missing;
    const auto cells = mm::storyboard::cells(mm::storyboard::shotNames(text.str()), argv[3], missing);
    for (const std::string& name : missing)
        std::fprintf(stderr, "storyboard: no shot %s.png in %s\n", name.c_str(), argv[3]);
    mm::grid::Layout layout;
    layout.columns = tileWidth > 200 ? 5 : 6;
    layout.pictureWidth = tileWidth;
    layout.pictureHeight = tileWidth * 3 / 2;
    layout.checkerboard = false;
    layout.titleSize = 12;
    const mm::grid::Result r = mm::grid::write(argv[1], cells, layout);
    if (!r.written) std::fprintf(stderr, "storyboard: %s\n", r.error.c_str());
    return r.written && missing.empty() && r.unreadable == 0 ? 0 : 1;
}
