/*
 * Recomputes the pixels-per-point scale when the frame size, design size or policy changes, and
 * uses it to convert between frame pixels and design points, whose y runs up.
 */
#include "engine/platform/View.h"

#include <algorithm>

namespace eng {

void View::setFrameSize(const Size& frame) {
    _frameSize = frame;
    updateScale();
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    // updateScale divides by the design size, so a non-positive one is ignored and the earlier
    // size, policy and scale stay in force.
    if (width <= 0 || height <= 0) return;
    _designSize = {width, height};
    _policy = policy;
    updateScale();
}

void View::updateScale() {
    float sx = _frameSize.width / _designSize.width, sy = _frameSize.height / _designSize.height;
    switch (_policy) {
    case ResolutionPolicy::NoBorder:
        sx = sy = std::max(sx, sy);
        break;
    case ResolutionPolicy::ShowAll:
        sx = sy = std::min(sx, sy);
        break;
    case ResolutionPolicy::ExactFit:
        break;
    }
    _scaleX = sx;
    _scaleY = sy;
}

Size View::getVisibleSize() const {
    if (_policy != ResolutionPolicy::NoBorder) return _designSize;
    // A 640 x 960 frame over a 320 x 568 design scales by max(2, 1.69) = 2, so 320 x 480 points
    // show and getVisibleOrigin gives (0, 44).
    return {_frameSize.width / _scaleX, _frameSize.height / _scaleY};
}

Vec2 View::getVisibleOrigin() const {
    if (_policy != ResolutionPolicy::NoBorder) return {};
    const Size v = getVisibleSize();
    return {(_designSize.width - v.width) * 0.5f, (_designSize.height - v.height) * 0.5f};
}

Vec2 View::frameToDesign(Vec2 px) const {
    // The design area is centred in the frame.
    const float offX = (_frameSize.width - _designSize.width * _scaleX) * 0.5f;
    // Negative when the design overflows the frame: with a scaled height of 1136 in 960 pixels it
    // is -88.
    const float offY = (_frameSize.height - _designSize.height * _scaleY) * 0.5f;
    return {(px.x - offX) / _scaleX, (_frameSize.height - px.y - offY) / _scaleY};
}

Vec2 View::designToFrame(Vec2 p) const {
    const float offX = (_frameSize.width - _designSize.width * _scaleX) * 0.5f;
    const float offY = (_frameSize.height - _designSize.height * _scaleY) * 0.5f;
    return {p.x * _scaleX + offX, _frameSize.height - (p.y * _scaleY + offY)};
}

} // namespace eng
