/*
 * Shows a rectangle of a texture as a scene node, and answers where that picture has visible
 * pixels. The factories lead through an init method to setTextureRect(), which sets the source
 * rectangle and the node's size together. The rectangle is in texture pixels with y down while the
 * size is in points with y up, so the pixel queries scale and mirror between the two. draw() hands
 * both rectangles to the renderer, unless nothing would show or an opaque child covers the sprite.
 */
#include "engine/render/Sprite.h"

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// Gives the new sprite to the release pool before running `init`, so one that fails is freed by
// the pool while the caller gets nullptr.
template <class Init> Sprite* made(Sprite* s, Init init) {
    s->autorelease();
    return init(s) ? s : nullptr;
}
} // namespace

Sprite::Sprite() {
    _anchorPoint = Vec2::ANCHOR_MIDDLE;
}

Sprite* Sprite::create() {
    // Having no texture is a valid state: the size is zero, and draw() and the pixel queries
    // return early.
    return made(new Sprite(), [](Sprite* s) { return s->initWithTexture(nullptr, Rect::ZERO); });
}

Sprite* Sprite::create(const std::string& filename) {
    return made(new Sprite(), [&](Sprite* s) { return s->initWithFile(filename); });
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    Texture* t = TextureCache::getInstance()->addImage(filename);
    return t ? createWithTexture(t, rect) : nullptr;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    if (!texture) return nullptr;
    return createWithTexture(texture, {Vec2{}, texture->getContentSize()});
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect) {
    if (!texture) return nullptr;
    return made(new Sprite(), [&](Sprite* s) { return s->initWithTexture(texture, rect); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return nullptr;
    return made(new Sprite(), [&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!f) {
        logError("sprite frame \"" + frameName + "\" is not in any loaded sheet");
        return nullptr;
    }
    return createWithSpriteFrame(f);
}

bool Sprite::initWithFile(const std::string& filename) {
    Texture* t = TextureCache::getInstance()->addImage(filename);
    if (!t) return false;
    return initWithTexture(t, {Vec2{}, t->getContentSize()});
}

// The call to setTextureRect() is virtual, so a subclass may treat the size differently, as
// Scale9Sprite does to keep a size already chosen.
bool Sprite::initWithTexture(Texture* texture, const Rect& rect) {
    _texture = texture;
    setTextureRect(rect);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return false;
    setSpriteFrame(frame);
    return true;
}

void Sprite::setTexture(Texture* texture) {
    _texture = texture;
    // Without a texture the rectangle and the node's size both drop to zero.
    setTextureRect(texture ? Rect{Vec2{}, texture->getContentSize()} : Rect::ZERO);
}

void Sprite::setTexture(const std::string& filename) {
    // A picture that fails to load leaves the current one in place.
    if (Texture* t = TextureCache::getInstance()->addImage(filename)) setTexture(t);
}

void Sprite::setTextureRect(const Rect& rect) {
    _rect = rect;
    // One texture pixel becomes one point, replacing any size set earlier; to stretch a plain
    // sprite, set its size after its picture.
    setContentSize(rect.size);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    // The texture is assigned directly because setTexture() would first size the node to the whole
    // sheet.
    _texture = frame->getTexture();
    setTextureRect(frame->getRect());
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!f) {
        logError("sprite frame \"" + frameName + "\" is not in any loaded sheet");
        return;
    }
    setSpriteFrame(f);
}

SpriteFrame* Sprite::getSpriteFrame() const {
    return SpriteFrame::createWithTexture(_texture.get(), _rect);
}

// Compares texture and rectangle rather than the frame object, so a different frame naming the
// same piece also matches.
bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    return frame && frame->getTexture() == _texture.get() && frame->getRect() == _rect;
}

// The two flips cancel: true means the stored top row ends up at the bottom of the node.
bool Sprite::drawnFlippedY() const {
    // A render target's texture is drawn upside down, and a sprite flipped to show it upright.
    return _flipY != (_texture && _texture->isUpsideDown());
}

// Looks for a pixel with alpha above kShownAlpha at `local` or on two rings of eight points around
// it, 17 samples for a positive radius. `local` and `radius` are in node points. With a rectangle
// 80 pixels high shown 40 points high, y = 10 scales to 20 and, unflipped, reads row 60.
bool Sprite::isDrawnNear(Vec2 local, float radius) const {
    const Size size = getContentSize();
    if (!_texture || _rect.size.width <= 0 || _rect.size.height <= 0 || size.width <= 0 || size.height <= 0)
        return false;
    // The finger's point and a ring of points around it at half and full radius.
    constexpr int kAround = 8;
    const float sx = _rect.size.width / size.width, sy = _rect.size.height / size.height;
    for (float r : {0.0f, radius * 0.5f, radius}) {
        for (int k = 0; k < (r > 0 ? kAround : 1); ++k) {
            const float a = 6.2831853f * static_cast<float>(k) / kAround;
            float x = (local.x + r * std::cos(a)) * sx, y = (local.y + r * std::sin(a)) * sy;
            // Samples outside the rectangle are skipped so that neighbouring pictures on the same
            // sheet are never read; the other samples may still hit.
            if (x < 0 || y < 0 || x >= _rect.size.width || y >= _rect.size.height) continue;
            if (_flipX) x = _rect.size.width - x;
            if (!drawnFlippedY()) y = _rect.size.height - y; // stored top row first, y up on screen
            // Mirroring a coordinate of 0 gives the full width, one past the last column: with 64
            // columns, 64 is brought back to 63.
            const int px = std::min(static_cast<int>(x), static_cast<int>(_rect.size.width) - 1);
            const int py = std::min(static_cast<int>(y), static_cast<int>(_rect.size.height) - 1);
            if (_texture->alphaAt(static_cast<int>(_rect.origin.x) + px,
                                  static_cast<int>(_rect.origin.y) + py) > kShownAlpha)
                return true;
        }
    }
    return false;
}

// Returns boxes in node points for the grid cells that contain visible pixels. `cell` is the
// wanted cell size in points; it is turned into whole pixels using the horizontal scale, and that
// pixel size serves both axes.
std::vector<Rect> Sprite::drawnBoxes(float cell) const {
    std::vector<Rect> out;
    const Size size = getContentSize();
    if (!_texture || _rect.size.width <= 0 || _rect.size.height <= 0 || size.width <= 0 || size.height <= 0)
        return out;
    const float sx = _rect.size.width / size.width, sy = _rect.size.height / size.height; // pixels a point
    // At two pixels a point, a cell of 8 points is 16 pixels. The minimum of 1 keeps the divisions
    // below valid for tiny cells.
    const int px = std::max(1, static_cast<int>(std::lround(cell * sx)));
    const int width = static_cast<int>(_rect.size.width), height = static_cast<int>(_rect.size.height);
    const std::vector<bool> drawn = _texture->cellsAbove(
        static_cast<int>(_rect.origin.x), static_cast<int>(_rect.origin.y), width, height, px, kShownAlpha);
    // Rounded up so that a partial last column counts: 100 pixels in cells of 16 make 7 columns,
    // the last 4 pixels wide. The index arithmetic below reads the cells row by row with this
    // count.
    const int columns = (width + px - 1) / px;
    for (std::size_t k = 0; k < drawn.size(); ++k) {
        if (!drawn[k]) continue;
        // The cell's pixels, from the rectangle's top-left as stored, then in the node's space
        // (y up; flipped as the picture is drawn).
        const float x0 = static_cast<float>(static_cast<int>(k) % columns * px),
                    y0 = static_cast<float>(static_cast<int>(k) / columns * px);
        // Cuts the cells at the right and lower edges to the rectangle, so no box reaches past the
        // picture.
        const float x1 = std::min(x0 + static_cast<float>(px), _rect.size.width),
                    y1 = std::min(y0 + static_cast<float>(px), _rect.size.height);
        // Mirroring swaps the edges: in a width of 100, pixels 16 to 32 become 68 to 84, and left
        // stays below right.
        const float left = _flipX ? _rect.size.width - x1 : x0, right = _flipX ? _rect.size.width - x0 : x1;
        const bool flipY = drawnFlippedY();
        // Unflipped, stored rows 0 to 16 of 100 become 84 to 100 counted from the bottom.
        const float bottom = flipY ? y0 : _rect.size.height - y1, top = flipY ? y1 : _rect.size.height - y0;
        out.push_back({left / sx, bottom / sy, (right - left) / sx, (top - bottom) / sy});
    }
    return out;
}

void Sprite::draw(Renderer& renderer, const DrawState& state) {
    if (!_texture || _rect.size.width <= 0 || _rect.size.height <= 0 || state.opacity <= 0) return;
    const Rect dest{0, 0, _contentSize.width, _contentSize.height};
    // The child scan comes last, so it runs only for sprites that may touch the target.
    if (!renderer.isVisible(dest, state.transform) || isHiddenByChild(state)) return;
    TextureDraw d;
    d.srcRect = _rect;
    d.destRect = dest;
    d.blend = _blend;
    d.flipX = _flipX;
    d.flipY = _flipY;
    renderer.drawTexture(*_texture, d, state);
}

// True when a single child surely paints over the whole sprite, which makes drawing it wasted
// work. Each doubtful case counts as not hidden, and several children that cover it only together
// are not recognised.
bool Sprite::isHiddenByChild(const DrawState& state) const {
    // Covering to within a thousandth of a point rounds to the same pixels.
    constexpr float kSlack = 1e-3f;
    // A parent at half opacity that cascades it makes its children see-through too, so the parent
    // must still be drawn; without cascading only the child's own opacity counts.
    const float inherited = isCascadeOpacityEnabled() ? state.opacity : 1.0f;
    for (const Node* child : getChildren()) {
        if (child->getLocalZOrder() < 0 || !child->isVisible()) continue;
        const auto* s = dynamic_cast<const Sprite*>(child);
        if (!s || !s->_texture || !s->_texture->isOpaque() || s->_rect.size.width <= 0 ||
            s->_rect.size.height <= 0 || inherited * (s->getOpacity() / 255.0f) < 1.0f)
            continue;
        // With these two blends a pixel of full alpha replaces what lies behind it; others, such
        // as additive ones, could let the parent show through.
        if (!(s->_blend == BlendFunc::ALPHA_PREMULTIPLIED || s->_blend == BlendFunc::ALPHA_NON_PREMULTIPLIED))
            continue;
        const AffineTransform& t = s->getNodeToParentTransform();
        // Under rotation or skew the box computed below is larger than the area really covered, so
        // such children are passed over.
        if (std::fabs(t.b) > 1e-6f || std::fabs(t.c) > 1e-6f) continue;
        const Rect box = t.applyRect(Rect{0, 0, s->_contentSize.width, s->_contentSize.height});
        // Both boxes are in this sprite's own space. For a sprite 100 points wide, a child
        // spanning 0 to 100 covers that axis, while one starting at 0.5 does not.
        if (box.getMinX() <= kSlack && box.getMinY() <= kSlack &&
            box.getMaxX() >= _contentSize.width - kSlack && box.getMaxY() >= _contentSize.height - kSlack)
            return true;
    }
    return false;
}

} // namespace eng
