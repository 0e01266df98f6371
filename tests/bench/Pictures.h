// Pictures the benchmarks draw, made in memory: a soft round one with an outline
// and transparent corners, like the game's art.
#pragma once

#include "engine/render/Image.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace mm::bench {

inline eng::Texture* blob(int size, eng::Color4B fill) {
    eng::RefPtr<eng::Image> img = eng::Image::create(size, size);
    const float r = size * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
            const float a = std::clamp(r - d, 0.0f, 1.0f);
            eng::Color4B c = d > r - 4 ? eng::Color4B{90, 56, 37, 255} : fill;
            c.a = static_cast<std::uint8_t>(a * 255);
            img->setPixel(x, y, c);
        }
    return eng::Texture::createWithImage(img);
}

} // namespace mm::bench
