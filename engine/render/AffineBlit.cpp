#include "engine/render/AffineBlit.h"

#include <algorithm>
#include <cmath>
#include <emmintrin.h>

namespace eng {

namespace {

constexpr std::uint32_t kRB = 0x00ff00ffu;

// (a * (256 - w) + b * w) / 256 per channel, w in 0..256.
inline std::uint32_t lerp(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
    const std::uint32_t iw = 256 - w;
    const std::uint32_t rb = (((a & kRB) * iw + (b & kRB) * w) >> 8) & kRB;
    const std::uint32_t ag = ((((a >> 8) & kRB) * iw + ((b >> 8) & kRB) * w) >> 8) & kRB;
    return rb | (ag << 8);
}

// x * f / 255 per channel, f in 0..255, rounded.
inline std::uint32_t scale(std::uint32_t x, std::uint32_t f) {
    std::uint32_t rb = (x & kRB) * f + 0x00800080u;
    rb = ((rb + ((rb >> 8) & kRB)) >> 8) & kRB;
    std::uint32_t ag = ((x >> 8) & kRB) * f + 0x00800080u;
    ag = (ag + ((ag >> 8) & kRB)) & ~kRB;
    return rb | ag;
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

// v in 16.16 fixed point, rounded to nearest (one instruction, no library call per row).
inline std::int32_t fixed16(double v) {
    return _mm_cvtsd_si32(_mm_set_sd(v * 65536.0));
}

inline std::uint32_t over(std::uint32_t s, std::uint32_t d) {
    return s + scale(d, 255 - (s >> 24));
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

} // namespace

void blitAffineOver(const PixelTarget& t, const std::uint32_t* src, int srcStride, int w, int h,
                    const AffineTransform& toTarget, float opacity, const Vec2* triangle) {
    if (w <= 0 || h <= 0 || opacity <= 0 || std::fabs(toTarget.determinant()) < 1e-9f) return;
    const AffineTransform inv = toTarget.inverse();
    // Target bounds of the picture, one pixel wider for the soft edge.
    const Rect box = toTarget.applyRect({0, 0, float(w), float(h)});
    int by0 = std::max(t.y0, int(std::floor(box.getMinY())) - 1);
    int by1 = std::min(t.y1, int(std::ceil(box.getMaxY())) + 1);
    const int bx0 = std::max(t.x0, int(std::floor(box.getMinX())) - 1);
    const int bx1 = std::min(t.x1, int(std::ceil(box.getMaxX())) + 1);
    if (triangle) {
        const float ty0 = std::min({triangle[0].y, triangle[1].y, triangle[2].y});
        const float ty1 = std::max({triangle[0].y, triangle[1].y, triangle[2].y});
        by0 = std::max(by0, int(std::floor(ty0)) - 1), by1 = std::min(by1, int(std::ceil(ty1)) + 1);
    }
    if (bx0 >= bx1 || by0 >= by1) return;
    const std::uint32_t alpha = std::uint32_t(std::lround(std::clamp(opacity, 0.0f, 1.0f) * 255));
    const int stridePx = srcStride / 4;
    // Source position (in 16.16, texel centres at integers) moves by (du, dv) per target pixel.
    const double du = inv.a, dv = inv.b;
    const std::int32_t fdu = fixed16(du), fdv = fixed16(dv);
    auto texel = [&](int x, int y) -> std::uint32_t {
        return (unsigned(x) < unsigned(w) && unsigned(y) < unsigned(h)) ? src[std::size_t(y) * stridePx + x]
                                                                        : 0u;
    };
    for (int y = by0; y < by1; ++y) {
        // Sample point of the row's first pixel centre.
        const double u0 = inv.a * (bx0 + 0.5) + inv.c * (y + 0.5) + inv.tx - 0.5;
        const double v0 = inv.b * (bx0 + 0.5) + inv.d * (y + 0.5) + inv.ty - 0.5;
        // The run of x where the sample touches the picture: u and v in (-1, w) and (-1, h).
        double lo = 0, hi = bx1 - bx0;
        auto limit = [&](double p0, double dp, double maxv) {
            if (std::fabs(dp) < 1e-12) {
                if (p0 <= -1 || p0 >= maxv) hi = lo - 1;
                return;
            }
            double a = (-1 - p0) / dp, b = (maxv - p0) / dp;
            if (a > b) std::swap(a, b);
            lo = std::max(lo, std::floor(a)), hi = std::min(hi, std::ceil(b) + 1);
        };
        limit(u0, du, w);
        limit(v0, dv, h);
        if (hi <= lo) continue;
        int xs = bx0 + int(lo), xe = std::min(bx1, bx0 + int(hi));
        if (triangle && !triangleSpan(triangle, y, xs, xe)) continue;
        if (xs >= xe) continue;
        std::int32_t fu = fixed16(u0 + du * (xs - bx0)), fv = fixed16(v0 + dv * (xs - bx0));
        std::uint32_t* row = reinterpret_cast<std::uint32_t*>(reinterpret_cast<unsigned char*>(t.data) +
                                                              std::size_t(y) * t.stride);
        for (int x = xs; x < xe; ++x, fu += fdu, fv += fdv) {
            const int iu = fu >> 16, iv = fv >> 16;
            const std::uint32_t wx = (std::uint32_t(fu) >> 8) & 0xff, wy = (std::uint32_t(fv) >> 8) & 0xff;
            std::uint32_t s;
            if (unsigned(iu) < unsigned(w - 1) && unsigned(iv) < unsigned(h - 1)) {
                const std::uint32_t* q = src + std::size_t(iv) * stridePx + iu;
                const std::uint32_t q0 = q[0], q1 = q[1], q2 = q[stridePx], q3 = q[stridePx + 1];
                if ((q0 | q1 | q2 | q3) == 0) continue;
                // Inside a flat area (most of flat art) the filter gives the texel itself.
                s = (q0 == q1 && q0 == q2 && q0 == q3) ? q0 : bilinear(q, stridePx, wx, wy);
            } else {
                // At the picture's edge: texels outside are transparent.
                const std::uint32_t p00 = texel(iu, iv), p10 = texel(iu + 1, iv), p01 = texel(iu, iv + 1),
                                    p11 = texel(iu + 1, iv + 1);
                if ((p00 | p10 | p01 | p11) == 0) continue;
                s = lerp(lerp(p00, p10, wx), lerp(p01, p11, wx), wy);
            }
            if (alpha != 255) s = scale(s, alpha);
            const std::uint32_t sa = s >> 24;
            if (sa == 0) continue;
            row[x] = sa == 255 ? s : over(s, row[x]);
        }
    }
}

} // namespace eng
