// Sprite-sheet descriptions: any bytes against a 64 × 64 picture; whatever
// frames a description adds are dropped again after each input.
#include "FuzzSupport.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"

#include <cairo.h>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    mm::fuzz::quietEngine();
    // Built on the first input and shared by the later ones; the extra reference keeps it alive
    // through the drain that closes each run.
    static eng::Texture* picture = [] {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 64);
        eng::Texture* t = eng::Texture::createWithSurface(s);
        cairo_surface_destroy(s);
        t->retain();
        return t;
    }();
    eng::SpriteFrameCache* cache = eng::SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFileContent(std::string(reinterpret_cast<const char*>(data), size), picture,
                                          "fuzz.plist");
    // The cache is shared by the whole process, so frames left here would let one input influence
    // the result of the next.
    cache->removeSpriteFrames();
    eng::AutoreleasePool::current().drain();
    return 0;
}
