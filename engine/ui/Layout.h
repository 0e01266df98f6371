// A panel: a widget that holds other widgets, with an optional background
// (a solid colour with its own opacity, or a picture) and clipping of its
// children to its rectangle. Children are placed absolutely.
#pragma once

#include "engine/ui/PictureBox.h"
#include "engine/ui/RectClip.h"

namespace eng::ui {

class Layout : public Widget, public ClippingArea {
public:
    enum class BackGroundColorType { NONE, SOLID };

    static Layout* create();

    void setBackGroundColorType(BackGroundColorType type) { _colorType = type; }
    BackGroundColorType getBackGroundColorType() const { return _colorType; }
    void setBackGroundColor(const Color3B& color) { _bgColor = color; }
    const Color3B& getBackGroundColor() const { return _bgColor; }
    void setBackGroundColorOpacity(std::uint8_t opacity) { _bgOpacity = opacity; }
    std::uint8_t getBackGroundColorOpacity() const { return _bgOpacity; }
    bool setBackGroundImage(const std::string& name, TextureResType type = TextureResType::LOCAL);
    const std::string& getBackGroundImageFile() const { return _bgImage.getName(); }
    void setBackGroundImageScale9Enabled(bool on);
    void setBackGroundImageCapInsets(const Rect& insets) { _bgImage.setCapInsets(insets); }
    void removeBackGroundImage();

    void setClippingEnabled(bool on) { _clipping = on; }
    bool isClippingEnabled() const { return _clipping; }
    bool isInsideClip(const Vec2& worldPoint) const override;

    void draw(Renderer& renderer, const DrawState& state) override;
    void visit(Renderer& renderer, const DrawState& parent) override;

protected:
    Layout() = default;
    bool init() override;
    void onSizeChanged() override;
    Widget* createCloneInstance() const override { return Layout::create(); }
    void copySpecialProperties(const Widget* model) override;
    // The rectangle the clip keeps, in this node's space.
    virtual Rect clipRect() const { return {0, 0, _contentSize.width, _contentSize.height}; }

private:
    BackGroundColorType _colorType = BackGroundColorType::NONE;
    Color3B _bgColor = Color3B::WHITE;
    std::uint8_t _bgOpacity = 255;
    PictureBox _bgImage;
    bool _bgScale9 = false;
    bool _clipping = false;
    RectClip _clip;
};

} // namespace eng::ui
