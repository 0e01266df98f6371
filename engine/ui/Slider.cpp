// The percent is the touch's x along the content width, truncated to a whole
// number; the ball may be touched where it overhangs the bar.
#include "engine/ui/Slider.h"

#include <algorithm>

namespace eng::ui {

// Keeps a whole-number percent and draws it as a cropped progress picture and a ball at the
// matching x. Touches go through moveTo, which turns a world point into a percent, stores it with
// setPercent and reports it if it changed. Loading a picture, resizing and setting the percent all
// end in placeBall, which lays out the progress picture and the balls and picks the visible one.
// The three ball pictures share one position, so switching between them is only a matter of
// visibility.
Slider* Slider::create() {
    auto* w = new Slider();
    if (!w->init()) {
        delete w;
        return nullptr;
    }
    w->autorelease();
    return w;
}

bool Slider::init() {
    _ignoreSize = true;
    // The bar lies below the progress picture and both lie below the balls; the negative orders
    // leave 0 free for children added in between.
    addProtectedChild(_bar.sprite(), -2);
    addProtectedChild(_progress.sprite(), -1);
    for (PictureBox* p : {&_ball, &_ballPressed, &_ballDisabled})
        addProtectedChild(p->sprite(), 1);
    setTouchEnabled(true);
    onSizeChanged();
    return true;
}

bool Slider::loadBarTexture(const std::string& name, TextureResType type) {
    if (!_bar.load(name, type)) return false;
    onSizeChanged();
    return true;
}

bool Slider::loadProgressBarTexture(const std::string& name, TextureResType type) {
    if (!_progress.load(name, type)) return false;
    onSizeChanged();
    return true;
}

void Slider::loadSlidBallTextures(const std::string& normal, const std::string& pressed,
                                  const std::string& disabled, TextureResType type) {
    _ball.load(normal, type);
    _ballPressed.load(pressed, type);
    _ballDisabled.load(disabled, type);
    onSizeChanged();
}

void Slider::setPercent(int percent) {
    _percent = std::clamp(percent, 0, _maxPercent);
    placeBall();
}

void Slider::setMaxPercent(int max) {
    // At least 1, because placeBall divides by it. The stored percent is then clamped again: 80
    // with a new maximum of 50 becomes 50.
    _maxPercent = std::max(1, max);
    setPercent(_percent);
}

void Slider::setScale9Enabled(bool on) {
    _scale9 = on;
    _bar.setScale9Enabled(on);
    _progress.setScale9Enabled(on);
    // Must come before onSizeChanged, which would otherwise reset the size to the bar picture's.
    // Turning scale-9 off does not set the flag back.
    if (on) _ignoreSize = false;
    onSizeChanged();
}

void Slider::setCapInsets(const Rect& insets) {
    _bar.setCapInsets(insets);
    _progress.setCapInsets(insets);
}

void Slider::onSizeChanged() {
    // Calls the Node version because Widget::setContentSize would call onSizeChanged again without
    // end.
    if (_ignoreSize && _bar.isLoaded()) Node::setContentSize(_bar.getPictureSize());
    _bar.fit(_contentSize, _contentSize);
    placeBall();
}

void Slider::placeBall() {
    // The cast avoids integer division: 25 of 100 gives 0.25, which puts the ball at x 50 on a
    // slider 200 wide.
    const float f = static_cast<float>(_percent) / _maxPercent;
    _progress.crop(f, false, _contentSize);
    for (PictureBox* p : {&_ball, &_ballPressed, &_ballDisabled}) {
        p->fit(_contentSize, p->getPictureSize());
        p->sprite()->setPosition(_contentSize.width * f, _contentSize.height / 2);
    }
    onPressStateChanged();
}

// A state whose picture is not loaded falls back to the normal ball, so at most one ball shows.
void Slider::onPressStateChanged() {
    const bool disabled = !isEnabled() && _ballDisabled.isLoaded();
    const bool pressed = isEnabled() && isHighlighted() && _ballPressed.isLoaded();
    _ballDisabled.sprite()->setVisible(disabled);
    _ballPressed.sprite()->setVisible(pressed && !disabled);
    _ball.sprite()->setVisible(_ball.isLoaded() && !pressed && !disabled);
}

bool Slider::hitTest(const Vec2& worldPoint) const {
    if (Widget::hitTest(worldPoint)) return true;
    const Scale9Sprite* ball = _ball.sprite();
    const Vec2 p = ball->convertToNodeSpace(worldPoint);
    const Size s = ball->getContentSize();
    return _ball.isLoaded() && Rect(0, 0, s.width, s.height).containsPoint(p);
}

void Slider::moveTo(const Vec2& worldPoint) {
    if (_contentSize.width <= 0) return;
    const float x = convertToNodeSpace(worldPoint).x;
    // On a width of 200, x 77 gives 38.5 and so 38 of 100. Points on the overhanging ball can lie
    // outside the width; the clamp brings them to 0 or the maximum.
    const int percent = std::clamp(static_cast<int>(x / _contentSize.width * _maxPercent), 0, _maxPercent);
    if (percent == _percent) return;
    setPercent(percent);
    report(EventType::ON_PERCENTAGE_CHANGED);
}

void Slider::report(EventType type) {
    if (!_callback) return;
    // A copy, since the listener may replace _callback while it runs.
    auto callback = _callback;
    callback(this, type);
}

bool Slider::onTouchBegan(Touch* touch, Event* event) {
    if (!Widget::onTouchBegan(touch, event)) return false;
    RefPtr<Slider> keep(this);
    report(EventType::ON_SLIDEBALL_DOWN);
    // Asked again because the listener just called may have disabled the slider.
    if (isEnabled()) moveTo(touch->getLocation());
    return true;
}

void Slider::onTouchMoved(Touch* touch, Event* event) {
    RefPtr<Slider> keep(this);
    if (isEnabled()) moveTo(touch->getLocation());
    // The base call sets the highlight from hitTest, so the line that sets it again has to follow.
    // With the highlight kept, a release away from the bar still counts as a tap in
    // Widget::onTouchEnded, unless an ancestor clears it.
    Widget::onTouchMoved(touch, event);
    setHighlighted(true); // the ball stays pressed while the finger is anywhere
}

void Slider::onTouchEnded(Touch* touch, Event* event) {
    RefPtr<Slider> keep(this);
    Widget::onTouchEnded(touch, event);
    report(EventType::ON_SLIDEBALL_UP);
}

void Slider::onTouchCancelled(Touch* touch, Event* event) {
    RefPtr<Slider> keep(this);
    Widget::onTouchCancelled(touch, event);
    report(EventType::ON_SLIDEBALL_CANCEL);
}

void Slider::copySpecialProperties(const Widget* model) {
    auto* m = dynamic_cast<const Slider*>(model);
    if (!m) return;
    setScale9Enabled(m->_scale9);
    setCapInsets(m->_bar.getCapInsets());
    // Set after setScale9Enabled, which may clear the flag, and before the bar is loaded, since
    // onSizeChanged reads it then.
    _ignoreSize = m->_ignoreSize;
    loadBarTexture(m->_bar.getName(), m->_bar.getType());
    loadProgressBarTexture(m->_progress.getName(), m->_progress.getType());
    loadSlidBallTextures(m->_ball.getName(), m->_ballPressed.getName(), m->_ballDisabled.getName(),
                         m->_ball.getType());
    setContentSize(m->getContentSize());
    // The maximum goes first: with the default of 100 still in place, a percent of 150 out of 200
    // would be cut to 100.
    _maxPercent = m->_maxPercent;
    setPercent(m->_percent);
}

} // namespace eng::ui
