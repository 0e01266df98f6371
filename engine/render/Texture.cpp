#include "engine/render/Texture.h"

#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/ImageSurface.h"
#include "engine/render/PictureCache.h"
#include "engine/render/PngDecoder.h"
#include "engine/render/RasterQueue.h"

#include <algorithm>
#include <cairo.h>
#include <cstring>

namespace eng {

namespace {
std::uint64_t g_nextTextureId = 0;
std::uint64_t g_uses = 0;        // uses of any picture so far
std::uint64_t g_usesAtFrame = 0; // when the last frame was drawn
} // namespace

void rgbaToArgb32(const unsigned char* rgba, std::uint32_t* argb, std::size_t pixels) {
    // Rounded premultiplication x * a / 255, exact for every a (an opaque pixel keeps its colour).
    // No branch, so the compiler turns the loop into vector code: decoded pictures pass through it.
    for (std::size_t i = 0; i < pixels; ++i) {
        const std::uint32_t r = rgba[4 * i], g = rgba[4 * i + 1], b = rgba[4 * i + 2], a = rgba[4 * i + 3];
        const std::uint32_t tr = r * a + 128, tg = g * a + 128, tb = b * a + 128;
        argb[i] = (a << 24) | (((tr + (tr >> 8)) >> 8) << 16) | (((tg + (tg >> 8)) >> 8) << 8) |
                  ((tb + (tb >> 8)) >> 8);
    }
}

void frameToRgba(const std::uint32_t* argb, unsigned char* rgba, std::size_t pixels) {
    for (std::size_t i = 0; i < pixels; ++i, rgba += 4) {
        const std::uint32_t p = argb[i];
        rgba[0] = static_cast<unsigned char>(p >> 16), rgba[1] = static_cast<unsigned char>(p >> 8);
        rgba[2] = static_cast<unsigned char>(p), rgba[3] = 255;
    }
}

void argb32ToRgba(const std::uint32_t* argb, unsigned char* rgba, std::size_t pixels) {
    for (std::size_t i = 0; i < pixels; ++i, rgba += 4) {
        const std::uint32_t p = argb[i];
        const std::uint32_t a = p >> 24;
        std::uint32_t r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
        // A fully transparent pixel has no colour left to recover, and dividing by its alpha would
        // fail.
        if (a == 0) {
            r = g = b = 0;
        } else if (a != 255) {
            // Adding a / 2 rounds to nearest. Premultiplying loses precision, so 200 at alpha 128
            // is stored as 100 and comes back as 199. The cap covers words whose colour exceeds
            // their alpha.
            r = std::min<std::uint32_t>(255, (r * 255 + a / 2) / a);
            g = std::min<std::uint32_t>(255, (g * 255 + a / 2) / a);
            b = std::min<std::uint32_t>(255, (b * 255 + a / 2) / a);
        }
        rgba[0] = static_cast<unsigned char>(r), rgba[1] = static_cast<unsigned char>(g);
        rgba[2] = static_cast<unsigned char>(b), rgba[3] = static_cast<unsigned char>(a);
    }
}

namespace {

// The picture's pixels in a new surface, or nothing.
CairoSurface surfaceOf(const Image& image) {
    // On the heap, unlike a picture file's pixels: a texture made from an image (a photo, a
    // picture the game made, a file the fast decoder does not read) comes at a size of its own,
    // where pixels mapped anew cost more than the heap's (a fuzzed stream of pictures went at
    // half the speed).
    CairoSurface made(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.getWidth(), image.getHeight()));
    cairo_surface_t* s = made.get();
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) return nullptr;
    cairo_surface_flush(s);
    const int stride = cairo_image_surface_get_stride(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < image.getHeight(); ++y)
        rgbaToArgb32(image.getData() + std::size_t(y) * image.getWidth() * 4,
                     reinterpret_cast<std::uint32_t*>(data + std::size_t(y) * stride), image.getWidth());
    cairo_surface_mark_dirty(s);
    return made;
}

// A picture file's pixels in a new surface: decoded straight into it when it is of the kind
// PngDecoder reads, else by the general decoders; nothing (one error line) if it cannot be.
CairoSurface decodeFile(const std::string& path) {
    const auto bytes = Image::readFile(path);
    if (!bytes) return nullptr;
    if (CairoSurface s = decodePngSurface(bytes->data(), bytes->size())) return s;
    // Any other file, or damaged data: the general decoders read it or say what is wrong.
    RefPtr<Image> image = Image::createWithImageData(bytes->data(), bytes->size(), path);
    return image ? surfaceOf(*image) : nullptr;
}

} // namespace

CairoSurface decodePngSurface(const unsigned char* data, std::size_t size, PageMapping pages) {
    PngDecoder fast;
    if (!fast.open(data, size)) return nullptr;
    // With room to inflate the picture in place: a buffer for its inflated rows would be mapped
    // anew, its pages faulted in one by one, for each picture.
    CairoSurface made = createImageSurface(CAIRO_FORMAT_ARGB32, fast.width(), fast.height(),
                                           PngDecoder::inPlaceSpare(fast.height()), pages);
    cairo_surface_t* s = made.get();
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) return nullptr;
    cairo_surface_flush(s);
    const bool decoded =
        fast.decode(cairo_image_surface_get_data(s), std::size_t(cairo_image_surface_get_stride(s)),
                    PngDecoder::Output::PremultipliedArgb32, imageRoom(s));
    cairo_surface_mark_dirty(s);
    return decoded ? std::move(made) : nullptr;
}

Texture* Texture::createWithImage(const Image* image) {
    if (!image || image->getWidth() <= 0 || image->getHeight() <= 0) return nullptr;
    const CairoSurface s = surfaceOf(*image);
    return createWithSurface(s.get());
}

Texture* Texture::createWithImageFile(const std::string& path) {
    const CairoSurface s = decodeFile(path);
    return createWithSurface(s.get());
}

Texture* Texture::createWithSurface(cairo_surface_t* surface) {
    if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return nullptr;
    auto* t = new Texture();
    t->autorelease();
    t->_surface.reset(cairo_surface_reference(surface));
    t->_width = cairo_image_surface_get_width(surface);
    t->_height = cairo_image_surface_get_height(surface);
    t->_id = ++g_nextTextureId;
    t->noteUse();
    return t;
}

cairo_surface_t* Texture::getSurface() const {
    if (!_surface) reload();
    noteUse();
    return _surface.get();
}

void Texture::noteUse() const {
    _lastUse = ++g_uses;
}

bool Texture::isUsedSinceLastFrame() const {
    return _lastUse > g_usesAtFrame;
}

bool Texture::releasePixels() {
    if (!_surface || !_reloadable || _version != 0) return false;
    if (!_opaqueKnown) scanOpaque(); // known without the pixels from now on
    _surface.reset();
    return true;
}

void Texture::reload() const {
    CairoSurface s = decodeFile(_path);
    if (s && (cairo_image_surface_get_width(s.get()) != _width ||
              cairo_image_surface_get_height(s.get()) != _height))
        s.reset();
    if (!s) {
        // The file changed or went: the picture shows nothing rather than something else.
        logError("texture \"" + _path + "\": its pixels cannot be decoded again; drawn clear");
        s = createImageSurface(CAIRO_FORMAT_ARGB32, _width, _height);
    }
    _surface = std::move(s);
}

void Texture::frameDrawn() {
    g_usesAtFrame = g_uses;
}

Texture* Texture::createBlank(int width, int height) {
    const CairoSurface s = createImageSurface(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    return createWithSurface(s.get());
}

Texture::~Texture() {
    PictureCache::forgetTexture(_id); // no one can draw it again
}

void Texture::markChanged() {
    ++_version;
    _opaqueKnown = false;
}

bool Texture::isOpaque() const {
    if (!_opaqueKnown) scanOpaque();
    return _opaque;
}

std::uint8_t Texture::alphaAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return 0;
    cairo_surface_t* surface = getSurface();
    if (!surface) return 0;
    if (cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24) return 255;
    if (cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) return 0;
    RasterQueue::flushAll(); // the picture as drawn so far
    cairo_surface_flush(surface);
    const unsigned char* row =
        cairo_image_surface_get_data(surface) + std::size_t(y) * cairo_image_surface_get_stride(surface);
    return static_cast<std::uint8_t>(reinterpret_cast<const std::uint32_t*>(row)[x] >> 24);
}

void Texture::scanOpaque() const {
    cairo_surface_t* surface = getSurface();
    _opaqueKnown = true;
    _opaque = false;
    if (cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24) {
        _opaque = true;
        return;
    }
    if (cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) return;
    RasterQueue::flushAll(); // the picture as drawn so far
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < _height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * stride);
        for (int x = 0; x < _width; ++x)
            if ((row[x] >> 24) != 255) return;
    }
    _opaque = true;
}

void Texture::fill(float r, float g, float b, float a) {
    cairo_surface_t* s = getSurface();
    cairo_surface_flush(s);
    if (a <= 0) {
        std::memset(cairo_image_surface_get_data(s), 0,
                    std::size_t(cairo_image_surface_get_stride(s)) * _height);
        cairo_surface_mark_dirty(s);
    } else {
        const CairoContext cr(cairo_create(s));
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
        cairo_set_source_rgba(cr.get(), r, g, b, a);
        cairo_paint(cr.get());
    }
    markChanged();
}

std::uint64_t Texture::countAlphaAbove(std::uint8_t alpha, bool colouredOnly) const {
    cairo_surface_t* s = getSurface();
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    const std::uint32_t limit = std::uint32_t(alpha) << 24 | 0xffffffu;
    std::uint64_t n = 0;
    for (int y = 0; y < _height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * stride);
        if (colouredOnly) {
            for (int x = 0; x < _width; ++x)
                n += row[x] > limit && (row[x] & 0xffffffu) != 0;
        } else {
            for (int x = 0; x < _width; ++x)
                n += row[x] > limit;
        }
    }
    return n;
}

std::vector<bool> Texture::cellsAbove(int x, int y, int width, int height, int cell,
                                      std::uint8_t alpha) const {
    x = std::max(x, 0), y = std::max(y, 0);
    width = std::min(width, _width - x), height = std::min(height, _height - y);
    if (width <= 0 || height <= 0 || cell <= 0) return {};
    const int columns = (width + cell - 1) / cell, rows = (height + cell - 1) / cell;
    std::vector<bool> drawn(std::size_t(columns) * std::size_t(rows), false);
    cairo_surface_t* s = getSurface();
    if (!s) return drawn;
    if (cairo_image_surface_get_format(s) == CAIRO_FORMAT_RGB24) return std::vector<bool>(drawn.size(), true);
    if (cairo_image_surface_get_format(s) != CAIRO_FORMAT_ARGB32) return drawn;
    RasterQueue::flushAll(); // the picture as drawn so far
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    const std::uint32_t limit = std::uint32_t(alpha) << 24 | 0xffffffu;
    for (int j = 0; j < height; ++j) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y + j) * stride) + x;
        const std::size_t first = std::size_t(j / cell) * std::size_t(columns);
        for (int i = 0; i < width; ++i)
            if (row[i] > limit) {
                // The rest of this cell's run of the row says nothing new.
                drawn[first + std::size_t(i / cell)] = true;
                i = (i / cell + 1) * cell - 1;
            }
    }
    return drawn;
}

Image* Texture::newImage() const {
    RasterQueue::flushAll(); // the picture as drawn so far
    cairo_surface_t* surface = getSurface();
    Image* img = Image::create(_width, _height);
    if (!img) return nullptr;
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < _height; ++y)
        argb32ToRgba(reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * stride),
                     img->getData() + std::size_t(y) * _width * 4, _width);
    return img;
}

} // namespace eng
