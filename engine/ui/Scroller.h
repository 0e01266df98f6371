// The motion shared by both scroll views: a container moved inside a view along
// a direction, kept within bounds or bounced back, thrown on release and slowed
// down, or sent to an offset over a time with or without attenuation.
// The owner steps it from one scheduled callback while it is animating, and
// hears of every move of the container and of each time it comes to rest.
#pragma once

#include "engine/base/Math.h"

#include <functional>
#include <string>

namespace eng {
class Node;
}

namespace eng::ui {

enum class ScrollDirection { NONE, VERTICAL, HORIZONTAL, BOTH };

// What a scroll view reports: the container moved (by the finger, a throw, a bounce, a timed
// scroll or an offset set in code), or it came to rest after the finger let go or a timed
// scroll ended. Stopping a motion in code reports nothing.
enum class ScrollEvent { SCROLLING, STOPPED };
using ScrollListener = std::function<void(ScrollEvent)>;

class Scroller {
public:
    void setContainer(Node* container) { _container = container; }
    void setViewSize(const Size& size) { _view = size; }
    const Size& getViewSize() const { return _view; }
    void setDirection(ScrollDirection d) { _direction = d; }
    ScrollDirection getDirection() const { return _direction; }
    void setBounce(bool on) { _bounce = on; }
    bool isBounce() const { return _bounce; }
    // `owner` (the view) is kept alive while the listener runs: it may remove the view.
    void setListener(Node* owner, ScrollListener listener);

    // Bounds of the container's position. A container shorter than the view stays at
    // the view's top; one narrower stays at its left.
    Vec2 minOffset() const;
    Vec2 maxOffset() const;
    Vec2 clamp(const Vec2& offset) const;
    // The same along the scrolling axes only: the finger, a throw or a bounce never moves the
    // container across them (a horizontal strip lower than its view keeps its height).
    Vec2 clampAlong(const Vec2& offset) const;
    Vec2 getOffset() const;
    void setOffset(const Vec2& offset);

    // Finger motion: delta in the container's parent space.
    void beginDrag();
    void dragBy(const Vec2& delta);
    // Release: a throw slows down; a container outside its bounds bounces back.
    void endDrag();
    void scrollTo(const Vec2& offset, float seconds, bool attenuated);
    void stop() { _mode = Mode::Idle; }
    bool isAnimating() const { return _mode != Mode::Idle; }
    // Advances an animation; false once it has finished.
    bool step(float dt);
    // Steps from a callback scheduled on `owner` under `key` while animating, and unschedules
    // it when done (or at once when nothing animates).
    void drive(Node* owner, const std::string& key);
    // Stops the animation and its callback.
    void halt(Node* owner, const std::string& key);

private:
    enum class Mode { Idle, Throw, Timed };
    bool moves(int axis) const;
    void settle();
    void report(ScrollEvent e) const;

    Node* _container = nullptr;
    Size _view;
    ScrollDirection _direction = ScrollDirection::BOTH;
    bool _bounce = true;
    Mode _mode = Mode::Idle;
    Vec2 _velocity;  // points per second, while thrown
    Vec2 _from, _to; // while timed
    float _elapsed = 0, _duration = 0;
    bool _attenuated = false;
    Node* _owner = nullptr;
    ScrollListener _listener;
};

} // namespace eng::ui
