// The hand-over picture: any bytes as the picture a step leaves in the writable folder for the
// next (HandOverPicture), read as the steps after read it: the drink that sinks in the hot
// chocolate's eat step (its picture and its mask from the one file), the spread on the toast in
// the sprinkle step (drawn and its pixels read where grains may land), and the sprinkles bitten
// into and measured in the toast's eat step.
#include "FuzzSupport.h"

#include "common/eating/EatMeasure.h"
#include "common/eating/EatSprite.h"
#include "common/eating/ShadeSprite.h"
#include "common/frame/HandOverPicture.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {
// A writable folder of this process's own, so that runs side by side never share the file; in
// memory where there is a memory file system (the game's write syncs the file to its disk).
void useOwnWritableFolder() {
    static const bool once = [] {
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
        return true;
    }();
    (void)once;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    mm::fuzz::quietEngine();
    useOwnWritableFolder();
    const std::string file = HandOverPicture::path();
    if (!eng::FileUtils::getInstance().writeDataToFile(data, size, file)) return 0;
    eng::TextureCache::getInstance()->removeTextureForKey(file); // a new picture, as a writer says
    {
        eng::RefPtr<Mip::ShadeSprite> drink(Mip::ShadeSprite::create(file, file, {0, 0}, {0, 0}, 1, 1));
        if (drink) drink->resumAction();
        if (eng::Sprite* spread = HandOverPicture::load()) {
            spread->setPosition({160, 170});
            eng::RefPtr<eng::Image> drawn = EatMeasure::render({320, 340}, {spread});
            if (drawn) (void)drawn->getPixel(160, 170);
        }
        eng::RefPtr<EatSprite> toast(EatSprite::create());
        if (eng::Sprite* sprinkles = toast ? HandOverPicture::load() : nullptr) {
            toast->setContentSize({320, 340});
            toast->addSprite(sprinkles);
            toast->checkEatStatus(0);
            toast->checkEatStatus(0);
        }
    }
    eng::AutoreleasePool::current().drain();
    return 0;
}
