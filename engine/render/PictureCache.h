// Pictures the cairo renderer derives from textures and keeps for the next
// frames: a piece scaled to the pixel size it is shown at (so a frame blits
// instead of filtering), tinted, or prepared for the (771, 771) blend. Keys
// carry the texture's id and version, so a changed texture never shows stale
// pixels; the least recently used pictures go when the byte budget (64 MB, well
// above a screen's pictures: the largest are sampled where they are drawn and
// never kept here) is exceeded, a texture's pictures go with the texture, and a
// changed texture's older pictures once a picture of its new pixels is made
// (nothing can draw those again). A picture is built in bands of rows on the
// raster's threads, with the bytes of one go.
#pragma once

#include "engine/base/Math.h"
#include "engine/render/CairoHandle.h"

#include <cstdint>
#include <list>
#include <unordered_map>

namespace eng {

class Texture;

enum class PictureMode : std::uint8_t {
    Plain,
    // Colour and alpha multiplied by (1 - alpha): the source term of the (771, 771) blend.
    TimesInverseAlpha,
};

struct PictureKey {
    std::uint64_t texture = 0, version = 0;
    int srcX = 0, srcY = 0, srcW = 0, srcH = 0;
    int width = 0, height = 0; // pixel size of the derived picture
    bool flipX = false, flipY = false;
    Color3B tint;
    PictureMode mode = PictureMode::Plain;
    bool operator==(const PictureKey&) const = default;
};

class PictureCache {
public:
    static PictureCache& shared();
    ~PictureCache();

    // The derived picture for `key` made from `texture`, built on first use. The surface
    // stays valid until the next call.
    cairo_surface_t* get(const Texture& texture, const PictureKey& key);
    void clear();
    // Drops the pictures derived from a texture that is going away (nothing can draw them again);
    // does nothing once the cache itself is gone at the end of the program.
    static void forgetTexture(std::uint64_t texture);
    std::size_t size() const { return _entries.size(); }
    std::size_t bytes() const { return _bytes; }
    void setBudget(std::size_t bytes) { _budget = bytes; }

private:
    struct KeyHash {
        std::size_t operator()(const PictureKey& k) const;
    };
    struct Entry {
        PictureKey key;
        CairoSurface surface;
        std::size_t bytes;
    };
    static CairoSurface build(const Texture& texture, const PictureKey& key);
    void trim();
    void drop(std::uint64_t texture);

    std::list<Entry> _lru; // most recent first
    std::unordered_map<PictureKey, std::list<Entry>::iterator, KeyHash> _entries;
    // The version of each texture that its pictures here show.
    std::unordered_map<std::uint64_t, std::uint64_t> _versions;
    std::size_t _bytes = 0;
    std::size_t _budget = 64u * 1024 * 1024;
};

} // namespace eng
