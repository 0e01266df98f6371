// Pictures: any bytes as a PNG or JPEG file (the resources, the saved hand-over picture and the
// album's photos all come through this decoder), then, when one decodes, made into a texture.
#include "FuzzSupport.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    mm::fuzz::quietEngine();
    if (eng::Image* image = eng::Image::createWithImageData(data, size, "fuzz"))
        eng::Texture::createWithImage(image);
    eng::AutoreleasePool::current().drain();
    return 0;
}
