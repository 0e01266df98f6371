#include "engine/render/PictureCache.h"

#include "engine/render/RasterPool.h"
#include "engine/render/RasterQueue.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <pixman.h>

namespace eng {

namespace {
PictureCache* g_live = nullptr; // the shared cache while it exists
}

PictureCache& PictureCache::shared() {
    static PictureCache cache;
    g_live = &cache;
    return cache;
}

PictureCache::~PictureCache() {
    if (g_live == this) g_live = nullptr;
    clear();
}

void PictureCache::forgetTexture(std::uint64_t texture) {
    if (g_live) g_live->drop(texture);
}

void PictureCache::drop(std::uint64_t texture) {
    if (_versions.erase(texture) == 0) return; // no picture of it was ever made
    for (auto it = _lru.begin(); it != _lru.end();) {
        if (it->key.texture != texture) {
            ++it;
            continue;
        }
        _bytes -= it->bytes;
        cairo_surface_destroy(it->surface);
        _entries.erase(it->key);
        it = _lru.erase(it);
    }
}

std::size_t PictureCache::KeyHash::operator()(const PictureKey& k) const {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    mix(k.texture), mix(k.version), mix(std::uint64_t(k.srcX) << 32 | std::uint32_t(k.srcY));
    mix(std::uint64_t(k.srcW) << 32 | std::uint32_t(k.srcH));
    mix(std::uint64_t(k.width) << 32 | std::uint32_t(k.height));
    mix(std::uint64_t(k.flipX) | std::uint64_t(k.flipY) << 1 | std::uint64_t(k.mode) << 2 |
        std::uint64_t(k.tint.r) << 8 | std::uint64_t(k.tint.g) << 16 | std::uint64_t(k.tint.b) << 24);
    return static_cast<std::size_t>(h);
}

cairo_surface_t* PictureCache::get(const Texture& texture, const PictureKey& key) {
    if (auto it = _entries.find(key); it != _entries.end()) {
        _lru.splice(_lru.begin(), _lru, it->second);
        return it->second->surface;
    }
    // The texture changed since its pictures here were made: they show what it no longer is.
    if (auto shown = _versions.find(key.texture); shown != _versions.end() && shown->second != key.version)
        drop(key.texture);
    cairo_surface_t* s = build(texture, key);
    if (!s) return nullptr;
    const std::size_t bytes = std::size_t(cairo_image_surface_get_stride(s)) * key.height;
    _lru.push_front({key, s, bytes});
    _entries[key] = _lru.begin();
    _versions[key.texture] = key.version;
    _bytes += bytes;
    trim();
    return s;
}

void PictureCache::trim() {
    // Never drop the entry just made (the front).
    while (_bytes > _budget && _lru.size() > 1) {
        Entry& e = _lru.back();
        _bytes -= e.bytes;
        cairo_surface_destroy(e.surface);
        _entries.erase(e.key);
        _lru.pop_back();
    }
}

void PictureCache::clear() {
    for (auto& e : _lru)
        cairo_surface_destroy(e.surface);
    _lru.clear();
    _entries.clear();
    _versions.clear();
    _bytes = 0;
}

namespace {

// Device (0..width, 0..height) -> piece pixels, flipped as asked.
cairo_matrix_t pieceMatrix(const PictureKey& k) {
    const double sx = double(k.srcW) / k.width, sy = double(k.srcH) / k.height;
    cairo_matrix_t m;
    cairo_matrix_init(&m, k.flipX ? -sx : sx, 0, 0, k.flipY ? -sy : sy, k.flipX ? k.srcW : 0,
                      k.flipY ? k.srcH : 0);
    return m;
}

bool isStrongReduction(const PictureKey& k) {
    return double(k.srcW) / k.width > 2.0 || double(k.srcH) / k.height > 2.0;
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

// A strong reduction: cairo's smoother filter, in one go.
void drawReduced(cairo_surface_t* texture, const PictureKey& k, cairo_surface_t* out) {
    cairo_t* cr = cairo_create(out);
    cairo_surface_t* piece = cairo_surface_create_for_rectangle(texture, k.srcX, k.srcY, k.srcW, k.srcH);
    cairo_pattern_t* pat = cairo_pattern_create_for_surface(piece);
    const cairo_matrix_t m = pieceMatrix(k);
    cairo_pattern_set_matrix(pat, &m);
    cairo_pattern_set_extend(pat, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pat, CAIRO_FILTER_GOOD);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source(cr, pat);
    cairo_paint(cr);
    cairo_pattern_destroy(pat);
    cairo_surface_destroy(piece);
    cairo_destroy(cr);
    cairo_surface_flush(out);
}

// Rows y0..y1 of the derived picture, sampled from the piece (edges padded) through one fixed-point
// transform: every pixel is computed from its own place alone, so any split into bands gives the
// bytes of one go. Each call makes its own pixman images, so bands on several threads share none.
void sampleRows(cairo_surface_t* texture, const PictureKey& k, unsigned char* out, int outStride, int y0,
                int y1) {
    const int texStride = cairo_image_surface_get_stride(texture);
    unsigned char* first =
        cairo_image_surface_get_data(texture) + std::size_t(k.srcY) * texStride + std::size_t(k.srcX) * 4;
    const pixman_format_code_t format =
        cairo_image_surface_get_format(texture) == CAIRO_FORMAT_RGB24 ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8;
    pixman_image_t* piece =
        pixman_image_create_bits(format, k.srcW, k.srcH, reinterpret_cast<std::uint32_t*>(first), texStride);
    pixman_image_t* target = pixman_image_create_bits(PIXMAN_a8r8g8b8, k.width, k.height,
                                                      reinterpret_cast<std::uint32_t*>(out), outStride);
    int offX = 0, offY = 0;
    const pixman_transform_t t = fixedTransform(k, offX, offY);
    pixman_image_set_transform(piece, &t);
    pixman_image_set_filter(piece, keepsArea(k) ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_repeat(piece, PIXMAN_REPEAT_PAD);
    pixman_image_composite32(PIXMAN_OP_SRC, piece, nullptr, target, offX, y0 + offY, 0, 0, 0, y0, k.width,
                             y1 - y0);
    pixman_image_unref(target);
    pixman_image_unref(piece);
}

// Tint and the (771, 771) blend's factor over rows y0..y1.
void adjustRows(const PictureKey& k, unsigned char* out, int outStride, int y0, int y1) {
    const bool tinted = !(k.tint == Color3B::WHITE);
    if (!tinted && k.mode == PictureMode::Plain) return;
    const std::uint32_t tr = k.tint.r, tg = k.tint.g, tb = k.tint.b;
    for (int y = y0; y < y1; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(out + std::size_t(y) * outStride);
        for (int x = 0; x < k.width; ++x) {
            const std::uint32_t p = row[x];
            std::uint32_t a = p >> 24, r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            if (tinted) r = r * tr / 255, g = g * tg / 255, b = b * tb / 255;
            if (k.mode == PictureMode::TimesInverseAlpha) {
                const std::uint32_t f = 255 - a;
                r = r * f / 255, g = g * f / 255, b = b * f / 255, a = a * f / 255;
            }
            row[x] = a << 24 | r << 16 | g << 8 | b;
        }
    }
}

} // namespace

cairo_surface_t* PictureCache::build(const Texture& texture, const PictureKey& k) {
    if (k.width <= 0 || k.height <= 0 || k.srcW <= 0 || k.srcH <= 0) return nullptr;
    RasterQueue::flushAll(); // the texture as drawn so far, if it is a render target
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, k.width, k.height);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    cairo_surface_t* source = texture.getSurface();
    cairo_surface_flush(source);
    const bool reduced = isStrongReduction(k);
    if (reduced) drawReduced(source, k, s);
    cairo_surface_flush(s);
    unsigned char* out = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    auto rows = [&](int y0, int y1) {
        if (!reduced) sampleRows(source, k, out, stride, y0, y1);
        adjustRows(k, out, stride, y0, y1);
    };
    // Built once and reused, yet a large background scaled to the frame is megapixels: in bands
    // on the raster's threads.
    const RasterQueue::Settings& settings = RasterQueue::settings();
    RasterPool& pool = RasterPool::shared();
    if (std::size_t(k.width) * k.height < settings.minPixels || pool.getThreads() <= 1) {
        rows(0, k.height);
    } else {
        const int threads = pool.getThreads();
        const int bandRows = settings.bandRows > 0
                                 ? settings.bandRows
                                 : std::max(8, (k.height + threads * 2 - 1) / (threads * 2));
        const int bands = (k.height + bandRows - 1) / bandRows;
        pool.run(bands, [&](int band) { rows(band * bandRows, std::min(k.height, (band + 1) * bandRows)); });
    }
    cairo_surface_mark_dirty(s);
    return s;
}

} // namespace eng
