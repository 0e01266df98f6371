// A nine-slice picture: the corners keep their size, the edges stretch along
// one axis and the centre along both, so a panel or button can take any size.
// Cap insets name the centre piece in the picture's pixels (origin top-left);
// no insets means the middle third on each axis.
#pragma once

#include "engine/render/Sprite.h"

namespace eng {

class Scale9Sprite : public Sprite {
public:
    static Scale9Sprite* create();
    static Scale9Sprite* create(const std::string& filename);
    static Scale9Sprite* create(const std::string& filename, const Rect& rect, const Rect& capInsets);
    static Scale9Sprite* create(const Rect& capInsets, const std::string& filename);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect::ZERO);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& frameName,
                                                   const Rect& capInsets = Rect::ZERO);

    void setCapInsets(const Rect& insets) { _capInsets = insets; }
    const Rect& getCapInsets() const { return _capInsets; }
    // The size drawn; the picture is sliced to fit it.
    void setPreferredSize(const Size& size) { setContentSize(size); }
    Size getPreferredSize() const { return _contentSize; }
    // The size of the picture itself.
    Size getOriginalSize() const { return _rect.size; }
    // Off: the picture is simply stretched like a sprite's.
    void setScale9Enabled(bool on) { _scale9 = on; }
    bool isScale9Enabled() const { return _scale9; }

    // Keeps the content size when a new picture is shown with a size already chosen.
    void setTextureRect(const Rect& rect) override;
    void setContentSize(const Size& size) override;

    void draw(Renderer& renderer, const DrawState& state) override;

protected:
    Scale9Sprite() = default;

private:
    Rect effectiveInsets() const;
    Rect _capInsets;
    bool _scale9 = true;
    bool _sizeChosen = false;
};

} // namespace eng
