/*
 * Supplies the opacity and colour values that TweenAction interpolates: read and goal give the two
 * ends at start, and write rounds to bytes only when setting the node, so fractions are kept
 * between updates. Blink has no tween values; it derives visibility from the time fraction and
 * puts the saved visibility back when stopped.
 */
#include "engine/actions/LookActions.h"

#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// Clamping comes before the narrowing cast, so an overshoot of 260.4 gives 255 and -3.2 gives 0
// instead of wrapping round.
std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}
} // namespace

FadeTo* FadeTo::create(double duration, std::uint8_t opacity) {
    return autoreleased(new FadeTo(duration, opacity));
}
FadeIn* FadeIn::create(double duration) {
    return autoreleased(new FadeIn(duration, 255));
}
FadeOut* FadeOut::create(double duration) {
    return autoreleased(new FadeOut(duration, 0));
}
FadeTo* FadeIn::reverse() const {
    return FadeOut::create(_duration);
}
TweenAction::Values FadeTo::read(const Node& target) const {
    return {static_cast<float>(target.getOpacity())};
}
void FadeTo::write(Node& target, const Values& v) {
    target.setOpacity(toByte(v[0]));
}

TintTo* TintTo::create(double duration, const Color3B& color) {
    return autoreleased(new TintTo(duration, color));
}
TintBy* TintBy::create(double duration, std::int16_t dr, std::int16_t dg, std::int16_t db) {
    return autoreleased(new TintBy(duration, dr, dg, db));
}
TweenAction::Values TintTo::read(const Node& target) const {
    const Color3B c = target.getColor();
    return {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b)};
}
TweenAction::Values TintTo::goal(Values&) const {
    return {static_cast<float>(_color.r), static_cast<float>(_color.g), static_cast<float>(_color.b)};
}
// The sum is not clamped: red 200 with _dr 100 aims at 300, so the written value reaches 255 at t
// = 0.55 and stays there.
TweenAction::Values TintBy::goal(Values& from) const {
    return {from[0] + _dr, from[1] + _dg, from[2] + _db};
}
void TintTo::write(Node& target, const Values& v) {
    target.setColor({toByte(v[0]), toByte(v[1]), toByte(v[2])});
}

Blink* Blink::create(double duration, int times) {
    // At least one blink, because update divides by _times.
    return autoreleased(new Blink(duration, std::max(1, times)));
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _originalVisible = target->isVisible();
}

void Blink::stop() {
    if (_target) _target->setVisible(_originalVisible);
    ActionInterval::stop();
}

void Blink::update(float t) {
    if (!_target) return;
    // Hidden in the first half of each of the `times` slices, shown in the second.
    const float slice = 1.0f / static_cast<float>(_times);
    // With _times 2 a slice is 0.5: t = 0.1 is hidden and t = 0.3, above 0.25, is shown. At t = 1
    // the remainder is 0, so the node stays hidden until stop.
    _target->setVisible(std::fmod(t, slice) > slice / 2);
}

} // namespace eng
