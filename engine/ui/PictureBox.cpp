// Loading goes through the texture cache (files) or the sprite-frame cache
// (frames); a missing picture leaves the box empty and the widget unchanged.
#include "engine/ui/PictureBox.h"

#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

#include <algorithm>

namespace eng::ui {

// Holds the sprite and the source rectangle that its layouts start from. A successful load records
// the uncut rectangle in _fullRect; fit and crop then derive the sprite's rectangle, anchor,
// position and size from it. Cropping never alters _fullRect, so repeated crops do not add up.
PictureBox::PictureBox() : _sprite(Scale9Sprite::create()) {
    _sprite->setScale9Enabled(false);
    _sprite->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
}

bool PictureBox::load(const std::string& name, Widget::TextureResType type) {
    if (name.empty()) {
        _loaded = false;
        _name.clear();
        _sprite->setTexture(static_cast<Texture*>(nullptr));
        _sprite->setVisible(false);
        return true;
    }
    if (type == Widget::TextureResType::PLIST) {
        SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
        // Returning before any member changes keeps the earlier picture, name and type when the
        // lookup fails.
        if (!frame) return false;
        _sprite->setSpriteFrame(frame);
        _fullRect = frame->getRect();
    } else {
        Texture* texture = TextureCache::getInstance()->addImage(name);
        if (!texture) return false;
        _sprite->setTexture(texture);
        _fullRect = Rect(Vec2{}, texture->getContentSize());
        _sprite->setTextureRect(_fullRect);
    }
    _name = name;
    _type = type;
    _loaded = true;
    _sprite->setVisible(true);
    return true;
}

void PictureBox::setScale9Enabled(bool on) {
    _sprite->setScale9Enabled(on);
}

void PictureBox::fit(const Size& widgetSize, const Size& size) {
    _sprite->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    _sprite->setPosition(widgetSize.width / 2, widgetSize.height / 2);
    // Restores the whole picture, undoing any cut left by crop.
    _sprite->setTextureRect(_fullRect);
    _sprite->setContentSize(size);
}

void PictureBox::crop(float fraction, bool fromRight, const Size& fullSize) {
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    Rect r = _fullRect;
    if (!_sprite->isScale9Enabled()) {
        r.size.width = _fullRect.size.width * fraction;
        // Keeps the right-hand part: a rectangle at x 10, 100 wide, with fraction 0.25 becomes 25
        // wide at x 85.
        if (fromRight) r.origin.x += _fullRect.size.width - r.size.width;
    }
    _sprite->setTextureRect(r);
    // Anchoring on the filling edge keeps that edge still while the width changes.
    _sprite->setAnchorPoint({fromRight ? 1.0f : 0.0f, 0.5f});
    _sprite->setPosition(fromRight ? fullSize.width : 0.0f, fullSize.height / 2);
    _sprite->setContentSize({fullSize.width * fraction, fullSize.height});
    _sprite->setVisible(_loaded && fraction > 0);
}

} // namespace eng::ui
