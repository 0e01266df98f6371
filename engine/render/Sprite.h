// A node that shows a picture: a texture, or a rectangle of one (a sprite
// frame), flipped or not, with a blend function. Its content size is the size
// of the rectangle it shows; a different content size stretches the picture.
#pragma once

#include "engine/render/BlendFunc.h"
#include "engine/scene/Node.h"

#include <cstdint>
#include <vector>

namespace eng {

class SpriteFrame;
class Texture;

class Sprite : public Node {
public:
    // Each under automatic release. Files go through the texture cache; a file or frame that
    // cannot be found gives nullptr (one error line).
    static Sprite* create();
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithTexture(Texture* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& frameName);

    virtual bool initWithFile(const std::string& filename);
    virtual bool initWithTexture(Texture* texture, const Rect& rect);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);

    // Shows the whole of a new texture (nullptr shows nothing).
    virtual void setTexture(Texture* texture);
    void setTexture(const std::string& filename);
    Texture* getTexture() const { return _texture.get(); }
    // The rectangle of the texture shown, in pixels from its top-left; sets the content size.
    virtual void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return _rect; }
    virtual void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& frameName);
    // A new frame of what is shown now, under automatic release.
    SpriteFrame* getSpriteFrame() const;
    bool isFrameDisplayed(SpriteFrame* frame) const;

    void setFlippedX(bool f) { _flipX = f; }
    void setFlippedY(bool f) { _flipY = f; }
    bool isFlippedX() const { return _flipX; }
    bool isFlippedY() const { return _flipY; }

    void setBlendFunc(const BlendFunc& b) { _blend = b; }
    const BlendFunc& getBlendFunc() const { return _blend; }

    // Whether the picture shows anything (not nearly transparent) within `radius` points of
    // `local` (a point of the node's own space): where a finger on it touches what is drawn.
    bool isDrawnNear(Vec2 local, float radius) const;
    // Where the picture shows anything (as isDrawnNear reads it), in the node's own space: the
    // boxes of the cells of about `cell` points (square in the picture's pixels) holding a pixel
    // that shows. None for a sprite that shows no picture.
    std::vector<Rect> drawnBoxes(float cell) const;
    // The alpha above which a pixel shows, for a finger.
    static constexpr std::uint8_t kShownAlpha = 32;

    void draw(Renderer& renderer, const DrawState& state) override;
    void addPictures(std::vector<Texture*>& out) const override {
        if (_texture) out.push_back(_texture.get());
    }
    // True when a child drawn after this sprite hides all of it: a visible sprite of an opaque
    // picture, upright, at full opacity, drawn with a normal blend, whose box covers this one's
    // (a high-resolution picture laid over its low-resolution one). Such a sprite is not drawn.
    bool isHiddenByChild(const DrawState& state) const;

protected:
    // Whether the stored rows are drawn bottom row at the top: flipped, or a render target's
    // texture (drawn upside down) not flipped to show it upright.
    bool drawnFlippedY() const;

    Sprite();
    bool init() override { return initWithTexture(nullptr, Rect::ZERO); }

    RefPtr<Texture> _texture;
    Rect _rect;
    bool _flipX = false, _flipY = false;
    BlendFunc _blend = BlendFunc::ALPHA_PREMULTIPLIED;
};

} // namespace eng
