/*
 * Draws a picture as up to nine pieces cut from its rectangle, so that the corners keep their size
 * where the box has room for them. draw() takes the cut lines from effectiveInsets(), lets split()
 * turn them into positions in the box, and sends the pieces to the renderer row by row. The box
 * size follows the picture until setContentSize() is called; from then on a new picture leaves it
 * alone.
 */
#include "engine/render/Scale9Sprite.h"

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

namespace eng {

namespace {
// Splits a length into (low cap, middle, high cap); caps shrink in proportion when the
// length is shorter than the two together.
struct Split {
    float low, mid, high;
};
// With caps 10 and 20, a length of 100 gives 10, 70, 20. A length of 15 is half of both caps
// together, so they become 5 and 10 with nothing between.
Split split(float length, float low, float high) {
    if (length >= low + high) return {low, length - low - high, high};
    const float f = low + high > 0 ? length / (low + high) : 0;
    return {low * f, 0, high * f};
}
} // namespace

Scale9Sprite* Scale9Sprite::create() {
    auto* s = new Scale9Sprite();
    s->autorelease();
    return s;
}

Scale9Sprite* Scale9Sprite::create(const std::string& filename) {
    return create(filename, Rect::ZERO, Rect::ZERO);
}

Scale9Sprite* Scale9Sprite::create(const Rect& capInsets, const std::string& filename) {
    return create(filename, Rect::ZERO, capInsets);
}

Scale9Sprite* Scale9Sprite::create(const std::string& filename, const Rect& rect, const Rect& capInsets) {
    Texture* t = TextureCache::getInstance()->addImage(filename);
    if (!t) return nullptr;
    Scale9Sprite* s = create();
    // A rectangle without width stands for the whole picture.
    s->initWithTexture(t, rect.size.width > 0 ? rect : Rect{Vec2{}, t->getContentSize()});
    s->_capInsets = capInsets;
    return s;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame) return nullptr;
    Scale9Sprite* s = create();
    s->initWithSpriteFrame(frame);
    s->_capInsets = capInsets;
    return s;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& frameName, const Rect& capInsets) {
    SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!f) {
        logError("sprite frame \"" + frameName + "\" is not in any loaded sheet");
        return nullptr;
    }
    return createWithSpriteFrame(f, capInsets);
}

void Scale9Sprite::setTextureRect(const Rect& rect) {
    _rect = rect;
    // Goes to Node directly, since this class's setContentSize() would mark the size as chosen and
    // stop it following later pictures.
    if (!_sizeChosen) Node::setContentSize(rect.size);
}

void Scale9Sprite::setContentSize(const Size& size) {
    _sizeChosen = true;
    Node::setContentSize(size);
}

Rect Scale9Sprite::effectiveInsets() const {
    const float w = _rect.size.width, h = _rect.size.height;
    if (_capInsets.size.width <= 0 && _capInsets.size.height <= 0 && _capInsets.origin == Vec2{})
        return {w / 3, h / 3, w / 3, h / 3};
    Rect r = _capInsets;
    // The origin is limited first so that w - origin.x cannot be negative, as std::clamp needs an
    // upper bound no lower than the lower one. In a picture 30 wide, insets from x = 25 with width
    // 10 are cut to width 5.
    r.origin.x = std::clamp(r.origin.x, 0.0f, w);
    r.origin.y = std::clamp(r.origin.y, 0.0f, h);
    r.size.width = std::clamp(r.size.width, 0.0f, w - r.origin.x);
    r.size.height = std::clamp(r.size.height, 0.0f, h - r.origin.y);
    return r;
}

void Scale9Sprite::draw(Renderer& renderer, const DrawState& state) {
    if (!_scale9) return Sprite::draw(renderer, state);
    if (!_texture || _rect.size.width <= 0 || _rect.size.height <= 0 || state.opacity <= 0) return;
    const Rect box{0, 0, _contentSize.width, _contentSize.height};
    if (!renderer.isVisible(box, state.transform)) return;
    const Rect in = effectiveInsets();
    const float w = _rect.size.width, h = _rect.size.height;
    // Source pieces in texture pixels (x left to right, y top to bottom).
    const float sx[4] = {0, in.getMinX(), in.getMaxX(), w};
    const float sy[4] = {0, in.getMinY(), in.getMaxY(), h};
    // Destination pieces in node space (x left to right, y bottom to top).
    const Split cols = split(box.size.width, sx[1], w - sx[2]);
    const Split rows = split(box.size.height, sy[1], h - sy[2]);
    const float dx[4] = {0, cols.low, cols.low + cols.mid, box.size.width};
    // y falls from one entry to the next to match the source rows, which run from the top: with a
    // height of 100, a top cap of 10 and a bottom cap of 20, the edges are 100, 90, 20, 0.
    const float dyTop[4] = {box.size.height, box.size.height - rows.low, rows.high, 0};
    TextureDraw d;
    d.blend = _blend;
    d.clampEdges = true;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            const float srcW = sx[c + 1] - sx[c], srcH = sy[r + 1] - sy[r];
            const float dstW = dx[c + 1] - dx[c], dstH = dyTop[r] - dyTop[r + 1];
            // Insets that touch the picture's edge leave a cap without width or height, and a
            // small box leaves no room for the middle; such empty pieces are skipped.
            if (srcW <= 0 || srcH <= 0 || dstW <= 0 || dstH <= 0) continue;
            d.srcRect = {_rect.origin.x + sx[c], _rect.origin.y + sy[r], srcW, srcH};
            d.destRect = {dx[c], dyTop[r + 1], dstW, dstH};
            renderer.drawTexture(*_texture, d, state);
        }
}

} // namespace eng
