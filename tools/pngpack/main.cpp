// pngpack PICTURE.png...: packs each picture in place for the game's decoder (PngPack.h): the
// same pixels, rows stored as the decoder reads them fastest. Exits with 1 and a reason on failure.
#include "tools/pngpack/PngPack.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: pngpack PICTURE.png...\n");
        return 2;
    }
    for (int i = 1; i < argc; ++i) {
        std::string error;
        if (!pngpack::packFile(argv[i], error)) {
            std::fprintf(stderr, "pngpack: %s: %s\n", argv[i], error.c_str());
            return 1;
        }
    }
    return 0;
}
