#include "engine/render/Texture.h"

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
}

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
        if (a == 0) {
            r = g = b = 0;
        } else if (a != 255) {
            r = std::min<std::uint32_t>(255, (r * 255 + a / 2) / a);
            g = std::min<std::uint32_t>(255, (g * 255 + a / 2) / a);
            b = std::min<std::uint32_t>(255, (b * 255 + a / 2) / a);
        }
        rgba[0] = static_cast<unsigned char>(r), rgba[1] = static_cast<unsigned char>(g);
        rgba[2] = static_cast<unsigned char>(b), rgba[3] = static_cast<unsigned char>(a);
    }
}

Texture* Texture::createWithImage(const Image* image) {
    if (!image || image->getWidth() <= 0 || image->getHeight() <= 0) return nullptr;
    // On the heap, unlike a picture file's pixels: a texture made from an image (a photo, a
    // picture the game made, a file the fast decoder does not read) comes at a size of its own,
    // where pixels mapped anew cost more than the heap's (a fuzzed stream of pictures went at
    // half the speed).
    const CairoSurface made(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image->getWidth(), image->getHeight()));
    cairo_surface_t* s = made.get();
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) return nullptr;
    cairo_surface_flush(s);
    const int stride = cairo_image_surface_get_stride(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < image->getHeight(); ++y)
        rgbaToArgb32(image->getData() + std::size_t(y) * image->getWidth() * 4,
                     reinterpret_cast<std::uint32_t*>(data + std::size_t(y) * stride), image->getWidth());
    cairo_surface_mark_dirty(s);
    return createWithSurface(s);
}

Texture* Texture::createWithImageFile(const std::string& path) {
    const auto bytes = Image::readFile(path);
    if (!bytes) return nullptr;
    PngDecoder fast;
    if (fast.open(bytes->data(), bytes->size())) {
        const CairoSurface made = createImageSurface(CAIRO_FORMAT_ARGB32, fast.width(), fast.height());
        cairo_surface_t* s = made.get();
        bool decoded = false;
        if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
            cairo_surface_flush(s);
            decoded =
                fast.decode(cairo_image_surface_get_data(s), std::size_t(cairo_image_surface_get_stride(s)),
                            PngDecoder::Output::PremultipliedArgb32);
            cairo_surface_mark_dirty(s);
        }
        if (Texture* t = decoded ? createWithSurface(s) : nullptr) return t;
    }
    // Any other file, or damaged data: the general decoders read it or say what is wrong.
    return createWithImage(Image::createWithImageData(bytes->data(), bytes->size(), path));
}

Texture* Texture::createWithSurface(cairo_surface_t* surface) {
    if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return nullptr;
    auto* t = new Texture();
    t->autorelease();
    t->_surface.reset(cairo_surface_reference(surface));
    t->_width = cairo_image_surface_get_width(surface);
    t->_height = cairo_image_surface_get_height(surface);
    t->_id = ++g_nextTextureId;
    return t;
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
    if (!_surface || x < 0 || y < 0 || x >= _width || y >= _height) return 0;
    if (cairo_image_surface_get_format(_surface.get()) == CAIRO_FORMAT_RGB24) return 255;
    if (cairo_image_surface_get_format(_surface.get()) != CAIRO_FORMAT_ARGB32) return 0;
    RasterQueue::flushAll(); // the picture as drawn so far
    cairo_surface_flush(_surface.get());
    const unsigned char* row = cairo_image_surface_get_data(_surface.get()) +
                               std::size_t(y) * cairo_image_surface_get_stride(_surface.get());
    return static_cast<std::uint8_t>(reinterpret_cast<const std::uint32_t*>(row)[x] >> 24);
}

void Texture::scanOpaque() const {
    _opaqueKnown = true;
    _opaque = false;
    if (cairo_image_surface_get_format(_surface.get()) == CAIRO_FORMAT_RGB24) {
        _opaque = true;
        return;
    }
    if (cairo_image_surface_get_format(_surface.get()) != CAIRO_FORMAT_ARGB32) return;
    RasterQueue::flushAll(); // the picture as drawn so far
    cairo_surface_flush(_surface.get());
    const unsigned char* data = cairo_image_surface_get_data(_surface.get());
    const int stride = cairo_image_surface_get_stride(_surface.get());
    for (int y = 0; y < _height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * stride);
        for (int x = 0; x < _width; ++x)
            if ((row[x] >> 24) != 255) return;
    }
    _opaque = true;
}

void Texture::fill(float r, float g, float b, float a) {
    cairo_surface_t* s = _surface.get();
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

std::uint64_t Texture::countAlphaAbove(std::uint8_t alpha) const {
    cairo_surface_t* s = _surface.get();
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    const std::uint32_t limit = std::uint32_t(alpha) << 24 | 0xffffffu;
    std::uint64_t n = 0;
    for (int y = 0; y < _height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * stride);
        for (int x = 0; x < _width; ++x)
            n += row[x] > limit;
    }
    return n;
}

Image* Texture::newImage() const {
    RasterQueue::flushAll(); // the picture as drawn so far
    Image* img = Image::create(_width, _height);
    if (!img) return nullptr;
    cairo_surface_flush(_surface.get());
    const unsigned char* data = cairo_image_surface_get_data(_surface.get());
    const int stride = cairo_image_surface_get_stride(_surface.get());
    for (int y = 0; y < _height; ++y)
        argb32ToRgba(reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * stride),
                     img->getData() + std::size_t(y) * _width * 4, _width);
    return img;
}

} // namespace eng
