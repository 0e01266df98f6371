/*
 * Builds frames that pair a texture with a rectangle of it, loading the texture through the
 * texture cache when a file name is given.
 */
#include "engine/render/SpriteFrame.h"

#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

namespace eng {

SpriteFrame* SpriteFrame::createWithTexture(Texture* texture, const Rect& rect) {
    if (!texture || rect.size.width <= 0 || rect.size.height <= 0) return nullptr;
    auto* f = new SpriteFrame();
    f->autorelease();
    f->_texture = texture;
    f->_rect = rect;
    return f;
}

SpriteFrame* SpriteFrame::create(const std::string& filename) {
    Texture* t = TextureCache::getInstance()->addImage(filename);
    return t ? createWithTexture(t, {Vec2{}, t->getContentSize()}) : nullptr;
}

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect) {
    // A failed load passes nullptr on, which createWithTexture() answers with nullptr.
    return createWithTexture(TextureCache::getInstance()->addImage(filename), rect);
}

} // namespace eng
