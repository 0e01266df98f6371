// One picture of a widget: a nine-slice sprite that is loaded by file or by
// frame name and fitted to the widget (its own size, stretched, or sliced).
// Widgets hold one per state picture; this is not a node of its own.
#pragma once

#include "engine/render/Scale9Sprite.h"
#include "engine/ui/Widget.h"

#include <string>

namespace eng::ui {

class PictureBox {
public:
    PictureBox();
    Scale9Sprite* sprite() const { return _sprite.get(); }
    // Loads a picture (an empty name clears it); false when the file or frame does not exist.
    bool load(const std::string& name, Widget::TextureResType type);
    bool isLoaded() const { return _loaded; }
    const std::string& getName() const { return _name; }
    Widget::TextureResType getType() const { return _type; }
    // The picture's own size in points (zero when none).
    Size getPictureSize() const { return _loaded ? _fullRect.size : Size::ZERO; }
    const Rect& getFullRect() const { return _fullRect; }

    void setScale9Enabled(bool on);
    void setCapInsets(const Rect& insets) { _sprite->setCapInsets(insets); }
    const Rect& getCapInsets() const { return _sprite->getCapInsets(); }
    // Centres the picture in a widget of `widgetSize`; the picture takes `size`.
    void fit(const Size& widgetSize, const Size& size);
    // Shows only a fraction of the picture along x, from the left or from the right edge.
    void crop(float fraction, bool fromRight, const Size& fullSize);

private:
    RefPtr<Scale9Sprite> _sprite;
    std::string _name;
    Widget::TextureResType _type = Widget::TextureResType::LOCAL;
    Rect _fullRect;
    bool _loaded = false;
};

} // namespace eng::ui
