// Pictures loaded once and shared, keyed by their full path as found through
// FileUtils. A picture file that exists but cannot be loaded is read and logged once.
// A texture nobody else holds stays until removeUnusedTextures(), or until the
// pixels of all the cache's pictures take more than a budget: over it, at each
// change of screen and after each frame, those go, the longest unused first; then
// the large pictures of the game's resources that nothing is about to draw let
// their pixels go, until the rest fits: those only the screens hidden under the
// one on screen show (as it comes on), and after a frame those it did not draw (a
// picture covered by another), the longest undrawn first. Drawing one again
// decodes it again.
#pragma once

#include "engine/base/FailedLoads.h"
#include "engine/base/Ref.h"

#include <map>
#include <string>
#include <vector>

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
    // Loads the picture files of `paths` not loaded yet, decoding them side by side on the
    // raster's threads (those the fast decoder reads; any other, and a missing one, is left for
    // addImage() to load or report when it is asked for).
    void preload(const std::vector<std::string>& paths);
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

    // While over the budget: drops the pictures no one holds, the longest unused first.
    void fitBudget();
    // Called when a frame has been drawn: fitBudget(), then while still over the budget lets the
    // pixels of the large pictures the frame did not draw go, the longest undrawn first.
    void frameDrawn();
    // Whether the cached pictures' pixels take more than the budget.
    bool isOverBudget() const { return getPixelBytes() > _pixelBudget; }
    // Called when a scene showing the pictures `shown` has come on screen over scenes showing
    // `hidden` (not drawn until they come back): while over the budget, lets the pixels of the
    // large pictures go that only the hidden scenes show.
    void releaseHidden(std::vector<Texture*> shown, std::vector<Texture*> hidden);
    // Bytes of pixels the cached pictures hold, and the budget kept to.
    std::size_t getPixelBytes() const;
    void setPixelBudget(std::size_t bytes) { _pixelBudget = bytes; }
    static constexpr std::size_t kDefaultPixelBudget = 20u << 20;
    // Pictures smaller than this keep their pixels: they cost little and are drawn often.
    static constexpr std::size_t kReleasedFromBytes = 256 * 1024;

private:
    TextureCache() = default;
    std::string keyFor(const std::string& path) const;
    // Caches a texture loaded from the file that `key` names.
    void adopt(const std::string& key, Texture* texture);
    bool mayRelease(const Texture& t) const;
    // Lets the pixels of `pictures` go, in order, until the pixels held fit the budget.
    void releaseInOrder(std::vector<Texture*> pictures);
    std::map<std::string, RefPtr<Texture>> _textures;
    FailedLoads _failed;
    std::size_t _pixelBudget = kDefaultPixelBudget;
};

} // namespace eng
