/*
 * Moves a node by computing its position from the time fraction. At start the node's position is
 * recorded and plan() fixes the rest of the path; each update then sets the position that
 * pointAt() gives. Relative actions first shift the path by whatever moved the node since their
 * last write, while absolute ones overwrite it.
 */
#include "engine/actions/PathActions.h"

#include "engine/scene/Node.h"

#include <cmath>

namespace eng {

namespace {
// Exact at both ends: lerp(a, b, 1) is b itself.
Vec2 lerp(Vec2 a, Vec2 b, float t) {
    return {lerpExactEnds(a.x, b.x, t), lerpExactEnds(a.y, b.y, t)};
}
} // namespace

void PathAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Must come before plan(), since the relative actions build their end from _from.
    _from = _previous = target->getPosition();
    plan();
}

void PathAction::update(float t) {
    if (!_target) return;
    if (_relative) {
        // If this action left x at 10 and another moved it to 15, the path shifts by 5 and that
        // offset survives the write below.
        const Vec2 moved = _target->getPosition() - _previous;
        if (moved != Vec2{}) shift(moved);
    }
    _previous = pointAt(t);
    _target->setPosition(_previous);
}

void PathAction::shift(Vec2 by) {
    _from += by;
    _to += by;
}

MoveTo* MoveTo::create(double duration, const Vec2& position) {
    return autoreleased(new MoveTo(duration, position, false));
}
MoveBy* MoveBy::create(double duration, const Vec2& delta) {
    return autoreleased(new MoveBy(duration, delta, true));
}
Vec2 MoveTo::pointAt(float t) const {
    return lerp(_from, _to, t);
}

JumpTo* JumpTo::create(double duration, const Vec2& position, float height, int jumps) {
    return autoreleased(new JumpTo(duration, position, height, jumps, false));
}
JumpBy* JumpBy::create(double duration, const Vec2& delta, float height, int jumps) {
    return autoreleased(new JumpBy(duration, delta, height, jumps, true));
}
Vec2 JumpTo::pointAt(float t) const {
    // Each jump is a parabola over its share of the time, peaking at `height` halfway.
    const float phase = std::fmod(t * static_cast<float>(_jumps), 1.0f);
    // The factor 4 makes the product 1 at phase 0.5, so hop peaks at _height; it is 0 at phase 0,
    // which is also the phase at t = 1.
    const float hop = _height * 4.0f * phase * (1.0f - phase);
    Vec2 p = lerp(_from, _to, t);
    p.y += hop;
    return p;
}

BezierTo* BezierTo::create(double duration, const BezierConfig& config) {
    return autoreleased(new BezierTo(duration, config, false));
}
BezierBy* BezierBy::create(double duration, const BezierConfig& config) {
    return autoreleased(new BezierBy(duration, config, true));
}

void BezierTo::plan() {
    _c1 = _config.controlPoint_1;
    _c2 = _config.controlPoint_2;
    _to = _config.endPosition;
}
void BezierBy::plan() {
    _c1 = _from + _config.controlPoint_1;
    _c2 = _from + _config.controlPoint_2;
    _to = _from + _config.endPosition;
}

Vec2 BezierTo::pointAt(float t) const {
    // Bernstein form: exactly the start at 0 and exactly the end at 1.
    const float u = 1.0f - t;
    const float a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return {a * _from.x + b * _c1.x + c * _c2.x + d * _to.x, a * _from.y + b * _c1.y + c * _c2.y + d * _to.y};
}

// The control points move with both ends, otherwise the curve would change shape.
void BezierTo::shift(Vec2 by) {
    PathAction::shift(by);
    _c1 += by;
    _c2 += by;
}

BezierBy* BezierBy::reverse() const {
    // The same curve travelled from its end: control points swap, seen from the end.
    const Vec2 end = _config.endPosition;
    // Along x, controls 10 and 30 with end 40 become -10 and -30 with end -40.
    return create(_duration, {_config.controlPoint_2 - end, _config.controlPoint_1 - end, -end});
}

} // namespace eng
