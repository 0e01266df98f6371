#include "engine/render/TextureCache.h"

#include "engine/platform/FileUtils.h"
#include "engine/platform/MappedFile.h"
#include "engine/render/Image.h"
#include "engine/render/PngDecoder.h"
#include "engine/render/RasterPool.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cairo.h>
#include <memory>
#include <utility>
#include <vector>

namespace eng {

namespace {
std::unique_ptr<TextureCache> g_cache;

} // namespace

TextureCache* TextureCache::getInstance() {
    if (!g_cache) g_cache.reset(new TextureCache());
    return g_cache.get();
}

void TextureCache::destroyInstance() {
    g_cache.reset();
}

std::string TextureCache::keyFor(const std::string& path) const {
    // Only a key: loading the picture is what records a missing file.
    const std::string full = FileUtils::getInstance().probeFullPath(path);
    return full.empty() ? path : full;
}

Texture* TextureCache::addImage(const std::string& path) {
    if (path.empty()) return nullptr;
    const std::string key = keyFor(path);
    if (auto it = _textures.find(key); it != _textures.end()) {
        Texture* t = it->second.get();
        t->getSurface(); // a use; pixels that went are decoded again as the picture is asked for
        return t;
    }
    if (_failed.find(key)) return nullptr;
    Texture* t = Texture::createWithImageFile(path);
    if (!t) {
        // A missing file may still be written (a picture the game saves); a bad one stays bad.
        if (!FileUtils::getInstance().probeFullPath(path).empty()) _failed.remember(key, "cannot be loaded");
        return nullptr;
    }
    adopt(key, t);
    return t;
}

void TextureCache::adopt(const std::string& key, Texture* t) {
    t->setPath(key);
    // The game writes only into its writable folder; the resources stay as they are.
    const std::string& writable = FileUtils::getInstance().getWritablePath();
    t->setReloadable(writable.empty() || key.compare(0, writable.size(), writable) != 0);
    _textures[key] = t;
}

void TextureCache::preload(const std::vector<std::string>& paths) {
    struct Load {
        std::string key;
        std::unique_ptr<MappedFile> file;
        CairoSurface surface;
    };
    std::vector<Load> loads;
    FileUtils& files = FileUtils::getInstance();
    for (const std::string& path : paths) {
        if (path.empty()) continue;
        const std::string full = files.probeFullPath(path);
        if (full.empty() || _textures.count(full) || _failed.find(full)) continue;
        if (std::any_of(loads.begin(), loads.end(), [&](const Load& l) { return l.key == full; })) continue;
        // Read where the files lie rather than copied into the heap, which would keep the room.
        if (auto file = std::make_unique<MappedFile>(full); file->size() > 0)
            loads.push_back({full, std::move(file), nullptr});
    }
    if (loads.size() < 2) return; // nothing to share out: addImage() loads it
    // The largest pictures first, so that the threads finish together (by their pixels: a flat
    // background's file is among the smallest).
    const auto cost = [](const Load& l) {
        return std::make_pair(PngDecoder::pixelsOf(l.file->data(), l.file->size()), l.file->size());
    };
    std::sort(loads.begin(), loads.end(), [&](const Load& a, const Load& b) { return cost(a) > cost(b); });
    // The caller takes the first (the largest) and maps its pages at once; the raster's threads
    // let theirs come as they are written, so that they do not hold the address space's lock while
    // the caller maps its own.
    RasterPool::shared().run(static_cast<int>(loads.size()), [&](int i) {
        Load& l = loads[std::size_t(i)];
        l.surface = decodePngSurface(l.file->data(), l.file->size(),
                                     i == 0 ? PageMapping::AtOnce : PageMapping::AsTouched);
    });
    for (const Load& l : loads)
        if (l.surface) adopt(l.key, Texture::createWithSurface(l.surface.get()));
}

Texture* TextureCache::addImage(const Image* image, const std::string& key) {
    if (auto it = _textures.find(key); it != _textures.end()) return it->second.get();
    Texture* t = Texture::createWithImage(image);
    if (!t) return nullptr;
    t->setPath(key);
    _textures[key] = t;
    return t;
}

Texture* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = _textures.find(keyFor(key));
    // A key given with an in-memory picture may also resolve to a file, and keyFor would then miss
    // the entry.
    if (it == _textures.end()) it = _textures.find(key);
    return it == _textures.end() ? nullptr : it->second.get();
}

std::string TextureCache::getTextureFilePath(const Texture* texture) const {
    for (auto& [k, t] : _textures)
        if (t.get() == texture) return k;
    return {};
}

void TextureCache::removeTexture(Texture* texture) {
    for (auto it = _textures.begin(); it != _textures.end(); ++it)
        if (it->second.get() == texture) {
            // Erasing invalidates the iterator and may free the texture, so the loop ends here.
            _textures.erase(it);
            return;
        }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    _failed.forget(keyFor(key));
    _failed.forget(key);
    if (_textures.erase(keyFor(key)) == 0) _textures.erase(key);
}

void TextureCache::removeUnusedTextures(std::size_t minPixels) {
    for (auto it = _textures.begin(); it != _textures.end();) {
        const Texture& t = *it->second;
        const bool large = std::size_t(t.getPixelsWide()) * std::size_t(t.getPixelsHigh()) >= minPixels;
        it = t.getReferenceCount() == 1 && large ? _textures.erase(it) : std::next(it);
    }
}

void TextureCache::removeAllTextures() {
    _textures.clear();
}

std::size_t TextureCache::getPixelBytes() const {
    std::size_t bytes = 0;
    for (const auto& [key, t] : _textures)
        if (t->hasPixels()) bytes += t->getPixelBytes();
    return bytes;
}

namespace {

bool byAge(const Texture* a, const Texture* b) {
    return a->getLastUse() < b->getLastUse();
}

} // namespace

bool TextureCache::mayRelease(const Texture& t) const {
    return t.hasPixels() && t.getPixelBytes() >= kReleasedFromBytes;
}

void TextureCache::releaseInOrder(std::vector<Texture*> pictures) {
    std::size_t held = getPixelBytes();
    for (Texture* t : pictures) {
        if (held <= _pixelBudget) return;
        if (t->hasPixels() && t->releasePixels()) held -= t->getPixelBytes();
    }
}

void TextureCache::fitBudget() {
    std::size_t held = getPixelBytes();
    if (held <= _pixelBudget) return;
    std::vector<std::map<std::string, RefPtr<Texture>>::iterator> unused;
    for (auto it = _textures.begin(); it != _textures.end(); ++it)
        if (it->second->getReferenceCount() == 1 && it->second->hasPixels()) unused.push_back(it);
    std::sort(unused.begin(), unused.end(),
              [](auto a, auto b) { return byAge(a->second.get(), b->second.get()); });
    for (auto it : unused) {
        if (held <= _pixelBudget) return;
        held -= it->second->getPixelBytes();
        _textures.erase(it);
    }
}

void TextureCache::frameDrawn() {
    fitBudget();
    if (getPixelBytes() > _pixelBudget) {
        std::vector<Texture*> undrawn;
        for (const auto& [key, t] : _textures)
            if (!t->isUsedSinceLastFrame() && mayRelease(*t)) undrawn.push_back(t.get());
        std::sort(undrawn.begin(), undrawn.end(), byAge);
        releaseInOrder(std::move(undrawn));
    }
    Texture::frameDrawn();
}

void TextureCache::releaseHidden(std::vector<Texture*> kept, std::vector<Texture*> idle) {
    if (!isOverBudget()) return;
    std::sort(kept.begin(), kept.end());
    std::sort(idle.begin(), idle.end());
    idle.erase(std::unique(idle.begin(), idle.end()), idle.end());
    std::erase_if(idle, [&](const Texture* t) {
        return !mayRelease(*t) || std::binary_search(kept.begin(), kept.end(), t);
    });
    std::sort(idle.begin(), idle.end(), byAge);
    releaseInOrder(std::move(idle));
}

} // namespace eng
