#include "engine/render/PictureCache.h"

#include "engine/render/RasterQueue.h"
#include "engine/render/Texture.h"

#include <cairo.h>

#include <iterator>

namespace eng {

namespace {
// The shared cache while it exists: textures still alive as the program ends outlive it.
PictureCache* g_shared = nullptr;
} // namespace

PictureCache& PictureCache::shared() {
    static PictureCache cache;
    g_shared = &cache;
    return cache;
}

PictureCache::~PictureCache() {
    clear();
    if (g_shared == this) g_shared = nullptr;
}

void PictureCache::textureGone(std::uint64_t texture) {
    if (g_shared) g_shared->forget(texture);
}

void PictureCache::forget(std::uint64_t texture) {
    auto held = _held.find(texture);
    if (held == _held.end()) return;
    for (auto it = _lru.begin(); it != _lru.end() && held->second.pictures > 0;) {
        auto next = std::next(it);
        if (it->key.texture == texture) {
            --held->second.pictures;
            erase(it);
        }
        it = next;
    }
    _held.erase(texture);
}

void PictureCache::erase(std::list<Entry>::iterator entry) {
    _bytes -= entry->bytes;
    cairo_surface_destroy(entry->surface);
    _entries.erase(entry->key);
    _lru.erase(entry);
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
    if (auto held = _held.find(key.texture); held != _held.end() && held->second.version != key.version)
        forget(key.texture);
    cairo_surface_t* s = build(texture, key);
    if (!s) return nullptr;
    const std::size_t bytes = std::size_t(cairo_image_surface_get_stride(s)) * key.height;
    _lru.push_front({key, s, bytes});
    _entries[key] = _lru.begin();
    _bytes += bytes;
    Held& held = _held[key.texture];
    ++held.pictures;
    held.version = key.version;
    trim();
    return s;
}

void PictureCache::trim() {
    // Never drop the entry just made (the front).
    while (_bytes > _budget && _lru.size() > 1) {
        const auto last = std::prev(_lru.end());
        if (auto held = _held.find(last->key.texture); held != _held.end() && --held->second.pictures == 0)
            _held.erase(held);
        erase(last);
    }
}

void PictureCache::clear() {
    for (auto& e : _lru)
        cairo_surface_destroy(e.surface);
    _lru.clear();
    _entries.clear();
    _held.clear();
    _bytes = 0;
}

cairo_surface_t* PictureCache::build(const Texture& texture, const PictureKey& k) {
    if (k.width <= 0 || k.height <= 0 || k.srcW <= 0 || k.srcH <= 0) return nullptr;
    RasterQueue::flushAll(); // the texture as drawn so far, if it is a render target
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, k.width, k.height);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    cairo_t* cr = cairo_create(s);
    cairo_surface_t* piece =
        cairo_surface_create_for_rectangle(texture.getSurface(), k.srcX, k.srcY, k.srcW, k.srcH);
    cairo_pattern_t* pat = cairo_pattern_create_for_surface(piece);
    // Device (0..width, 0..height) -> piece pixels, flipped as asked.
    const double sx = double(k.srcW) / k.width, sy = double(k.srcH) / k.height;
    cairo_matrix_t m;
    cairo_matrix_init(&m, k.flipX ? -sx : sx, 0, 0, k.flipY ? -sy : sy, k.flipX ? k.srcW : 0,
                      k.flipY ? k.srcH : 0);
    cairo_pattern_set_matrix(pat, &m);
    cairo_pattern_set_extend(pat, CAIRO_EXTEND_PAD);
    // Built once and reused: strong reductions get the smoother (slower) filter.
    const bool strongReduction = sx > 2.0 || sy > 2.0;
    const bool unscaled = k.width == k.srcW && k.height == k.srcH;
    cairo_pattern_set_filter(pat, unscaled ? CAIRO_FILTER_NEAREST
                                           : (strongReduction ? CAIRO_FILTER_GOOD : CAIRO_FILTER_BILINEAR));
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source(cr, pat);
    cairo_paint(cr);
    cairo_pattern_destroy(pat);
    cairo_surface_destroy(piece);
    cairo_destroy(cr);
    cairo_surface_flush(s);

    const bool tinted = !(k.tint == Color3B::WHITE);
    if (tinted || k.mode != PictureMode::Plain) {
        unsigned char* data = cairo_image_surface_get_data(s);
        const int stride = cairo_image_surface_get_stride(s);
        const std::uint32_t tr = k.tint.r, tg = k.tint.g, tb = k.tint.b;
        for (int y = 0; y < k.height; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(data + std::size_t(y) * stride);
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
        cairo_surface_mark_dirty(s);
    }
    return s;
}

} // namespace eng
