// A named piece of a texture: the rectangle (in texture pixels, origin at the
// top-left) a sprite shows. Frames of a sprite sheet share one texture.
#pragma once

#include "engine/base/Math.h"
#include "engine/base/Ref.h"

#include <string>

namespace eng {

class Texture;

class SpriteFrame : public Ref {
public:
    // Under automatic release; nullptr for no texture or an empty rectangle.
    static SpriteFrame* createWithTexture(Texture* texture, const Rect& rect);
    // The whole picture of a file (through the texture cache).
    static SpriteFrame* create(const std::string& filename);
    static SpriteFrame* create(const std::string& filename, const Rect& rect);

    Texture* getTexture() const { return _texture.get(); }
    const Rect& getRect() const { return _rect; }
    // The size a sprite showing this frame takes, in points.
    Size getOriginalSize() const { return _rect.size; }
    SpriteFrame* clone() const { return createWithTexture(_texture.get(), _rect); }

protected:
    SpriteFrame() = default;

private:
    RefPtr<Texture> _texture;
    Rect _rect;
};

} // namespace eng
