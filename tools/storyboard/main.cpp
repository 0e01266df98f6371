// storyboard OUT.png SCRIPT SHOTS_DIR: the screenshots an autoplay script took, in the order it
// took them, on one grid with each shot's name. Fails when a shot the script names is missing.
#include "tools/storyboard/Storyboard.h"

#include <cstdio>
#include <fstream>
#include <sstream>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: storyboard OUT.png SCRIPT SHOTS_DIR\n");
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
    layout.columns = 6;
    layout.pictureWidth = 200;
    layout.pictureHeight = 300;
    layout.checkerboard = false;
    layout.titleSize = 12;
    const mm::grid::Result r = mm::grid::write(argv[1], cells, layout);
    if (!r.written) std::fprintf(stderr, "storyboard: %s\n", r.error.c_str());
    return r.written && missing.empty() && r.unreadable == 0 ? 0 : 1;
}
