#include "engine/render/PictureSampler.h"

#include "engine/render/CairoHandle.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <emmintrin.h>
#include <memory>
#include <pixman.h>
#include <vector>

namespace eng::picture {

namespace {

// Device (0..width, 0..height) -> piece pixels, flipped as asked.
cairo_matrix_t pieceMatrix(const PictureKey& k) {
    const double sx = double(k.srcW) / k.width, sy = double(k.srcH) / k.height;
    cairo_matrix_t m;
    cairo_matrix_init(&m, k.flipX ? -sx : sx, 0, 0, k.flipY ? -sy : sy, k.flipX ? k.srcW : 0,
                      k.flipY ? k.srcH : 0);
    return m;
}

// True when the piece keeps its area to within cairo's tolerance (1/256 on the squared
// determinant; the translations are whole pixels): cairo then takes each pixel as it is (nearest)
// and leaves pixman's rounded matrix as it is, and so does this.
bool keepsArea(const PictureKey& k) {
    const double det = double(k.srcW) / k.width * (double(k.srcH) / k.height);
    return std::fabs(det * det - 1.0) < 1.0 / 256;
}

pixman_fixed_t toFixed(double v) {
    return static_cast<pixman_fixed_t>(std::lrint(v * 65536.0));
}

// The piece matrix in 16.16 fixed point as cairo hands a scaled pattern to pixman, so the bytes
// are those cairo paints in one go (a piece of a sheet flipped both ways may differ by a level or
// two at some pixels): a whole-pixel part of the translation is taken out as an offset (`offX`,
// `offY`: the source position of device pixel 0), and the rest set so that the centre of the
// picture maps where the exact matrix maps it. Unlike cairo painting part of the picture (which
// corrects around the centre of the part), the transform is the whole picture's, whatever rows
// are drawn.
pixman_transform_t fixedTransform(const PictureKey& k, int& offX, int& offY) {
    cairo_matrix_t m = pieceMatrix(k);
    offX = offY = 0;
    if (m.x0 != 0.0 || m.y0 != 0.0) {
        // The whole-pixel translation nearest to a point the matrix keeps in place.
        double tx = m.x0, ty = m.y0, norm = std::max(std::fabs(tx), std::fabs(ty));
        for (int i = -1; i < 2; i += 2)
            for (int j = -1; j < 2; j += 2) {
                const double den = (m.xx + i) * (m.yy + j) - m.xy * m.yx;
                if (std::fabs(den) < 1e-300) continue;
                const double x = (m.y0 * m.xy - m.x0 * (m.yy + j)) / den;
                const double y = (m.x0 * m.yx - m.y0 * (m.xx + i)) / den;
                if (norm > std::max(std::fabs(x), std::fabs(y)))
                    norm = std::max(std::fabs(x), std::fabs(y)), tx = x, ty = y;
            }
        tx = std::floor(tx), ty = std::floor(ty);
        offX = static_cast<int>(-tx), offY = static_cast<int>(-ty);
        cairo_matrix_translate(&m, tx, ty);
    }
    pixman_transform_t t;
    pixman_transform_init_identity(&t);
    t.matrix[0][0] = toFixed(m.xx), t.matrix[0][2] = toFixed(m.x0);
    t.matrix[1][1] = toFixed(m.yy), t.matrix[1][2] = toFixed(m.y0);
    if (keepsArea(k)) return t;
    // Corrected a few times over: the correction is itself rounded.
    const double xc = k.width * 0.5, yc = k.height * 0.5;
    cairo_matrix_t inverse = m;
    if (cairo_matrix_invert(&inverse) != CAIRO_STATUS_SUCCESS) return t;
    for (int pass = 0; pass < 5; ++pass) {
        pixman_vector_t v = {{toFixed(xc), toFixed(yc), pixman_fixed_1}};
        if (!pixman_transform_point_3d(&t, &v)) break;
        double x = pixman_fixed_to_double(v.vector[0]), y = pixman_fixed_to_double(v.vector[1]);
        cairo_matrix_transform_point(&inverse, &x, &y);
        x -= xc, y -= yc;
        cairo_matrix_transform_distance(&m, &x, &y);
        const pixman_fixed_t dx = toFixed(x), dy = toFixed(y);
        t.matrix[0][2] -= dx, t.matrix[1][2] -= dy;
        if (dx == 0 && dy == 0) break;
    }
    return t;
}

// An upright picture at another size (both scales positive) sampled bilinearly as pixman samples
// it, to the bit: pixman's weights are 7 bits (the vertical one per row, the horizontal one per
// pixel, both from the fixed-point position), a texel is
//   ((top * (128 - wy) + bottom * wy) * (128 - wx) + (right's the same) * wx) >> 14
// channel by channel, and the edges are padded (a position left of the first texel or from the
// last one on takes that texel whole). The sum is exact before the shift, so the rows may be
// blended first: each row of the band blends the two rows of texels it lies between once, over
// the columns it reaches (16 bits a channel, each column beside the next one's channels, ready
// for one multiply-add), and each pixel then takes its pair of columns with its weights. Pixman
// blends both rows again for every pixel.
void sampleUpright(const unsigned char* first, int texStride, int srcW, int srcH, bool opaque,
                   const pixman_transform_t& t, int srcX, int srcY, std::uint32_t* out, int outStride, int w,
                   int h) {
    pixman_vector_t v = {{pixman_int_to_fixed(srcX) + pixman_fixed_1 / 2,
                          pixman_int_to_fixed(srcY) + pixman_fixed_1 / 2, pixman_fixed_1}};
    pixman_transform_point_3d(&t, &v);
    const std::int64_t ux = t.matrix[0][0], uy = t.matrix[1][1];
    const std::int64_t vx0 = std::int64_t(v.vector[0]) - pixman_fixed_1 / 2;
    std::int64_t vy = std::int64_t(v.vector[1]) - pixman_fixed_1 / 2;
    // The columns the row reaches, and each pixel's column (its left texel) and weights.
    const int c0 = std::clamp(int(vx0 >> 16), 0, srcW - 1);
    const int c1 = std::clamp(int((vx0 + ux * (w - 1)) >> 16) + 1, 0, srcW - 1);
    const int n = c1 - c0 + 1;
    thread_local std::vector<std::int32_t> columns, weights;
    thread_local std::vector<std::uint16_t> pairs;
    columns.resize(std::size_t(w));
    weights.resize(std::size_t(w) * 4);
    for (int i = 0; i < w; ++i) {
        const std::int64_t vx = vx0 + ux * i;
        const int x = int(vx >> 16);
        const int wx = x >= 0 && x < srcW - 1 ? int((vx >> 9) & 0x7f) : 0;
        columns[std::size_t(i)] = std::clamp(x, 0, srcW - 1) - c0;
        std::fill_n(weights.begin() + 4 * std::ptrdiff_t(i), 4, (wx << 16) | (128 - wx));
    }
    // Blocks of four columns, over one column more than reached (the last one again: the right
    // neighbour, of no weight, of a pixel at the last column); the last block reads its texels
    // from a copy padded with the last column.
    const int blocks = (n + 4) / 4;
    pairs.resize(std::size_t(blocks) * 4 * 8);
    const __m128i zero = _mm_setzero_si128();
    const __m128i alpha = _mm_set1_epi32(opaque ? int(0xff000000u) : 0);
    for (int y = 0; y < h; ++y, vy += uy) {
        const int r = int(vy >> 16), wy = int((vy >> 9) & 0x7f);
        const auto* top = reinterpret_cast<const std::uint32_t*>(
                              first + std::size_t(std::clamp(r, 0, srcH - 1)) * texStride) +
                          c0;
        const auto* bottom = reinterpret_cast<const std::uint32_t*>(
                                 first + std::size_t(std::clamp(r + 1, 0, srcH - 1)) * texStride) +
                             c0;
        const __m128i wt = _mm_set1_epi16(short(128 - wy)), wb = _mm_set1_epi16(short(wy));
        std::uint16_t* const p = pairs.data();
        __m128i before = zero; // the block before's last two columns
        for (int c = 0; c < 4 * blocks; c += 4) {
            __m128i tp, bp;
            if (c + 4 <= n) {
                tp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + c));
                bp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + c));
            } else {
                std::uint32_t tt[4], bb[4];
                for (int k = 0; k < 4; ++k)
                    tt[k] = top[std::min(c + k, n - 1)], bb[k] = bottom[std::min(c + k, n - 1)];
                tp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(tt));
                bp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bb));
            }
            const __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(tp, zero), wt),
                                             _mm_mullo_epi16(_mm_unpacklo_epi8(bp, zero), wb));
            const __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(tp, zero), wt),
                                             _mm_mullo_epi16(_mm_unpackhi_epi8(bp, zero), wb));
            auto put = [p](int column, __m128i pair) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 8 * column), pair);
            };
            if (c > 0) put(c - 1, _mm_unpackhi_epi16(before, _mm_slli_si128(lo, 8)));
            put(c, _mm_unpacklo_epi16(lo, _mm_srli_si128(lo, 8)));
            put(c + 1, _mm_unpackhi_epi16(lo, _mm_slli_si128(hi, 8)));
            put(c + 2, _mm_unpacklo_epi16(hi, _mm_srli_si128(hi, 8)));
            before = hi;
        }
        auto* o = reinterpret_cast<std::uint32_t*>(reinterpret_cast<unsigned char*>(out) +
                                                   std::size_t(y) * outStride);
        auto texel = [&](int i) {
            const __m128i lr =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8 * columns[std::size_t(i)]));
            const __m128i wx = _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights.data() + 4 * i));
            return _mm_srli_epi32(_mm_madd_epi16(lr, wx), 14);
        };
        int i = 0;
        for (; i + 4 <= w; i += 4) {
            const __m128i p01 = _mm_packs_epi32(texel(i), texel(i + 1));
            const __m128i p23 = _mm_packs_epi32(texel(i + 2), texel(i + 3));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o + i),
                             _mm_or_si128(_mm_packus_epi16(p01, p23), alpha));
        }
        for (; i < w; ++i) {
            const __m128i px = _mm_packs_epi32(texel(i), zero);
            o[i] = std::uint32_t(_mm_cvtsi128_si32(_mm_or_si128(_mm_packus_epi16(px, zero), alpha)));
        }
    }
}

} // namespace

bool isStrongReduction(const PictureKey& k) {
    return double(k.srcW) / k.width > 2.0 || double(k.srcH) / k.height > 2.0;
}

void sample(cairo_surface_t* texture, const PictureKey& k, std::uint32_t* out, int outStride, int x0, int y0,
            int x1, int y1) {
    if (x0 >= x1 || y0 >= y1) return;
    // Each call makes its own pixman images, so calls on several threads share none.
    const int texStride = cairo_image_surface_get_stride(texture);
    unsigned char* first =
        cairo_image_surface_get_data(texture) + std::size_t(k.srcY) * texStride + std::size_t(k.srcX) * 4;
    const pixman_format_code_t format =
        cairo_image_surface_get_format(texture) == CAIRO_FORMAT_RGB24 ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8;
    struct Unref {
        void operator()(pixman_image_t* image) const { pixman_image_unref(image); }
    };
    const std::unique_ptr<pixman_image_t, Unref> pieceImage(
        pixman_image_create_bits(format, k.srcW, k.srcH, reinterpret_cast<std::uint32_t*>(first), texStride));
    const std::unique_ptr<pixman_image_t, Unref> targetImage(
        pixman_image_create_bits(PIXMAN_a8r8g8b8, x1 - x0, y1 - y0, out, outStride));
    pixman_image_t* piece = pieceImage.get();
    int offX = 0, offY = 0;
    const pixman_transform_t t = fixedTransform(k, offX, offY);
    if (!keepsArea(k) && t.matrix[0][0] > 0 && t.matrix[1][1] > 0 && t.matrix[0][1] == 0 &&
        t.matrix[1][0] == 0) {
        sampleUpright(first, texStride, k.srcW, k.srcH, format == PIXMAN_x8r8g8b8, t, x0 + offX, y0 + offY,
                      out, outStride, x1 - x0, y1 - y0);
        return;
    }
    pixman_image_set_transform(piece, &t);
    pixman_image_set_filter(piece, keepsArea(k) ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_repeat(piece, PIXMAN_REPEAT_PAD);
    pixman_image_composite32(PIXMAN_OP_SRC, piece, nullptr, targetImage.get(), x0 + offX, y0 + offY, 0, 0, 0,
                             0, x1 - x0, y1 - y0);
}

namespace {

// The w x h pixels at `src` halved across (each pixel the mean of two side by side; an odd last
// column kept as it is) into `out`, `outStride` bytes a row.
void halveAcross(const std::uint32_t* src, int srcStride, int w, int h, std::uint32_t* out, int outStride) {
    const int half = (w + 1) / 2;
    for (int y = 0; y < h; ++y) {
        const auto* s = reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const unsigned char*>(src) +
                                                               std::size_t(y) * srcStride);
        auto* o = reinterpret_cast<std::uint32_t*>(reinterpret_cast<unsigned char*>(out) +
                                                   std::size_t(y) * outStride);
        int x = 0;
        for (; 2 * x + 8 <= w; x += 4) {
            const __m128 a = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 2 * x)));
            const __m128 b =
                _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 2 * x + 4)));
            const __m128i even = _mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)));
            const __m128i odd = _mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o + x), _mm_avg_epu8(even, odd));
        }
        for (; x < half; ++x) {
            const __m128i p = _mm_cvtsi32_si128(int(s[2 * x]));
            const __m128i q = _mm_cvtsi32_si128(int(2 * x + 1 < w ? s[2 * x + 1] : s[2 * x]));
            o[x] = std::uint32_t(_mm_cvtsi128_si32(_mm_avg_epu8(p, q)));
        }
    }
}

// The same down: each pixel the mean of two one above the other (an odd last row kept).
void halveDown(const std::uint32_t* src, int srcStride, int w, int h, std::uint32_t* out, int outStride) {
    for (int y = 0; y < (h + 1) / 2; ++y) {
        const auto* top = reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const unsigned char*>(src) +
                                                                 std::size_t(2 * y) * srcStride);
        const auto* bottom = 2 * y + 1 < h ? reinterpret_cast<const std::uint32_t*>(
                                                 reinterpret_cast<const unsigned char*>(top) + srcStride)
                                           : top;
        auto* o = reinterpret_cast<std::uint32_t*>(reinterpret_cast<unsigned char*>(out) +
                                                   std::size_t(y) * outStride);
        int x = 0;
        for (; x + 4 <= w; x += 4)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o + x),
                             _mm_avg_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(top + x)),
                                          _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + x))));
        for (; x < w; ++x)
            o[x] = std::uint32_t(_mm_cvtsi128_si32(
                _mm_avg_epu8(_mm_cvtsi32_si128(int(top[x])), _mm_cvtsi32_si128(int(bottom[x])))));
    }
}

} // namespace

// A strong reduction: the piece halved (each pixel the mean of two, across and down as each needs
// it) until it is at most twice the size shown, then sampled as any other picture.
void reduce(cairo_surface_t* texture, const PictureKey& k, cairo_surface_t* out) {
    const int texStride = cairo_image_surface_get_stride(texture);
    const cairo_format_t format = cairo_image_surface_get_format(texture);
    int w = k.srcW, h = k.srcH, stride = texStride;
    const auto* at = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(texture) +
                                                            std::size_t(k.srcY) * texStride) +
                     k.srcX;
    std::vector<std::uint32_t> halved[2];
    for (int turn = 0; w > 2 * k.width || h > 2 * k.height; turn ^= 1) {
        std::vector<std::uint32_t>& next = halved[turn];
        if (w > 2 * k.width) {
            const int half = (w + 1) / 2;
            next.resize(std::size_t(half) * h);
            halveAcross(at, stride, w, h, next.data(), half * 4);
            w = half;
        } else {
            next.resize(std::size_t(w) * ((h + 1) / 2));
            halveDown(at, stride, w, h, next.data(), w * 4);
            h = (h + 1) / 2;
        }
        at = next.data(), stride = w * 4;
    }
    const CairoSurface piece(cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(at)), format, w, h, stride));
    PictureKey rest = k;
    rest.srcX = rest.srcY = 0, rest.srcW = w, rest.srcH = h;
    cairo_surface_flush(out);
    sample(piece.get(), rest, reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(out)),
           cairo_image_surface_get_stride(out), 0, 0, k.width, k.height);
    cairo_surface_mark_dirty(out);
}

} // namespace eng::picture
