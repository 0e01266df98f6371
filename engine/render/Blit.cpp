#include "engine/render/Blit.h"

#include "engine/render/PixelMath.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {

namespace {

std::uint32_t* rowOf(const PixelTarget& t, int y) {
    return reinterpret_cast<std::uint32_t*>(reinterpret_cast<unsigned char*>(t.data) +
                                            std::size_t(y) * t.stride);
}

// The part of the w x h rectangle at (x, y) inside the target's box; false when none is.
bool clipToTarget(const PixelTarget& t, int x, int y, int w, int h, int& x0, int& y0, int& x1, int& y1) {
    x0 = std::max(x, t.x0), y0 = std::max(y, t.y0);
    x1 = std::min(x + w, t.x1), y1 = std::min(y + h, t.y1);
    return x0 < x1 && y0 < y1;
}

void overRow(std::uint32_t* d, const std::uint32_t* s, int n, std::uint32_t alpha) {
    const __m128i zero = _mm_setzero_si128(), opaque = _mm_set1_epi32(255);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        if (alpha != 255) v = pixel::scale4(v, alpha);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(v, zero)) == 0xffff) continue; // nothing to add
        auto* out = reinterpret_cast<__m128i*>(d + i);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(v, 24), opaque)) == 0xffff)
            _mm_storeu_si128(out, v); // nothing shows through
        else
            _mm_storeu_si128(out, pixel::over4(v, _mm_loadu_si128(out)));
    }
    for (; i < n; ++i) {
        std::uint32_t v = alpha != 255 ? pixel::scale(s[i], alpha) : s[i];
        if (v == 0) continue;
        d[i] = (v >> 24) == 255 ? v : pixel::over(v, d[i]);
    }
}

} // namespace

std::uint32_t alphaOfOpacity(float opacity) {
    return std::uint32_t(std::lround(std::clamp(opacity, 0.0f, 1.0f) * 255));
}

void blitCopy(const PixelTarget& t, const std::uint32_t* src, int srcStride, int x, int y, int w, int h) {
    int x0, y0, x1, y1;
    if (!clipToTarget(t, x, y, w, h, x0, y0, x1, y1)) return;
    for (int row = y0; row < y1; ++row) {
        const auto* s = reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const unsigned char*>(src) +
                                                               std::size_t(row - y) * srcStride);
        std::memcpy(rowOf(t, row) + x0, s + (x0 - x), std::size_t(x1 - x0) * 4);
    }
}

void blitOver(const PixelTarget& t, const std::uint32_t* src, int srcStride, int x, int y, int w, int h,
              float opacity) {
    const std::uint32_t alpha = alphaOfOpacity(opacity);
    int x0, y0, x1, y1;
    if (alpha == 0 || !clipToTarget(t, x, y, w, h, x0, y0, x1, y1)) return;
    for (int row = y0; row < y1; ++row) {
        const auto* s = reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const unsigned char*>(src) +
                                                               std::size_t(row - y) * srcStride);
        overRow(rowOf(t, row) + x0, s + (x0 - x), x1 - x0, alpha);
    }
}

void fillPixels(const PixelTarget& t, std::uint32_t pixel) {
    for (int row = t.y0; row < t.y1; ++row)
        std::fill(rowOf(t, row) + t.x0, rowOf(t, row) + t.x1, pixel);
}

} // namespace eng
