// sheetpack OUT.plist OUT.png NAME=PICTURE.png...: packs pictures into one sprite sheet whose
// frames are named NAME (docs/sprite-sheets.md). Exits with 1 and a reason on failure.
#include "tools/sheetpack/Pack.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: sheetpack OUT.plist OUT.png NAME=PICTURE.png...\n");
        return 2;
    }
    std::vector<sheet::Source> sources;
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto eq = arg.find('=');
        if (eq == std::string::npos || eq == 0 || eq + 1 == arg.size()) {
            std::fprintf(stderr, "sheetpack: expected NAME=PICTURE.png, got \"%s\"\n", argv[i]);
            return 2;
        }
        sources.push_back({arg.substr(0, eq), arg.substr(eq + 1)});
    }
    std::string error;
    if (!sheet::writeSheet(sources, argv[1], argv[2], 2048, 2, error)) {
        std::fprintf(stderr, "sheetpack: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    return 0;
}
