// picture_seeds OUT ROOT: the picture fuzzer's seeds from what the build makes: every PNG under
// ROOT copied into OUT, and each of them also encoded as a JPEG as the album saves photos.
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/render/Image.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: picture_seeds OUT ROOT\n");
        return 2;
    }
    eng::setLogSink([](eng::LogLevel, const std::string&) {});
    const fs::path out = argv[1];
    fs::create_directories(out);
    int made = 0;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(argv[2], ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".png") continue;
        const std::string name = std::to_string(made);
        fs::copy_file(it->path(), out / (name + ".png"), fs::copy_options::overwrite_existing, ec);
        eng::RefPtr<eng::Image> picture = eng::Image::createWithImageFile(it->path().string());
        if (picture) {
            const std::vector<unsigned char> jpeg = picture->encodeJPEG(90);
            std::ofstream(out / (name + ".jpg"), std::ios::binary)
                .write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
        }
        ++made;
    }
    eng::AutoreleasePool::current().drain();
    std::printf("picture_seeds: %d pictures\n", made);
    return made > 0 ? 0 : 1;
}
