#include "engine/render/TextureCache.h"

#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

#include <memory>

namespace eng {

namespace {
std::unique_ptr<TextureCache> g_cache;
}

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
    if (auto it = _textures.find(key); it != _textures.end()) return it->second.get();
    if (_failed.find(key)) return nullptr;
    Texture* t = Texture::createWithImageFile(path);
    if (!t) {
        // A missing file may still be written (a picture the game saves); a bad one stays bad.
        if (!FileUtils::getInstance().probeFullPath(path).empty()) _failed.remember(key, "cannot be loaded");
        return nullptr;
    }
    t->setPath(key);
    _textures[key] = t;
    return t;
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

} // namespace eng
