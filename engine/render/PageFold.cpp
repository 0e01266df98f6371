#include "engine/render/PageFold.h"

#include "engine/render/Damage.h"
#include "engine/render/PixelMath.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

using pixel::over;
using pixel::scale;

// The look of the fold, in premultiplied ARGB32 and shares of one.
constexpr std::uint32_t kPaper = 0xfff7f0e3u;   // the back of the paper (0.97, 0.94, 0.89)
constexpr std::uint32_t kOutline = 0x591f140cu; // the flap's outline: (0.35, 0.22, 0.14) at 0.35
constexpr float kShadowBeneath = 0.45f;         // the page's shadow on the scene, at the fold
constexpr float kShadowReach = 28;              // ... fading out over this many points
constexpr std::uint32_t kFlapShadow = 56;       // the flap's shadow on the page (0.22)
constexpr std::uint32_t kShowThrough = 41;      // the page seen through the paper (0.16)
constexpr float kFlapShadowOffset[2] = {5, 6};  // points
// Values within this of a coverage's edge are judged by the pixel itself.
constexpr double kMargin = 0.01;

// The part of a convex polygon on one side of the line s(X) = dist, s(X) = (X - c) . u.
std::vector<Vec2> clipPolygon(const std::vector<Vec2>& poly, Vec2 c, Vec2 u, float dist, bool keepBelow) {
    std::vector<Vec2> out;
    auto side = [&](Vec2 p) {
        const float s = (p - c).dot(u) - dist;
        return keepBelow ? -s : s;
    };
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
        const float sa = side(a), sb = side(b);
        if (sa >= 0) out.push_back(a);
        if ((sa >= 0) != (sb >= 0)) out.push_back(Vec2::lerp(a, b, sa / (sa - sb)));
    }
    return out;
}

// A coverage 0..255 of v (0 or less: none, 1 or more: all).
inline std::uint32_t coverage(float v) {
    return v <= 0 ? 0u : v >= 1 ? 255u : std::uint32_t(v * 255 + 0.5f);
}

// The shading of the curl at t of the way across the flap (0..1; the stops of a linear
// gradient, premultiplied, interpolated in between).
std::uint32_t shadingAt(float t) {
    struct Stop {
        float at, r, g, b, a;
    };
    static constexpr Stop stops[] = {{0.0f, 0.25f, 0.15f, 0.08f, 0.35f},
                                     {0.12f, 1, 1, 1, 0.25f},
                                     {0.35f, 1, 1, 1, 0},
                                     {1.0f, 0.25f, 0.15f, 0.08f, 0.12f}};
    std::size_t k = 1;
    while (k + 1 < std::size(stops) && t > stops[k].at)
        ++k;
    const Stop &p = stops[k - 1], &q = stops[k];
    const float f = std::clamp((t - p.at) / (q.at - p.at), 0.0f, 1.0f);
    auto channel = [&](float pc, float qc) {
        const float v = (pc * p.a) * (1 - f) + (qc * q.a) * f; // premultiplied
        return std::uint32_t(std::clamp(v * 255 + 0.5f, 0.0f, 255.0f));
    };
    return channel(1, 1) << 24 | channel(p.r, q.r) << 16 | channel(p.g, q.g) << 8 | channel(p.b, q.b);
}

// The pixels x (as integers) where f0 + fx (x + 0.5) >= k: [lo, hi).
struct Span {
    double lo = -1e9, hi = 1e9;
    void atLeast(double f0, double fx, double k) {
        if (fx == 0) {
            if (f0 < k) lo = hi;
            return;
        }
        const double x = (k - f0) / fx - 0.5;
        if (fx > 0)
            lo = std::max(lo, std::ceil(x));
        else
            hi = std::min(hi, std::floor(x) + 1);
    }
    int from(int a) const { return int(std::clamp(lo, double(a), 1e9)); }
    int to(int b) const { return int(std::clamp(hi, -1e9, double(b))); }
};

} // namespace

// A row's linear functions of x, each f0 + fx * (x + 0.5) at pixel x.
struct PageFold::Row {
    float e0, ex;            // signed distance to the fold line, positive on the flat side
    float d0[4], dx[4];      // signed distances to the flap's other edges, positive inside
    float eShift, dShift[4]; // the same, less, for the flap's shadow
    float py;                // the row's centre
};

PageFold::PageFold(float fold, int w, int h, float scale)
    : _fold(fold), _w(w), _h(h), _scale(scale), _c{float(w), float(h)}, _u(Vec2{-1.0f, -0.45f}.normalized()) {
    const float reach = (Vec2{0, 0} - _c).dot(_u);
    _dist = std::clamp(fold, 0.0f, 1.0f) * reach;
    _onFold = _c + _u * _dist;
    _span = std::max(1.0f, 2 * _dist);
    const std::vector<Vec2> sheet = {{0, 0}, {float(w), 0}, {float(w), float(h)}, {0, float(h)}};
    _flat = clipPolygon(sheet, _c, _u, _dist, false);
    _folded = clipPolygon(sheet, _c, _u, _dist, true);
    // Reflection across the fold line: X' = X + 2 (dist - s(X)) u.
    const float k = 2 * (_dist + _c.dot(_u));
    _mirror = {1 - 2 * _u.x * _u.x, -2 * _u.x * _u.y, -2 * _u.x * _u.y,
               1 - 2 * _u.y * _u.y, k * _u.x,         k * _u.y};
    for (Vec2 p : _folded)
        _flap.push_back(_mirror.apply(p));
    // The flap is the mirrored sheet on the flat side of the fold: the mirrored sheet's edges.
    Vec2 m[4], centre{};
    for (int i = 0; i < 4; ++i)
        centre = centre + (m[i] = _mirror.apply(sheet[std::size_t(i)])) * 0.25f;
    for (int i = 0; i < 4; ++i) {
        const Vec2 along = m[(i + 1) % 4] - m[i];
        Vec2 n = Vec2{-along.y, along.x}.normalized();
        if ((centre - m[i]).dot(n) < 0) n = n * -1.0f;
        _edgePoint[i] = m[i], _edgeNormal[i] = n;
    }
    for (int i = 0; i < 256; ++i)
        _shading[i] = shadingAt(float(i) / 255);
}

PixelBox PageFold::turnedAway() const {
    if (_fold >= 1) return {0, 0, _w, _h};
    if (_folded.size() < 3) return {};
    float x0 = float(_w), y0 = float(_h), x1 = 0, y1 = 0;
    for (Vec2 p : _folded)
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    return PixelBox{int(std::floor(x0)) - 2, int(std::floor(y0)) - 2, int(std::ceil(x1)) + 2,
                    int(std::ceil(y1)) + 2}
        .intersect({0, 0, _w, _h});
}

std::vector<Vec2> PageFold::flapShadow() const {
    std::vector<Vec2> shadow = _flap;
    for (Vec2& p : shadow)
        p = p + Vec2{kFlapShadowOffset[0], kFlapShadowOffset[1]} * _scale;
    return shadow;
}

std::vector<std::vector<Vec2>> PageFold::active() const {
    if (_fold <= 0 || _fold >= 1) return {};
    const std::vector<Vec2> sheet = {{0, 0}, {float(_w), 0}, {float(_w), float(_h)}, {0, float(_h)}};
    std::vector<Vec2> strip = clipPolygon(sheet, _c, _u, _dist + 2, true);
    strip = clipPolygon(strip, _c, _u, _dist - kShadowReach * _scale - 2, false);
    return {strip, _flap, flapShadow()};
}

void PageFold::addChange(float from, float to, int w, int h, float scale, bool pageChanged,
                         const PixelBox& limit, Damage& out) {
    if (from == to && !pageChanged) return;
    std::vector<std::vector<Vec2>> shapes;
    const PageFold a(from, w, h, scale), b(to, w, h, scale);
    for (const PageFold* f : {&a, &b}) {
        std::vector<std::vector<Vec2>> own = f->active();
        // With the fold unchanged, only the flap shows the page's changes otherwise than in place.
        if (from == to && !own.empty()) own = {own[1]};
        shapes.insert(shapes.end(), own.begin(), own.end());
    }
    if (from != to) {
        // Where the page lay flat in one and had turned away in the other.
        const float lo = std::min(a._dist, b._dist), hi = std::max(a._dist, b._dist);
        const float reach = (Vec2{0, 0} - a._c).dot(a._u);
        const std::vector<Vec2> sheet = {{0, 0}, {float(w), 0}, {float(w), float(h)}, {0, float(h)}};
        std::vector<Vec2> between = clipPolygon(sheet, a._c, a._u, lo - 2, false);
        if (std::max(from, to) < 1) between = clipPolygon(between, a._c, a._u, hi + 2, true);
        if (std::min(from, to) <= 0 && hi >= reach) between = sheet;
        shapes.push_back(between);
    }
    // Band by band of rows, what the shapes cover (the outline and soft edges a little beyond).
    constexpr int kBand = 32;
    const float pad = scale + 2;
    for (int y0 = std::max(0, limit.y0); y0 < std::min(h, limit.y1); y0 += kBand) {
        const int y1 = std::min(y0 + kBand, h);
        float x0 = 1e9f, x1 = -1e9f;
        for (const std::vector<Vec2>& shape : shapes) {
            std::vector<Vec2> part = clipPolygon(shape, {0, 0}, {0, 1}, float(y0) - pad, false);
            part = clipPolygon(part, {0, 0}, {0, 1}, float(y1) + pad, true);
            for (Vec2 p : part)
                x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        }
        if (x0 > x1) continue;
        out.add(PixelBox{int(std::floor(x0 - pad)), y0, int(std::ceil(x1 + pad)), y1}.intersect(limit));
    }
}

PageFold::Row PageFold::rowAt(int y) const {
    Row r{};
    r.py = float(y) + 0.5f;
    r.ex = _u.x;
    r.e0 = (0 - _c.x) * _u.x + (r.py - _c.y) * _u.y - _dist;
    const Vec2 shift = Vec2{kFlapShadowOffset[0], kFlapShadowOffset[1]} * _scale;
    r.eShift = shift.dot(_u);
    for (int i = 0; i < 4; ++i) {
        r.dx[i] = _edgeNormal[i].x;
        r.d0[i] = (0 - _edgePoint[i].x) * _edgeNormal[i].x + (r.py - _edgePoint[i].y) * _edgeNormal[i].y;
        r.dShift[i] = shift.dot(_edgeNormal[i]);
    }
    return r;
}

void PageFold::draw(const PixelTarget& t, int offsetX, int offsetY, const std::uint32_t* page,
                    int pageStride) const {
    if (_fold <= 0 || _fold >= 1) return;
    const int y0 = std::max(t.y0 - offsetY, 0), y1 = std::min(t.y1 - offsetY, _h);
    const int x0 = std::max(t.x0 - offsetX, 0), x1 = std::min(t.x1 - offsetX, _w);
    if (x0 >= x1) return;
    for (int y = y0; y < y1; ++y) {
        auto* out = reinterpret_cast<std::uint32_t*>(reinterpret_cast<unsigned char*>(t.data) +
                                                     std::size_t(y + offsetY) * t.stride) +
                    offsetX;
        const auto* pageRow = reinterpret_cast<const std::uint32_t*>(
            reinterpret_cast<const unsigned char*>(page) + std::size_t(y) * pageStride);
        drawRow(out, x0, x1, y, pageRow, page, pageStride);
    }
}

void PageFold::drawRow(std::uint32_t* out, int x0, int x1, int y, const std::uint32_t* pageRow,
                       const std::uint32_t* page, int pageStride) const {
    const Row r = rowAt(y);
    const float half = _scale * 0.5f, reach = kShadowReach * _scale;
    auto distances = [&](float px, float& e, float& flap, float& shadow) {
        e = r.e0 + r.ex * px;
        flap = e, shadow = e - r.eShift;
        for (int i = 0; i < 4; ++i) {
            const float d = r.d0[i] + r.dx[i] * px;
            flap = std::min(flap, d), shadow = std::min(shadow, d - r.dShift[i]);
        }
    };
    // The page's shadow on the scene where the page turned away (`flat` of the pixel lies flat).
    auto shadowBeneath = [&](std::uint32_t d, std::uint32_t flat, float e) {
        const float fade = 1 - std::clamp(-e / reach, 0.0f, 1.0f);
        const auto a = std::uint32_t(float(255 - flat) * kShadowBeneath * fade + 0.5f);
        return a ? scale(d, 255 - a) : d;
    };
    // The back of the paper, `c` of the pixel covered: the paper, the page through it mirrored,
    // the shading of the curl.
    auto paper = [&](std::uint32_t d, std::uint32_t c, float px, float e) {
        d = scale(kPaper, c) + scale(d, 255 - c);
        const float qx = px - 2 * e * _u.x, qy = r.py - 2 * e * _u.y;
        const int ix = int(std::floor(qx)), iy = int(std::floor(qy));
        if (unsigned(ix) < unsigned(_w) && unsigned(iy) < unsigned(_h)) {
            const std::uint32_t m = reinterpret_cast<const std::uint32_t*>(
                reinterpret_cast<const unsigned char*>(page) + std::size_t(iy) * pageStride)[ix];
            d = over(scale(m, (kShowThrough * c + 127) / 255), d);
        }
        const int at = std::clamp(int(e / _span * 255 + 0.5f), 0, 255);
        return over(scale(_shading[at], c), d);
    };
    // The back of the paper over four pixels wholly inside the flap, from pixel x on.
    auto paperFour = [&](std::uint32_t* d, int x, float e0, float ex, float py,
                         const std::uint32_t* pagePixels, int stride) {
        const __m128 px = _mm_add_ps(_mm_set1_ps(float(x)), _mm_setr_ps(0.5f, 1.5f, 2.5f, 3.5f));
        const __m128 e = _mm_add_ps(_mm_set1_ps(e0), _mm_mul_ps(_mm_set1_ps(ex), px));
        const __m128 twoE = _mm_mul_ps(_mm_set1_ps(2.0f), e);
        const __m128 qx = _mm_sub_ps(px, _mm_mul_ps(twoE, _mm_set1_ps(_u.x)));
        const __m128 qy = _mm_sub_ps(_mm_set1_ps(py), _mm_mul_ps(twoE, _mm_set1_ps(_u.y)));
        // Rounded down, as std::floor: truncated, less one where that went up.
        auto floorOf = [](__m128 v) {
            const __m128i t = _mm_cvttps_epi32(v);
            return _mm_add_epi32(t, _mm_castps_si128(_mm_cmplt_ps(v, _mm_cvtepi32_ps(t))));
        };
        const __m128 shade =
            _mm_add_ps(_mm_mul_ps(_mm_div_ps(e, _mm_set1_ps(_span)), _mm_set1_ps(255.0f)), _mm_set1_ps(0.5f));
        alignas(16) std::int32_t ix[4], iy[4], at[4];
        alignas(16) std::uint32_t m[4], g[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(ix), floorOf(qx));
        _mm_store_si128(reinterpret_cast<__m128i*>(iy), floorOf(qy));
        _mm_store_si128(reinterpret_cast<__m128i*>(at), _mm_cvttps_epi32(shade));
        for (int k = 0; k < 4; ++k) {
            m[k] = unsigned(ix[k]) < unsigned(_w) && unsigned(iy[k]) < unsigned(_h)
                       ? reinterpret_cast<const std::uint32_t*>(
                             reinterpret_cast<const unsigned char*>(pagePixels) +
                             std::size_t(iy[k]) * stride)[ix[k]]
                       : 0u;
            g[k] = _shading[std::clamp(at[k], 0, 255)];
        }
        const __m128i through =
            pixel::scale4(_mm_load_si128(reinterpret_cast<const __m128i*>(m)), kShowThrough);
        const __m128i back = pixel::over4(through, _mm_set1_epi32(int(kPaper)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d),
                         pixel::over4(_mm_load_si128(reinterpret_cast<const __m128i*>(g)), back));
    };
    auto general = [&](std::uint32_t d, int x) {
        const float px = float(x) + 0.5f;
        float e, flap, shadow;
        distances(px, e, flap, shadow);
        const std::uint32_t flat = coverage(0.5f + e);
        if (flat < 255) d = shadowBeneath(d, flat, e);
        if (flat > 0) d = over(scale(pageRow[x], flat), d);
        if (const std::uint32_t cs = coverage(0.5f + shadow); cs && flat)
            d = scale(d, 255 - (flat * cs * kFlapShadow + 32512) / 65025);
        if (const std::uint32_t c = coverage(0.5f + flap)) d = paper(d, c, px, e);
        if (const std::uint32_t line = coverage(half + 0.5f - std::fabs(flap)))
            d = over(scale(kOutline, line), d);
        return d;
    };

    // Where each kind of pixel lies along the row: well inside the flap, near the flap or its
    // shadow or the fold line (every effect worked out), the page lying flat, the shadow's strip.
    Span inside, near, nearShadow;
    inside.atLeast(r.e0, r.ex, half + 0.5 + kMargin);
    near.atLeast(r.e0, r.ex, -(half + 0.5 + kMargin));
    nearShadow.atLeast(r.e0 - r.eShift, r.ex, -(0.5 + kMargin));
    for (int i = 0; i < 4; ++i) {
        inside.atLeast(r.d0[i], r.dx[i], half + 0.5 + kMargin);
        near.atLeast(r.d0[i], r.dx[i], -(half + 0.5 + kMargin));
        nearShadow.atLeast(r.d0[i] - r.dShift[i], r.dx[i], -(0.5 + kMargin));
    }
    Span flat, edge, strip;
    flat.atLeast(r.e0, r.ex, 0.5 + kMargin);
    edge.atLeast(-r.e0, -r.ex, -(0.5 + kMargin)), edge.atLeast(r.e0, r.ex, -(0.5 + kMargin));
    strip.atLeast(r.e0, r.ex, -(reach + kMargin));
    auto in = [](const Span& s, int x) { return x >= s.lo && x < s.hi; };
    for (int x = x0; x < x1;) {
        // The run of pixels of one kind from x on.
        int next = x1;
        for (const Span* s : {&inside, &near, &nearShadow, &flat, &edge, &strip})
            for (const double b : {s->lo, s->hi})
                if (b > x && b < next) next = int(b);
        if (in(inside, x)) {
            // Four at a time, each as paper(d, 255, ...) works it out one at a time.
            for (; x + 4 <= next; x += 4)
                paperFour(out + x, x, r.e0, r.ex, r.py, page, pageStride);
            for (; x < next; ++x) {
                const float px = float(x) + 0.5f;
                out[x] = paper(out[x], 255, px, r.e0 + r.ex * px);
            }
        } else if (in(near, x) || in(nearShadow, x) || in(edge, x)) {
            for (; x < next; ++x)
                out[x] = general(out[x], x);
        } else if (in(flat, x)) {
            blitOver({out, 0, x, 0, next, 1}, pageRow + x, 0, x, 0, next - x, 1, 1.0f);
            x = next;
        } else if (in(strip, x)) {
            for (; x < next; ++x)
                out[x] = shadowBeneath(out[x], 0, r.e0 + r.ex * (float(x) + 0.5f));
        } else {
            x = next; // what lies beneath, as it is
        }
    }
}

} // namespace eng
