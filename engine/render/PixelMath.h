// Per-channel arithmetic on premultiplied ARGB32 pixels shared by our blitters:
// the rounded x * f / 255 of a channel and the "over" blend, one pixel at a time
// and four at a time in SSE2, with the same rounding so both give the same bytes.
#pragma once

#include <cstdint>
#include <emmintrin.h>

namespace eng::pixel {

constexpr std::uint32_t kRB = 0x00ff00ffu;

// x * f / 255 per channel, f in 0..255, rounded.
inline std::uint32_t scale(std::uint32_t x, std::uint32_t f) {
    std::uint32_t rb = (x & kRB) * f + 0x00800080u;
    rb = ((rb + ((rb >> 8) & kRB)) >> 8) & kRB;
    std::uint32_t ag = ((x >> 8) & kRB) * f + 0x00800080u;
    ag = (ag + ((ag >> 8) & kRB)) & ~kRB;
    return rb | ag;
}

// Source over destination.
inline std::uint32_t over(std::uint32_t s, std::uint32_t d) {
    return s + scale(d, 255 - (s >> 24));
}

// 16-bit lanes x * f / 255, rounded as scale() does.
inline __m128i scale16(__m128i x, __m128i f) {
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, f), _mm_set1_epi16(0x80));
    return _mm_mulhi_epu16(t, _mm_set1_epi16(0x0101));
}

// Four pixels times one factor 0..255 per channel.
inline __m128i scale4(__m128i s, std::uint32_t f) {
    const __m128i zero = _mm_setzero_si128(), k = _mm_set1_epi16(short(f));
    return _mm_packus_epi16(scale16(_mm_unpacklo_epi8(s, zero), k), scale16(_mm_unpackhi_epi8(s, zero), k));
}

// Four pixels over four: d * (255 - alpha of s) / 255 + s per channel.
inline __m128i over4(__m128i s, __m128i d) {
    const __m128i zero = _mm_setzero_si128(), ff = _mm_set1_epi16(0xff);
    auto half = [&](__m128i s16, __m128i d16) {
        __m128i a = _mm_shufflelo_epi16(s16, _MM_SHUFFLE(3, 3, 3, 3));
        a = _mm_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
        return scale16(d16, _mm_xor_si128(a, ff));
    };
    const __m128i lo = half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
    const __m128i hi = half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
    return _mm_add_epi8(s, _mm_packus_epi16(lo, hi));
}

} // namespace eng::pixel
