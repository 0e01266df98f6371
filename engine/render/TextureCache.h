// Pictures loaded once and shared, keyed by their full path as found through
// FileUtils. A texture nobody else holds stays until removeUnusedTextures().
// A picture file that exists but cannot be loaded is read and logged once.
#pragma once

#include "engine/base/FailedLoads.h"
#include "engine/base/Ref.h"

#include <map>
#include <string>

namespace eng {

class Image;
class Texture;

class TextureCache {
public:
    static TextureCache* getInstance();
    // Drops every cached texture and the cache itself.
    static void destroyInstance();

    // The texture of a picture file, loaded on first use; nullptr (one error line) if it cannot be.
    // A file that was there and bad is not tried again until its key is removed.
    Texture* addImage(const std::string& path);
    // Caches a texture made from `image` under `key` (or returns the one already there).
    Texture* addImage(const Image* image, const std::string& key);
    Texture* getTextureForKey(const std::string& key) const;
    // The key a texture is cached under, or "".
    std::string getTextureFilePath(const Texture* texture) const;
    void removeTexture(Texture* texture);
    void removeTextureForKey(const std::string& key);
    // Drops textures that only the cache holds; with `minPixels`, only those with at least that
    // many pixels (the large pictures a screen has of its own, not the small ones screens share).
    void removeUnusedTextures(std::size_t minPixels = 0);
    void removeAllTextures();
    std::size_t getTextureCount() const { return _textures.size(); }

private:
    TextureCache() = default;
    std::string keyFor(const std::string& path) const;
    std::map<std::string, RefPtr<Texture>> _textures;
    FailedLoads _failed;
};

} // namespace eng
