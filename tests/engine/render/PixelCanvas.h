// A small memory canvas for pixel tests: draws a node tree with the cairo
// renderer at one pixel per point and reads single pixels back (x from the
// left, y from the bottom, straight alpha).
#pragma once

#include "engine/base/Math.h"
#include "engine/render/CairoRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace eng::test {

class PixelCanvas {
public:
    PixelCanvas(int w, int h, Color4B clear = Color4B::TRANSPARENT_BLACK) : _w(w), _h(h) {
        _surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* cr = cairo_create(_surface);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_rgba(cr, clear.r / 255.0, clear.g / 255.0, clear.b / 255.0, clear.a / 255.0);
        cairo_paint(cr);
        cairo_destroy(cr);
    }
    ~PixelCanvas() { cairo_surface_destroy(_surface); }
    PixelCanvas(const PixelCanvas&) = delete;
    PixelCanvas& operator=(const PixelCanvas&) = delete;

    void draw(Node& node) {
        renderer.begin(_surface, {1, 0, 0, -1, 0, float(_h)});
        node.visit(renderer, DrawState{});
        renderer.end();
    }
    Color4B at(int x, int yFromBottom) const {
        cairo_surface_flush(_surface);
        const unsigned char* data = cairo_image_surface_get_data(_surface);
        const int stride = cairo_image_surface_get_stride(_surface);
        const auto* px =
            reinterpret_cast<const std::uint32_t*>(data + std::size_t(_h - 1 - yFromBottom) * stride) + x;
        unsigned char rgba[4];
        argb32ToRgba(px, rgba, 1);
        return {rgba[0], rgba[1], rgba[2], rgba[3]};
    }
    CairoRenderer renderer;

private:
    int _w, _h;
    cairo_surface_t* _surface;
};

// Random colours with random alpha (opaque: alpha 255 everywhere), the same every run.
inline Texture* noiseTexture(int w, int h, bool opaque, unsigned seed) {
    std::mt19937 rng(seed);
    Image* img = Image::create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img->setPixel(x, y,
                          {std::uint8_t(rng()), std::uint8_t(rng()), std::uint8_t(rng()),
                           std::uint8_t(opaque           ? 255
                                        : rng() % 3 == 0 ? 0
                                                         : rng())});
    return Texture::createWithImage(img);
}

// The last frame a renderer drew, row after row without the rows' padding.
inline std::vector<unsigned char> frameBytes(const CairoRenderer& r) {
    std::vector<unsigned char> bytes;
    for (int y = 0; y < r.getHeight(); ++y) {
        const unsigned char* row = r.getData() + std::size_t(y) * r.getStride();
        bytes.insert(bytes.end(), row, row + std::size_t(r.getWidth()) * 4);
    }
    return bytes;
}

// A texture of one colour, or with a different colour in its corners (`cap` pixels wide).
inline Texture* solidTexture(int w, int h, Color4B fill) {
    return Texture::createWithImage(Image::create(w, h, fill));
}

inline ::testing::AssertionResult near(Color4B got, Color4B want, int tol = 3) {
    auto d = [](int a, int b) { return a > b ? a - b : b - a; };
    if (d(got.r, want.r) <= tol && d(got.g, want.g) <= tol && d(got.b, want.b) <= tol &&
        d(got.a, want.a) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b)
                                         << "," << int(got.a) << ") want (" << int(want.r) << ","
                                         << int(want.g) << "," << int(want.b) << "," << int(want.a) << ")";
}

} // namespace eng::test
