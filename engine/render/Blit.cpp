/*
 * Composites premultiplied ARGB32 pixels into a target one row at a time. The public blitters
 * first settle which span of a row may be written, then pass it to a row helper or loop over it
 * themselves. Blending works on four pixels at once with SSE2, and the pixels left at the end of a
 * row go through the scalar forms from PixelMath.h. Places are in target pixels, so a source
 * address is found by subtracting the picture's own position. Nothing is kept between calls.
 */
#include "engine/render/Blit.h"

#include "engine/render/PixelMath.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {

namespace {

// Strides count bytes, hence the step through unsigned char. Row 0 is the first row of `data`, not
// of the box, and y must not be negative because it is cast to size_t.
std::uint32_t* rowOf(const PixelTarget& t, int y) {
    return reinterpret_cast<std::uint32_t*>(reinterpret_cast<unsigned char*>(t.data) +
                                            std::size_t(y) * t.stride);
}

// The part of the w x h rectangle at (x, y) inside the target's box; false when none is.
bool clipToTarget(const PixelTarget& t, int x, int y, int w, int h, int& x0, int& y0, int& x1, int& y1) {
    // Half-open bounds: a picture 10 wide at x = -3 in a box 0..5 gives 0..5, and callers then
    // start reading at source column x0 - x = 3.
    x0 = std::max(x, t.x0), y0 = std::max(y, t.y0);
    x1 = std::min(x + w, t.x1), y1 = std::min(y + h, t.y1);
    return x0 < x1 && y0 < y1;
}

// `alpha` is 0..255, and 255 skips the scaling. An n of 0 draws nothing, which blitMaskedOver
// relies on for its empty side spans.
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

// d[i] = s[i] * m[i] / 255 over d[i], m[i] inverted (255 - m[i]) when asked.
void maskedRow(std::uint32_t* d, const std::uint32_t* s, const unsigned char* m, int n, bool inverted) {
    // XOR with all ones turns m into 255 - m (200 becomes 55); XOR with zero leaves it alone.
    const __m128i zero = _mm_setzero_si128(), flip = _mm_set1_epi8(inverted ? -1 : 0);
    const __m128i opaque = _mm_set1_epi32(255);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        std::uint32_t four;
        std::memcpy(&four, m + i, 4);
        // The four factors, each spread over its pixel's four channels in 16-bit lanes.
        const __m128i f = _mm_unpacklo_epi8(_mm_xor_si128(_mm_cvtsi32_si128(int(four)), flip), zero);
        // Doubling twice gives each pixel four equal factors: m0 m0 m1 m1 m2 m2 m3 m3 here, then
        // m0 four times and m1 four times for the low half.
        const __m128i f2 = _mm_unpacklo_epi16(f, f);
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i scaled =
            _mm_packus_epi16(pixel::scale16(_mm_unpacklo_epi8(v, zero), _mm_unpacklo_epi32(f2, f2)),
                             pixel::scale16(_mm_unpackhi_epi8(v, zero), _mm_unpackhi_epi32(f2, f2)));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(scaled, zero)) == 0xffff) continue;
        auto* out = reinterpret_cast<__m128i*>(d + i);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(scaled, 24), opaque)) == 0xffff)
            _mm_storeu_si128(out, scaled);
        else
            _mm_storeu_si128(out, pixel::over4(scaled, _mm_loadu_si128(out)));
    }
    for (; i < n; ++i) {
        const std::uint32_t v = pixel::scale(s[i], inverted ? 255u - m[i] : m[i]);
        if (v == 0) continue;
        d[i] = (v >> 24) == 255 ? v : pixel::over(v, d[i]);
    }
}

} // namespace

// Rounds to nearest, so 0.5 (127.5) becomes 128. An opacity under about 0.002 becomes 0, and
// blitOver then draws nothing.
std::uint32_t alphaOfOpacity(float opacity) {
    return std::uint32_t(std::lround(std::clamp(opacity, 0.0f, 1.0f) * 255));
}

void blitCopy(const PixelTarget& t, const std::uint32_t* src, int srcStride, int x, int y, int w, int h) {
    int x0, y0, x1, y1;
    if (!clipToTarget(t, x, y, w, h, x0, y0, x1, y1)) return;
    for (int row = y0; row < y1; ++row) {
        const auto* s = reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const unsigned char*>(src) +
                                                               std::size_t(row - y) * srcStride);
        // Alpha is copied along with colour, so transparent source pixels erase what was there.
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

// The picture is not clipped here: it must cover the whole box, or the source offsets would fall
// outside it.
void blitMaskedOver(const PixelTarget& t, const std::uint32_t* src, int srcStride, int x, int y,
                    const MaskRef& mask, bool inverted) {
    for (int row = t.y0; row < t.y1; ++row) {
        std::uint32_t* d = rowOf(t, row);
        const auto* s = reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const unsigned char*>(src) +
                                                               std::size_t(row - y) * srcStride);
        // Where the mask is (0 beyond it): [m0, m1) of this row.
        int m0 = std::clamp(mask.x0, t.x0, t.x1), m1 = std::clamp(mask.x1, m0, t.x1);
        // An empty span at the right edge lets the left run below take the whole row when
        // inverted. With a box 0..100 and a mask 20..60, mask rows split into 0..20, 20..60 and
        // 60..100; other rows are drawn as 0..100 at once.
        if (row < mask.y0 || row >= mask.y1) m0 = m1 = t.x1;
        if (m0 < m1)
            maskedRow(d + m0, s + (m0 - x),
                      mask.data + std::size_t(row - mask.y0) * mask.stride + (m0 - mask.x0), m1 - m0,
                      inverted);
        // Outside the mask the plain factor is 0, so the target stays as it is.
        if (!inverted) continue;
        // Outside the mask the inverted factor is 255: the picture as it is.
        overRow(d + t.x0, s + (t.x0 - x), m0 - t.x0, 255);
        overRow(d + m1, s + (m1 - x), t.x1 - m1, 255);
    }
}

void alphaToMask(const PixelTarget& t, unsigned char* out, int outStride, int limit) {
    // Any other limit, such as the -1 renderStencil passes for a threshold of 1 or more, copies
    // the alpha unchanged.
    const bool threshold = limit >= 0 && limit < 255;
    const __m128i lim = _mm_set1_epi8(static_cast<char>(threshold ? limit : 0)), zero = _mm_setzero_si128();
    auto alphas = [](const std::uint32_t* p) {
        auto a = [p](int k) {
            return _mm_srli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k)), 24);
        };
        // After the shift each lane holds 0..255, so the saturating packs lose nothing and keep
        // the pixels in order.
        return _mm_packus_epi16(_mm_packs_epi32(a(0), a(4)), _mm_packs_epi32(a(8), a(12)));
    };
    for (int row = t.y0; row < t.y1; ++row) {
        const std::uint32_t* p = rowOf(t, row);
        unsigned char* o = out + std::size_t(row) * outStride;
        int x = t.x0;
        for (; x + 16 <= t.x1; x += 16) {
            __m128i a = alphas(p + x);
            // SSE2 compares bytes for greater-than only as signed, so this subtracts with
            // saturation: the result is 0 exactly where a <= limit, and the inverted equality
            // gives the mask. With limit 127, alpha 127 gives 0 and 128 gives 255.
            if (threshold)
                a = _mm_andnot_si128(_mm_cmpeq_epi8(_mm_subs_epu8(a, lim), zero), _mm_set1_epi8(-1));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o + x), a);
        }
        for (; x < t.x1; ++x) {
            const int a = int(p[x] >> 24);
            o[x] = static_cast<unsigned char>(!threshold ? a : a > limit ? 255 : 0);
        }
    }
}

void fillPixels(const PixelTarget& t, std::uint32_t pixel) {
    for (int row = t.y0; row < t.y1; ++row)
        std::fill(rowOf(t, row) + t.x0, rowOf(t, row) + t.x1, pixel);
}

void fillOver(const PixelTarget& t, std::uint32_t pixel) {
    // An opaque pixel lets nothing beneath show, so the target need not be read.
    if ((pixel >> 24) == 255) return fillPixels(t, pixel);
    const __m128i s = _mm_set1_epi32(int(pixel));
    for (int row = t.y0; row < t.y1; ++row) {
        std::uint32_t* d = rowOf(t, row);
        int x = t.x0;
        for (; x + 4 <= t.x1; x += 4) {
            auto* at = reinterpret_cast<__m128i*>(d + x);
            _mm_storeu_si128(at, pixel::over4(s, _mm_loadu_si128(at)));
        }
        for (; x < t.x1; ++x)
            d[x] = pixel::over(pixel, d[x]);
    }
}

} // namespace eng
