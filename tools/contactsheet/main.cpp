// contactsheet OUT.png ROOT: draws every PNG under ROOT (except OUT) on one grid, each scaled
// into its cell over a checkerboard (so transparency shows) with its path and pixel size.
#include "tools/picturegrid/PictureGrid.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: contactsheet OUT.png ROOT\n");
        return 2;
    }
    const fs::path out = fs::absolute(argv[1]), root = argv[2];
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".png" && fs::absolute(it->path()) != out)
            files.push_back(fs::relative(it->path(), root));
    std::sort(files.begin(), files.end());
    std::vector<mm::grid::Cell> cells;
    for (const fs::path& f : files)
        cells.push_back({(root / f).string(), f.string(), ""});
    const mm::grid::Result r = mm::grid::write(out.string(), cells, mm::grid::Layout{});
    if (!r.written) {
        std::fprintf(stderr, "contactsheet: %s\n",
                     cells.empty() ? "no PNG under the folder" : r.error.c_str());
        return 1;
    }
    if (r.unreadable) std::fprintf(stderr, "contactsheet: %d picture(s) could not be read\n", r.unreadable);
    return r.unreadable ? 1 : 0;
}
