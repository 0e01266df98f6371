/*
 * Keeps derived pictures in a recency list, with a hash map from key to list node and a running
 * byte total that must change together. A lookup either moves its entry to the front or builds the
 * picture, records the texture version it shows and trims from the back. Building samples or
 * reduces the texture's pixels, then applies tint and blend factor in place, in bands when the
 * picture is large enough and the pool has several threads.
 */
#include "engine/render/PictureCache.h"

#include "engine/render/ImageSurface.h"
#include "engine/render/PictureSampler.h"
#include "engine/render/RasterPool.h"
#include "engine/render/RasterQueue.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cairo.h>

namespace eng {

namespace {
// Set by shared() and cleared by that cache's destructor, so a texture destroyed later during
// static teardown finds null instead of a dead cache.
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

// Trimming leaves the version record behind, so the walk may find no entry even when a record
// existed.
void PictureCache::drop(std::uint64_t texture) {
    if (_versions.erase(texture) == 0) return; // no picture of it was ever made
    for (auto it = _lru.begin(); it != _lru.end();) {
        if (it->key.texture != texture) {
            ++it;
            continue;
        }
        _bytes -= it->bytes;
        // The map entry goes first, because the key it is looked up by lives in the list node
        // erased next.
        _entries.erase(it->key);
        it = _lru.erase(it);
    }
}

std::size_t PictureCache::KeyHash::operator()(const PictureKey& k) const {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    // Two 32-bit values share one word; the low one is cast unsigned so that a negative value
    // cannot spread its sign over the high half.
    mix(k.texture), mix(k.version), mix(std::uint64_t(k.srcX) << 32 | std::uint32_t(k.srcY));
    mix(std::uint64_t(k.srcW) << 32 | std::uint32_t(k.srcH));
    mix(std::uint64_t(k.width) << 32 | std::uint32_t(k.height));
    mix(std::uint64_t(k.flipX) | std::uint64_t(k.flipY) << 1 | std::uint64_t(k.mode) << 2 |
        std::uint64_t(k.tint.r) << 8 | std::uint64_t(k.tint.g) << 16 | std::uint64_t(k.tint.b) << 24);
    return static_cast<std::size_t>(h);
}

cairo_surface_t* PictureCache::get(const Texture& texture, const PictureKey& key) {
    if (auto it = _entries.find(key); it != _entries.end()) {
        // Splicing relinks the node without moving it, so the iterator held in the map stays
        // valid.
        _lru.splice(_lru.begin(), _lru, it->second);
        return it->second->surface.get();
    }
    // The texture changed since its pictures here were made: they show what it no longer is.
    if (auto shown = _versions.find(key.texture); shown != _versions.end() && shown->second != key.version)
        drop(key.texture);
    CairoSurface built = build(texture, key);
    if (!built) return nullptr;
    cairo_surface_t* s = built.get();
    const std::size_t bytes = std::size_t(cairo_image_surface_get_stride(s)) * key.height;
    _lru.push_front({key, std::move(built), bytes});
    _entries[key] = _lru.begin();
    _versions[key.texture] = key.version;
    _bytes += bytes;
    trim();
    return s;
}

// A picture larger than the whole budget therefore stays until the next one is added, and is
// dropped then.
void PictureCache::trim() {
    // Never drop the entry just made (the front).
    while (_bytes > _budget && _lru.size() > 1) {
        Entry& e = _lru.back();
        _bytes -= e.bytes;
        _entries.erase(e.key);
        _lru.pop_back();
    }
}

void PictureCache::clear() {
    _lru.clear();
    _entries.clear();
    _versions.clear();
    _bytes = 0;
}

namespace {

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
                // Taken before alpha itself is scaled, since all four channels need the original.
                // With alpha 128 and red 100, f is 127, giving red 49 and alpha 63.
                const std::uint32_t f = 255 - a;
                r = r * f / 255, g = g * f / 255, b = b * f / 255, a = a * f / 255;
            }
            row[x] = a << 24 | r << 16 | g << 8 | b;
        }
    }
}

} // namespace

CairoSurface PictureCache::build(const Texture& texture, const PictureKey& k) {
    // The scales divide by width and height, so empty sizes stop here; get then returns null and
    // stores nothing.
    if (k.width <= 0 || k.height <= 0 || k.srcW <= 0 || k.srcH <= 0) return nullptr;
    RasterQueue::flushAll(); // the texture as drawn so far, if it is a render target
    CairoSurface built = createImageSurface(CAIRO_FORMAT_ARGB32, k.width, k.height);
    if (cairo_surface_status(built.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    cairo_surface_t* s = built.get();
    cairo_surface_t* source = texture.getSurface();
    cairo_surface_flush(source);
    // A strong reduction is written whole on the calling thread, leaving the bands only the colour
    // adjustment; otherwise each band samples its own rows first.
    const bool reduced = picture::isStrongReduction(k);
    if (reduced) picture::reduce(source, k, s);
    cairo_surface_flush(s);
    unsigned char* out = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    auto rows = [&](int y0, int y1) {
        if (!reduced)
            picture::sample(source, k, reinterpret_cast<std::uint32_t*>(out + std::size_t(y0) * stride),
                            stride, 0, y0, k.width, y1);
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
        // Without a set band height, aims at about two bands per thread but at least 8 rows each:
        // 1000 rows on 4 threads give 8 bands of 125, while 50 rows give 7 bands, the last of 2
        // rows.
        const int bandRows = settings.bandRows > 0
                                 ? settings.bandRows
                                 : std::max(8, (k.height + threads * 2 - 1) / (threads * 2));
        const int bands = (k.height + bandRows - 1) / bandRows;
        pool.run(bands, [&](int band) { rows(band * bandRows, std::min(k.height, (band + 1) * bandRows)); });
    }
    // The pixels were written directly, so cairo must be told before it draws from the surface.
    cairo_surface_mark_dirty(s);
    return built;
}

} // namespace eng
