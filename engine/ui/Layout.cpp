// The background colour is drawn by the panel itself, under its children; the
// background picture is a protected child kept below every user child.
#include "engine/ui/Layout.h"

namespace eng::ui {

namespace {
// Draws a panel in layers and limits its subtree to a rectangle. The solid colour is painted in
// draw, while the picture is a child sprite refitted from onSizeChanged. Drawing and touch tests
// both take their rectangle from clipRect, so a subclass that overrides it changes the two
// together. This very low z order keeps the picture beneath the other children.
constexpr int kBackgroundZ = -1000000;
}

Layout* Layout::create() {
    auto* w = new Layout();
    if (!w->init()) {
        delete w;
        return nullptr;
    }
    w->autorelease();
    return w;
}

bool Layout::init() {
    _anchorPoint = Vec2{0, 0};
    return true;
}

bool Layout::setBackGroundImage(const std::string& name, TextureResType type) {
    if (!_bgImage.load(name, type)) return false;
    // The picture joins the panel's children only once there is one.
    if (!_bgImage.sprite()->getParent()) addProtectedChild(_bgImage.sprite(), kBackgroundZ);
    onSizeChanged();
    return true;
}

void Layout::setBackGroundImageScale9Enabled(bool on) {
    _bgScale9 = on;
    _bgImage.setScale9Enabled(on);
    onSizeChanged();
}

void Layout::removeBackGroundImage() {
    // An empty name hides the sprite but leaves it attached, which is why setBackGroundImage
    // checks for a parent before adding it.
    _bgImage.load("", TextureResType::LOCAL);
}

void Layout::onSizeChanged() {
    _bgImage.fit(_contentSize, _contentSize);
}

bool Layout::isInsideClip(const Vec2& worldPoint) const {
    if (!_clipping) return true;
    return clipRect().containsPoint(convertToNodeSpace(worldPoint));
}

void Layout::draw(Renderer& renderer, const DrawState& state) {
    if (_colorType != BackGroundColorType::SOLID || _bgOpacity == 0) return;
    DrawState bg = state;
    // Each channel is scaled by the inherited tint: 200 under a tint of 128 gives 200 * 128 / 255
    // = 100, rounded down.
    bg.color = {static_cast<std::uint8_t>(state.color.r * _bgColor.r / 255),
                static_cast<std::uint8_t>(state.color.g * _bgColor.g / 255),
                static_cast<std::uint8_t>(state.color.b * _bgColor.b / 255)};
    bg.opacity = state.opacity * _bgOpacity / 255.0f;
    renderer.fillRect({0, 0, _contentSize.width, _contentSize.height}, bg);
}

void Layout::visit(Renderer& renderer, const DrawState& parent) {
    if (!_clipping || !_visible) {
        Widget::visit(renderer, parent);
        return;
    }
    // Holds the panel alive through the visit, since _clip is a member and end must still run to
    // match begin.
    RefPtr<Layout> keep(this);
    const Rect r = clipRect();
    // The clip rectangle is in this node's space, so it needs the panel's own state, not the
    // parent's.
    _clip.begin(renderer, childState(parent), r.origin, r.size);
    Widget::visit(renderer, parent);
    _clip.end(renderer);
}

void Layout::copySpecialProperties(const Widget* model) {
    auto* m = dynamic_cast<const Layout*>(model);
    if (!m) return;
    _colorType = m->_colorType;
    _bgColor = m->_bgColor;
    _bgOpacity = m->_bgOpacity;
    _clipping = m->_clipping;
    setBackGroundImageScale9Enabled(m->_bgScale9);
    _bgImage.setCapInsets(m->_bgImage.getCapInsets());
    if (m->_bgImage.isLoaded()) setBackGroundImage(m->_bgImage.getName(), m->_bgImage.getType());
}

} // namespace eng::ui
