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
