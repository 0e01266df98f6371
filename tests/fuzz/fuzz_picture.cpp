// Pictures: any bytes as a PNG or JPEG file (the resources, the saved hand-over picture and the
// album's photos all come through these decoders), then, when one decodes, made into a texture.
// Two PNG inputs in three are read with every chunk's checksum made right, so that changed image
// data reaches the resources' own fast decoder (which refuses a chunk whose checksum is wrong)
// rather than stopping at the checksum: into straight RGBA as pictures are kept, or into
// premultiplied ARGB32 as the texture cache reads files.
#include "FuzzSupport.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/render/Image.h"
#include "engine/render/PngDecoder.h"
#include "engine/render/Texture.h"

#include <cstring>
#include <vector>
#include <zlib.h>

namespace {

std::uint32_t bigEndian32(const unsigned char* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// The PNG file with the checksum of every whole chunk set to what its type and data give.
std::vector<unsigned char> withRightChecksums(const unsigned char* data, std::size_t size) {
    std::vector<unsigned char> png(data, data + size);
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::size_t length = bigEndian32(&png[at]);
        if (length > png.size() - at - 12) break;
        const uLong crc = crc32(0L, &png[at + 4], static_cast<uInt>(length + 4));
        for (int i = 0; i < 4; ++i)
            png[at + 8 + length + i] = static_cast<unsigned char>(crc >> (24 - 8 * i));
        at += 12 + length;
    }
    return png;
}

void decode(const unsigned char* data, std::size_t size) {
    if (eng::Image* image = eng::Image::createWithImageData(data, size, "fuzz"))
        eng::Texture::createWithImage(image);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    mm::fuzz::quietEngine();
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // One decode for each input; for a PNG, which of three by the input's length.
    if (size < 8 || std::memcmp(data, kPng, 8) != 0 || size % 3 == 0) {
        decode(data, size); // as it is: a wrong checksum is libpng's to find
    } else if (const std::vector<unsigned char> png = withRightChecksums(data, size); size % 3 == 1) {
        decode(png.data(), png.size()); // the fast decoder's straight RGBA, or libpng
    } else if (eng::PngDecoder fast; fast.open(png.data(), png.size())) {
        std::vector<unsigned char> argb(std::size_t(fast.width()) * fast.height() * 4);
        fast.decode(argb.data(), std::size_t(fast.width()) * 4, eng::PngDecoder::Output::PremultipliedArgb32);
    }
    eng::AutoreleasePool::current().drain();
    return 0;
}
