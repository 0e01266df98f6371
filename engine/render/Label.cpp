/*
 * Shows a string as a textured quad, in two cached stages. Setters change the text or style; those
 * that can alter the measurements rerun the layout, which also sets the node's content size, while
 * colour and alignment only drop the texture. Drawing rasterizes lazily, when no texture is held
 * or the on-screen scale has moved to another step.
 */
#include "engine/render/Label.h"

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <cmath>

namespace eng {

Label::Label() {
    _anchorPoint = Vec2::ANCHOR_MIDDLE;
    relayout();
}

// Defined here, where Texture is a complete type; the header only forward-declares it.
Label::~Label() = default;

Label* Label::create() {
    auto* l = new Label();
    l->autorelease();
    return l;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    Label* l = create();
    l->_text = text;
    l->_style.font = font.empty() ? "DejaVu Sans" : font;
    l->_style.size = fontSize;
    l->_style.dimensions = dimensions;
    l->_style.hAlign = hAlign;
    l->_style.vAlign = vAlign;
    // The fields are set directly so that one layout serves them all.
    l->relayout();
    return l;
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    return createWithSystemFont(text, fontFile, fontSize, dimensions, hAlign, vAlign);
}

// Must follow any change to the text or to a style field the layout depends on; otherwise the box
// and the cached texture go stale.
void Label::relayout() {
    _layout = layoutText(_text, _style);
    _texture.reset();
    Node::setContentSize(_layout.boxSize);
}

void Label::setString(const std::string& text) {
    if (text == _text) return;
    _text = text;
    relayout();
}

void Label::setSystemFontName(const std::string& font) {
    _style.font = font;
    relayout();
}

void Label::setSystemFontSize(float size) {
    _style.size = size;
    relayout();
}

void Label::setTextColor(const Color4B& color) {
    if (color == _style.color) return;
    _style.color = color;
    _texture.reset();
}

void Label::setDimensions(float width, float height) {
    _style.dimensions = {width, height};
    relayout();
}

void Label::setHorizontalAlignment(TextHAlignment a) {
    _style.hAlign = a;
    // The box size is kept, and the next draw places the lines anew.
    _texture.reset();
}

void Label::setVerticalAlignment(TextVAlignment a) {
    _style.vAlign = a;
    _texture.reset();
}

void Label::enableOutline(const Color4B& color, float size) {
    _style.outlineColor = color;
    _style.outlineSize = std::max(0.0f, size);
    relayout();
}

void Label::disableEffect() {
    _style.outlineSize = 0;
    relayout();
}

void Label::draw(Renderer& renderer, const DrawState& state) {
    if (_text.empty() || state.opacity <= 0) return;
    const Rect box{0, 0, _contentSize.width, _contentSize.height};
    if (!renderer.isVisible(box, state.transform)) return;
    // Rasterize at the scale the text is shown at, in quarter steps so small changes reuse it.
    const float shown = renderer.getPixelScale() * std::sqrt(std::fabs(state.transform.determinant()));
    // Rounded up, so text is not magnified below the cap: 1.1 gives ceil(4.4) / 4 = 1.25. Quarters
    // are exact in floating point, so comparing with != is reliable.
    const float scale = std::clamp(std::ceil(shown * 4.0f) / 4.0f, 0.25f, 4.0f);
    if (!_texture || scale != _rasterScale) {
        const CairoSurface s = rasterizeText(_layout, _style, scale);
        _texture = s ? Texture::createWithSurface(s.get()) : nullptr;
        _rasterScale = scale;
    }
    // After a failed rasterization nothing is drawn, and the next draw tries again.
    if (!_texture) return;
    TextureDraw d;
    d.srcRect = {0, 0, float(_texture->getPixelsWide()), float(_texture->getPixelsHigh())};
    d.destRect = {0, 0, _texture->getPixelsWide() / scale, _texture->getPixelsHigh() / scale};
    // Whole-pixel textures may differ slightly in height from the box; this keeps their edges
    // together at y = box height.
    d.destRect.origin.y = box.size.height - d.destRect.size.height;
    renderer.drawTexture(*_texture, d, state);
}

} // namespace eng
