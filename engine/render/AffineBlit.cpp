#include "engine/render/AffineBlit.h"

#include "engine/render/PixelMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace eng {

namespace {

using pixel::kRB;
using pixel::over;
using pixel::scale;

// Pictures up to this many texels have their visible box found at each draw.
constexpr int kVisibleBoxTexels = 128 * 128;

// (a * (256 - w) + b * w) / 256 per channel, w in 0..256.
inline std::uint32_t lerp(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
    const std::uint32_t iw = 256 - w;
    const std::uint32_t rb = (((a & kRB) * iw + (b & kRB) * w) >> 8) & kRB;
    const std::uint32_t ag = ((((a >> 8) & kRB) * iw + ((b >> 8) & kRB) * w) >> 8) & kRB;
    return rb | (ag << 8);
}

// Bilinear blend of the 2 x 2 texels at `s` (rows `stridePx` apart), weights 0..255.
inline std::uint32_t bilinear(const std::uint32_t* s, int stridePx, std::uint32_t wx, std::uint32_t wy) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i top = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(s)), zero);
    const __m128i bot =
        _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + stridePx)), zero);
    const __m128i col = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(top, _mm_set1_epi16(short(256 - wy))),
                                                     _mm_mullo_epi16(bot, _mm_set1_epi16(short(wy)))),
                                       8);
    const short l = short(256 - wx), r = short(wx);
    const __m128i m = _mm_mullo_epi16(col, _mm_set_epi16(r, r, r, r, l, l, l, l));
    const __m128i sum = _mm_srli_epi16(_mm_add_epi16(m, _mm_srli_si128(m, 8)), 8);
    return std::uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(sum, sum)));
}

// bilinear() for four samples at once: the top-left, top-right, bottom-left and bottom-right
// texels of each in q0..q3, its position in 16.16 in u and v (the weights their fractions' top
// eight bits).
inline __m128i bilinear4(__m128i q0, __m128i q1, __m128i q2, __m128i q3, __m128i u, __m128i v) {
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(256), byte = _mm_set1_epi32(0xff);
    // Each lane's weight over its four channels, for lanes 0-1 (lo) and 2-3 (hi).
    auto spread = [&](__m128i w32, bool hi) {
        const __m128i w16 = _mm_packs_epi32(w32, w32);
        const __m128i pairs = _mm_unpacklo_epi16(w16, w16);
        return hi ? _mm_unpackhi_epi32(pairs, pairs) : _mm_unpacklo_epi32(pairs, pairs);
    };
    const __m128i wx = _mm_and_si128(_mm_srli_epi32(u, 8), byte),
                  wy = _mm_and_si128(_mm_srli_epi32(v, 8), byte);
    auto half = [&](bool hi) {
        auto widen = [&](__m128i q) { return hi ? _mm_unpackhi_epi8(q, zero) : _mm_unpacklo_epi8(q, zero); };
        const __m128i y = spread(wy, hi), iy = _mm_sub_epi16(full, y);
        const __m128i x = spread(wx, hi), ix = _mm_sub_epi16(full, x);
        const __m128i left =
            _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(widen(q0), iy), _mm_mullo_epi16(widen(q2), y)), 8);
        const __m128i right =
            _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(widen(q1), iy), _mm_mullo_epi16(widen(q3), y)), 8);
        return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(left, ix), _mm_mullo_epi16(right, x)), 8);
    };
    return _mm_packus_epi16(half(false), half(true));
}

// v in 16.16 fixed point, rounded to nearest (one instruction, no library call per row).
inline std::int32_t fixed16(double v) {
    return _mm_cvtsd_si32(_mm_set_sd(v * 65536.0));
}

// `start` moved `steps` times by `step`, all in 16.16, held within 32 bits.
inline std::int32_t along(std::int32_t start, std::int64_t steps, std::int32_t step) {
    return std::int32_t(std::clamp<std::int64_t>(start + steps * step, INT32_MIN, INT32_MAX));
}

// The pixels [x0, x1) of row `y` whose centres lie inside triangle `t`. Each edge is
// evaluated from its lower end, so two triangles sharing it split the row at the same x.
bool triangleSpan(const Vec2* t, int y, int& x0, int& x1) {
    const double yc = y + 0.5;
    double xs[2];
    int n = 0;
    for (int e = 0; e < 3 && n < 2; ++e) {
        Vec2 p = t[e], q = t[(e + 1) % 3];
        if (q.y < p.y || (q.y == p.y && q.x < p.x)) std::swap(p, q);
        if (!(yc >= p.y && yc < q.y)) continue;
        xs[n++] = p.x + (yc - p.y) * (double(q.x) - p.x) / (double(q.y) - p.y);
    }
    if (n < 2) return false;
    if (xs[0] > xs[1]) std::swap(xs[0], xs[1]);
    x0 = std::max(x0, int(std::ceil(xs[0] - 0.5)));
    x1 = std::min(x1, int(std::ceil(xs[1] - 0.5)));
    return x0 < x1;
}

// Samples a picture and composites it over a row of the target. Four pixels go at a time
// where all four sample inside the picture; one at a time at its edges. Both give the same bytes.
struct RowSampler {
    const std::uint32_t* src;
    int stridePx, w, h;
    std::uint32_t alpha;
    // The 16-bit index arithmetic of four at a time holds for pictures below 32768 pixels.
    bool fourAtATime() const { return stridePx < 32768 && w < 32768 && h < 32768; }

    // The sample's four texels all lie in the picture.
    bool inside(std::int32_t fu, std::int32_t fv) const {
        return unsigned(fu >> 16) < unsigned(w - 1) && unsigned(fv >> 16) < unsigned(h - 1);
    }

    std::uint32_t texel(int x, int y) const {
        return (unsigned(x) < unsigned(w) && unsigned(y) < unsigned(h)) ? src[std::size_t(y) * stridePx + x]
                                                                        : 0u;
    }

    // The sample at (fu, fv) in 16.16 (texel centres at integers) over `d`.
    void pixel(std::uint32_t& d, std::int32_t fu, std::int32_t fv) const {
        const int iu = fu >> 16, iv = fv >> 16;
        const std::uint32_t wx = (std::uint32_t(fu) >> 8) & 0xff, wy = (std::uint32_t(fv) >> 8) & 0xff;
        std::uint32_t s;
        if (inside(fu, fv)) {
            const std::uint32_t* q = src + std::size_t(iv) * stridePx + iu;
            const std::uint32_t q0 = q[0], q1 = q[1], q2 = q[stridePx], q3 = q[stridePx + 1];
            if ((q0 | q1 | q2 | q3) == 0) return;
            // Inside a flat area (most of flat art) the filter gives the texel itself.
            s = (q0 == q1 && q0 == q2 && q0 == q3) ? q0 : bilinear(q, stridePx, wx, wy);
        } else {
            // At the picture's edge: texels outside are transparent.
            const std::uint32_t p00 = texel(iu, iv), p10 = texel(iu + 1, iv), p01 = texel(iu, iv + 1),
                                p11 = texel(iu + 1, iv + 1);
            if ((p00 | p10 | p01 | p11) == 0) return;
            s = lerp(lerp(p00, p10, wx), lerp(p01, p11, wx), wy);
        }
        if (alpha != 255) s = scale(s, alpha);
        const std::uint32_t sa = s >> 24;
        if (sa == 0) return;
        d = sa == 255 ? s : over(s, d);
    }

    // Four samples from (fu, fv) on, (fdu, fdv) apart, over d[0..3]; false (nothing drawn) when
    // one of them reaches the picture's edge.
    bool four(std::uint32_t* d, std::int32_t fu, std::int32_t fv, std::int32_t fdu, std::int32_t fdv) const {
        const __m128i u = _mm_setr_epi32(fu, fu + fdu, fu + 2 * fdu, fu + 3 * fdu);
        const __m128i v = _mm_setr_epi32(fv, fv + fdv, fv + 2 * fdv, fv + 3 * fdv);
        const __m128i iu = _mm_srai_epi32(u, 16), iv = _mm_srai_epi32(v, 16), none = _mm_set1_epi32(-1);
        const __m128i inside = _mm_and_si128(
            _mm_and_si128(_mm_cmpgt_epi32(iu, none), _mm_cmplt_epi32(iu, _mm_set1_epi32(w - 1))),
            _mm_and_si128(_mm_cmpgt_epi32(iv, none), _mm_cmplt_epi32(iv, _mm_set1_epi32(h - 1))));
        if (_mm_movemask_epi8(inside) != 0xffff) return false;
        // iu + iv * stride in each lane, from (iu, iv) packed as 16-bit pairs.
        alignas(16) std::int32_t at[4];
        _mm_store_si128(
            reinterpret_cast<__m128i*>(at),
            _mm_madd_epi16(_mm_or_si128(iu, _mm_slli_epi32(iv, 16)), _mm_set1_epi32(1 | stridePx << 16)));
        auto pair = [&](int k, int row) {
            return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + at[k] + row));
        };
        const __m128 t01 = _mm_castsi128_ps(_mm_unpacklo_epi64(pair(0, 0), pair(1, 0)));
        const __m128 t23 = _mm_castsi128_ps(_mm_unpacklo_epi64(pair(2, 0), pair(3, 0)));
        const __m128 b01 = _mm_castsi128_ps(_mm_unpacklo_epi64(pair(0, stridePx), pair(1, stridePx)));
        const __m128 b23 = _mm_castsi128_ps(_mm_unpacklo_epi64(pair(2, stridePx), pair(3, stridePx)));
        // The four texels of each sample, one register per corner.
        const __m128i q0 = _mm_castps_si128(_mm_shuffle_ps(t01, t23, _MM_SHUFFLE(2, 0, 2, 0)));
        const __m128i q1 = _mm_castps_si128(_mm_shuffle_ps(t01, t23, _MM_SHUFFLE(3, 1, 3, 1)));
        const __m128i q2 = _mm_castps_si128(_mm_shuffle_ps(b01, b23, _MM_SHUFFLE(2, 0, 2, 0)));
        const __m128i q3 = _mm_castps_si128(_mm_shuffle_ps(b01, b23, _MM_SHUFFLE(3, 1, 3, 1)));
        const __m128i flat = _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi32(q0, q1), _mm_cmpeq_epi32(q0, q2)),
                                           _mm_cmpeq_epi32(q0, q3));
        // Where the four texels are equal the filter gives them as they are; elsewhere the four
        // lanes are filtered together, as bilinear() filters one (and a flat lane comes out as it is).
        __m128i s = q0;
        if (_mm_movemask_ps(_mm_castsi128_ps(flat)) != 0xf) s = bilinear4(q0, q1, q2, q3, u, v);
        if (alpha != 255) s = pixel::scale4(s, alpha);
        // Transparent samples leave the target as it is; opaque ones replace it.
        const __m128i clear = _mm_cmpeq_epi32(_mm_srli_epi32(s, 24), _mm_setzero_si128());
        const int clearMask = _mm_movemask_epi8(clear);
        if (clearMask == 0xffff) return true;
        auto* out = reinterpret_cast<__m128i*>(d);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(s, 24), _mm_set1_epi32(255))) == 0xffff) {
            _mm_storeu_si128(out, s);
            return true;
        }
        const __m128i dst = _mm_loadu_si128(out);
        const __m128i blended = pixel::over4(s, dst);
        _mm_storeu_si128(out, clearMask
                                  ? _mm_or_si128(_mm_and_si128(clear, dst), _mm_andnot_si128(clear, blended))
                                  : blended);
        return true;
    }

    // Pixels [xs, xe) of `row`, the first sampling at (fu, fv), each next (fdu, fdv) further.
    void run(std::uint32_t* row, int xs, int xe, std::int32_t fu, std::int32_t fv, std::int32_t fdu,
             std::int32_t fdv) const {
        int x = xs;
        if (fourAtATime()) {
            // Along a row the samples inside the picture form one run: the edge before it one
            // pixel at a time, then four at a time until a group reaches the far edge.
            for (; x < xe && !inside(fu, fv); ++x, fu += fdu, fv += fdv)
                pixel(row[x], fu, fv);
            for (; x + 4 <= xe && four(row + x, fu, fv, fdu, fdv); x += 4, fu += 4 * fdu, fv += 4 * fdv) {
            }
        }
        for (; x < xe; ++x, fu += fdu, fv += fdv)
            pixel(row[x], fu, fv);
    }
};

// The box [c0, c1) x [r0, r1) of the picture's texels that are not transparent; false when all
// are. Each side is found from the picture's edge inwards, so an opaque picture costs a texel a
// row on either side, and a transparent margin only its own texels.
bool visibleBox(const std::uint32_t* src, int stridePx, int w, int h, int& c0, int& c1, int& r0, int& r1) {
    auto rowAt = [&](int y) { return src + std::size_t(y) * stridePx; };
    auto empty = [&](int y) {
        return std::all_of(rowAt(y), rowAt(y) + w, [](std::uint32_t p) { return p == 0; });
    };
    for (r0 = 0; r0 < h && empty(r0); ++r0) {
    }
    if (r0 == h) return false;
    for (r1 = h; empty(r1 - 1); --r1) {
    }
    c0 = w, c1 = 0;
    for (int y = r0; y < r1; ++y) {
        const std::uint32_t* p = rowAt(y);
        int x = 0;
        for (; x < c0 && p[x] == 0; ++x) {
        }
        c0 = x;
        for (x = w; x > c1 && p[x - 1] == 0; --x) {
        }
        c1 = x;
    }
    return true;
}

} // namespace

void blitAffineOver(const PixelTarget& t, const std::uint32_t* src, int srcStride, int w, int h,
                    const AffineTransform& toDevice, float opacity, const Vec2* triangle, int offsetX,
                    int offsetY) {
    if (w <= 0 || h <= 0 || opacity <= 0 || std::fabs(toDevice.determinant()) < 1e-9f) return;
    const AffineTransform inv = toDevice.inverse();
    // Device bounds of the picture, one pixel wider for the soft edge. Its left edge anchors each
    // row's samples, so a pixel's sample depends on its own place alone, however the target is cut.
    const Rect box = toDevice.applyRect({0, 0, float(w), float(h)});
    if (!std::isfinite(box.getMinX()) || !std::isfinite(box.getMaxX()) || !std::isfinite(box.getMinY()) ||
        !std::isfinite(box.getMaxY()))
        return;
    const int anchor = int(std::clamp(std::floor(box.getMinX()), -1e8f, 1e8f)) - 1;
    int by0 = std::max(t.y0 - offsetY, int(std::floor(box.getMinY())) - 1);
    int by1 = std::min(t.y1 - offsetY, int(std::ceil(box.getMaxY())) + 1);
    const int bx0 = std::max(t.x0 - offsetX, anchor);
    const int bx1 = std::min(t.x1 - offsetX, int(std::ceil(box.getMaxX())) + 1);
    if (triangle) {
        const float ty0 = std::min({triangle[0].y, triangle[1].y, triangle[2].y});
        const float ty1 = std::max({triangle[0].y, triangle[1].y, triangle[2].y});
        by0 = std::max(by0, int(std::floor(ty0)) - 1), by1 = std::min(by1, int(std::ceil(ty1)) + 1);
    }
    if (bx0 >= bx1 || by0 >= by1) return;
    const std::uint32_t alpha = alphaOfOpacity(opacity);
    const int stridePx = srcStride / 4;
    // Samples touching only transparent texels leave the target as it is: the rows' runs are cut
    // to the picture's visible box (found for small pictures, such as particles, whose margins
    // are a good part of them; a large one's box would cost more to find than it saves).
    int c0 = 0, c1 = w, r0 = 0, r1 = h;
    if (std::int64_t(w) * h <= kVisibleBoxTexels && !visibleBox(src, stridePx, w, h, c0, c1, r0, r1)) return;
    // Source position (in 16.16, texel centres at integers) moves by (du, dv) per target pixel.
    const double du = inv.a, dv = inv.b;
    const std::int32_t fdu = fixed16(du), fdv = fixed16(dv);
    const RowSampler sampler{src, stridePx, w, h, alpha};
    for (int y = by0; y < by1; ++y) {
        // Sample point of the row's anchor pixel centre, and of the first pixel drawn.
        const double u0 = inv.a * (bx0 + 0.5) + inv.c * (y + 0.5) + inv.tx - 0.5;
        const double v0 = inv.b * (bx0 + 0.5) + inv.d * (y + 0.5) + inv.ty - 0.5;
        // The run of x where the sample touches the visible box: u and v in (c0 - 1, c1) and
        // (r0 - 1, r1).
        double lo = 0, hi = bx1 - bx0;
        auto limit = [&](double p0, double dp, double minv, double maxv) {
            if (std::fabs(dp) < 1e-12) {
                if (p0 <= minv || p0 >= maxv) hi = lo - 1;
                return;
            }
            double a = (minv - p0) / dp, b = (maxv - p0) / dp;
            if (a > b) std::swap(a, b);
            lo = std::max(lo, std::floor(a)), hi = std::min(hi, std::ceil(b) + 1);
        };
        limit(u0, du, c0 - 1, c1);
        limit(v0, dv, r0 - 1, r1);
        if (hi <= lo) continue;
        int xs = bx0 + int(lo), xe = std::min(bx1, bx0 + int(hi));
        if (triangle && !triangleSpan(triangle, y, xs, xe)) continue;
        if (xs >= xe) continue;
        const double ua = inv.a * (anchor + 0.5) + inv.c * (y + 0.5) + inv.tx - 0.5;
        const double va = inv.b * (anchor + 0.5) + inv.d * (y + 0.5) + inv.ty - 0.5;
        const std::int64_t steps = xs - anchor;
        const std::int32_t fu = along(fixed16(ua), steps, fdu), fv = along(fixed16(va), steps, fdv);
        std::uint32_t* row = reinterpret_cast<std::uint32_t*>(reinterpret_cast<unsigned char*>(t.data) +
                                                              std::size_t(y + offsetY) * t.stride) +
                             offsetX;
        sampler.run(row, xs, xe, fu, fv, fdu, fdv);
    }
}

} // namespace eng
