// Velocity is taken from the last finger move, as one move per tick (1/60 s);
// a throw loses 5 % of its speed every 1/60 s and ends below 6 points per second.
#include "engine/ui/Scroller.h"

#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace eng::ui {
namespace {

// Moves a container by finger, throw or timed scroll, with one mode telling which animation runs.
// A drag sets the position at once and leaves a velocity behind; endDrag turns that into a throw,
// a bounce or rest. Throws and timed scrolls advance in step, which runs once the owner has called
// drive. Position changes go through setOffset, which reports them.
constexpr float kTicksPerSecond = 60;
constexpr float kFriction = 0.95f;
constexpr float kStopSpeed = 6;
constexpr float kBounceSeconds = 0.3f;
constexpr float kMaxSpeed = 6000;

} // namespace

bool Scroller::moves(int axis) const {
    if (_direction == ScrollDirection::BOTH) return true;
    return axis == 0 ? _direction == ScrollDirection::HORIZONTAL : _direction == ScrollDirection::VERTICAL;
}

Vec2 Scroller::minOffset() const {
    if (!_container) return {};
    const Size c = _container->getContentSize();
    const float sx = _container->getScaleX(), sy = _container->getScaleY();
    // y is not capped at 0 as x is: a container of 60 in a view of 100 gets 40 for both minimum
    // and maximum, which pins it to the top.
    return {std::min(0.0f, _view.width - c.width * sx), _view.height - c.height * sy};
}

Vec2 Scroller::maxOffset() const {
    const Vec2 lo = minOffset();
    return {0, std::max(0.0f, lo.y)};
}

Vec2 Scroller::clamp(const Vec2& offset) const {
    const Vec2 lo = minOffset(), hi = maxOffset();
    return {std::clamp(offset.x, lo.x, hi.x), std::clamp(offset.y, lo.y, hi.y)};
}

Vec2 Scroller::clampAlong(const Vec2& offset) const {
    const Vec2 c = clamp(offset);
    return {moves(0) ? c.x : offset.x, moves(1) ? c.y : offset.y};
}

void Scroller::setListener(Node* owner, ScrollListener listener) {
    _owner = owner;
    _listener = std::move(listener);
}

void Scroller::report(ScrollEvent e) const {
    if (!_listener) return;
    RefPtr<Node> keep(_owner);
    ScrollListener listener = _listener; // the call may replace it
    listener(e);
}

Vec2 Scroller::getOffset() const {
    return _container ? _container->getPosition() : Vec2{};
}

// Does not clamp, so a bounce can pass the edge. An unchanged offset is not reported.
void Scroller::setOffset(const Vec2& offset) {
    if (!_container || _container->getPosition() == offset) return;
    _container->setPosition(offset);
    report(ScrollEvent::SCROLLING);
}

void Scroller::beginDrag() {
    _mode = Mode::Idle;
    // Without this, a touch that never drags would release with the velocity of the previous
    // throw.
    _velocity = {};
}

void Scroller::dragBy(const Vec2& delta) {
    Vec2 d{moves(0) ? delta.x : 0, moves(1) ? delta.y : 0};
    const Vec2 now = getOffset();
    Vec2 next = now + d;
    const Vec2 inside = clampAlong(next);
    if (!_bounce)
        next = inside;
    else {
        // Past an edge the container follows the finger at half speed.
        if (next.x != inside.x) next.x = now.x + d.x / 2;
        // With a maximum of 0, a finger step of 10 from y -4 would reach 6, so the container moves
        // 5 and stops at 1.
        if (next.y != inside.y) next.y = now.y + d.y / 2;
    }
    // Uses the distance really moved: 5 points give 300 per second, and a container held at a hard
    // edge gives 0.
    _velocity = (next - now) * kTicksPerSecond;
    setOffset(next);
}

void Scroller::endDrag() {
    const Vec2 now = getOffset();
    // Outside the bounds the throw is dropped, however fast, and the container bounces back.
    if (!(clampAlong(now) == now)) {
        settle();
        return;
    }
    _velocity = {std::clamp(_velocity.x, -kMaxSpeed, kMaxSpeed),
                 std::clamp(_velocity.y, -kMaxSpeed, kMaxSpeed)};
    _mode = std::hypot(_velocity.x, _velocity.y) > kStopSpeed ? Mode::Throw : Mode::Idle;
    if (_mode == Mode::Idle) report(ScrollEvent::STOPPED);
}

void Scroller::scrollTo(const Vec2& offset, float seconds, bool attenuated) {
    // Also keeps a zero duration away from the division in step. The target is not clamped here.
    if (seconds <= 0) {
        _mode = Mode::Idle;
        setOffset(offset);
        report(ScrollEvent::STOPPED);
        return;
    }
    _mode = Mode::Timed;
    _from = getOffset();
    _to = offset;
    _elapsed = 0;
    _duration = seconds;
    _attenuated = attenuated;
}

void Scroller::settle() {
    const Vec2 now = getOffset(), inside = clampAlong(now);
    if (inside == now) {
        _mode = Mode::Idle;
        report(ScrollEvent::STOPPED);
    } else {
        scrollTo(inside, kBounceSeconds, true);
    }
}

bool Scroller::step(float dt) {
    switch (_mode) {
    case Mode::Idle:
        return false;
    case Mode::Timed: {
        _elapsed += dt;
        float t = std::min(1.0f, _elapsed / _duration);
        // Cubic slowing: half the time covers 0.875 of the way.
        if (_attenuated) t = 1 - (1 - t) * (1 - t) * (1 - t);
        setOffset(_elapsed >= _duration ? _to : Vec2::lerp(_from, _to, t));
        if (_elapsed >= _duration) {
            _mode = Mode::Idle;
            report(ScrollEvent::STOPPED);
        }
        break;
    }
    case Mode::Throw: {
        Vec2 next = getOffset() + _velocity * dt;
        const Vec2 inside = clampAlong(next);
        if (!_bounce) {
            // Just the axis that hit its edge stops; the other keeps its speed.
            if (next.x != inside.x) _velocity.x = 0;
            if (next.y != inside.y) _velocity.y = 0;
            next = inside;
        } else {
            // Outside the bounds the throw brakes hard, then the container comes back.
            if (next.x != inside.x) _velocity.x *= 0.5f;
            if (next.y != inside.y) _velocity.y *= 0.5f;
        }
        setOffset(next);
        // The exponent counts ticks, so the slowing follows time and not the number of calls: a
        // step of 1/30 s keeps 0.95 squared, about 0.90.
        _velocity = _velocity * std::pow(kFriction, dt * kTicksPerSecond);
        if (std::hypot(_velocity.x, _velocity.y) <= kStopSpeed) settle();
        break;
    }
    }
    // Read afresh because settle may have switched a finished throw to a timed bounce, which the
    // same callback must go on stepping.
    return _mode != Mode::Idle;
}

void Scroller::drive(Node* owner, const std::string& key) {
    if (!isAnimating()) {
        owner->unschedule(key);
        return;
    }
    // A second callback would advance the motion twice as fast.
    if (owner->isScheduled(key)) return;
    owner->schedule(
        [this, owner, key](float dt) {
            if (!step(dt)) owner->unschedule(key);
        },
        0, key);
}

// Leaves the container where it is, even outside its bounds, and reports no STOPPED.
void Scroller::halt(Node* owner, const std::string& key) {
    stop();
    owner->unschedule(key);
}

} // namespace eng::ui
