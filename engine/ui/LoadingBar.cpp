// The bar's picture is re-cut whenever the percent, the direction or the size changes.
#include "engine/ui/LoadingBar.h"

#include <algorithm>

namespace eng::ui {

// Shows progress by cutting or shrinking one picture. Setters store their value and call
// onSizeChanged, which recomputes the crop from the percent, direction and full widget size, so
// their order does not matter. The widget keeps its full size at any percent; only the sprite gets
// narrower.
LoadingBar* LoadingBar::create() {
    auto* w = new LoadingBar();
    if (!w->init()) {
        delete w;
        return nullptr;
    }
    w->autorelease();
    return w;
}

LoadingBar* LoadingBar::create(const std::string& name, float percent, TextureResType type) {
    LoadingBar* b = create();
    if (!b) return nullptr;
    b->loadTexture(name, type);
    b->setPercent(percent);
    return b;
}

bool LoadingBar::init() {
    _ignoreSize = true;
    addProtectedChild(_bar.sprite());
    return true;
}

bool LoadingBar::loadTexture(const std::string& name, TextureResType type) {
    if (!_bar.load(name, type)) return false;
    onSizeChanged();
    return true;
}

void LoadingBar::setPercent(float percent) {
    _percent = std::clamp(percent, 0.0f, 100.0f);
    onSizeChanged();
}

void LoadingBar::setDirection(Direction d) {
    _direction = d;
    onSizeChanged();
}

void LoadingBar::setScale9Enabled(bool on) {
    _scale9 = on;
    _bar.setScale9Enabled(on);
    if (on) _ignoreSize = false;
    onSizeChanged();
}

void LoadingBar::onSizeChanged() {
    if (_ignoreSize && _bar.isLoaded()) Node::setContentSize(_bar.getPictureSize());
    // At 25 percent a 200-wide bar gets a sprite 50 wide, held against the left edge, or the right
    // one for RIGHT.
    _bar.crop(_percent / 100.0f, _direction == Direction::RIGHT, _contentSize);
}

void LoadingBar::copySpecialProperties(const Widget* model) {
    auto* m = dynamic_cast<const LoadingBar*>(model);
    if (!m) return;
    setScale9Enabled(m->_scale9);
    _bar.setCapInsets(m->_bar.getCapInsets());
    _ignoreSize = m->_ignoreSize;
    loadTexture(m->_bar.getName(), m->_bar.getType());
    // Stored without a redraw; setPercent at the end cuts the picture again with the copied
    // direction and size.
    _direction = m->_direction;
    setContentSize(m->getContentSize());
    setPercent(m->_percent);
}

} // namespace eng::ui
