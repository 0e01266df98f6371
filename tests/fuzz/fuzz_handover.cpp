// The hand-over picture: any bytes as the picture a step leaves in the writable folder for the
// next (fileImage.png), read as the eat steps read it: the drink that sinks (its picture and its
// mask from the one file), and the toast's food picture, bitten into and measured.
#include "FuzzSupport.h"

#include "common/eating/EatSprite.h"
#include "common/eating/ShadeSprite.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {
// A writable folder of this process's own, so that runs side by side never share the file; in
// memory where there is a memory file system (the game's write syncs the file to its disk).
const std::string& handOverFile() {
    static const std::string path = [] {
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        const std::filesystem::path folder = base / ("mellowmug-fuzz-handover-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        static const std::filesystem::path made = folder;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(made, ignored);
        });
        eng::FileUtils::getInstance().setWritablePath(folder.string());
        return eng::FileUtils::getInstance().getWritablePath() + "fileImage.png";
    }();
    return path;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    mm::fuzz::quietEngine();
    const std::string& file = handOverFile();
    eng::FileUtils& files = eng::FileUtils::getInstance();
    if (!files.writeDataToFile(data, size, file)) return 0;
    eng::TextureCache::getInstance()->removeTextureForKey(file); // a new picture, as the steps say
    {
        eng::RefPtr<Mip::ShadeSprite> drink(Mip::ShadeSprite::create(file, file, {0, 0}, {0, 0}, 1, 1));
        if (drink) drink->resumAction();
        eng::RefPtr<EatSprite> toast(EatSprite::create());
        if (eng::Sprite* food = toast ? eng::Sprite::create(file) : nullptr) {
            toast->setContentSize({160, 160});
            toast->addSprite(food);
            toast->checkEatStatus(0);
            toast->checkEatStatus(0);
        }
    }
    eng::AutoreleasePool::current().drain();
    return 0;
}
