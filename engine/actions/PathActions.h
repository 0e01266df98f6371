// Interval actions that carry a node's position along a path: straight moves,
// jumps (arcs of a given height, several in a row) and cubic Bézier curves.
// "To" actions end exactly on the given point. "By" actions are relative and
// add up: a move and a jump "by" run together (Spawn) each add their own offset.
#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Math.h"

namespace eng {

class PathAction : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    PathAction(double duration, bool relative) : _relative(relative) { initWithDuration(duration); }
    // Fixes the end (and any other points of the path) once the start is known.
    virtual void plan() = 0;
    virtual Vec2 pointAt(float t) const = 0;
    // Moves the whole path, when something else moved the node meanwhile.
    virtual void shift(Vec2 by);

    Vec2 _from, _to, _previous;
    bool _relative;
};

class MoveTo : public PathAction {
public:
    static MoveTo* create(double duration, const Vec2& position);
    MoveTo* clone() const override { return create(_duration, _goal); }

protected:
    MoveTo(double duration, Vec2 goal, bool relative) : PathAction(duration, relative), _goal(goal) {}
    void plan() override { _to = _goal; }
    Vec2 pointAt(float t) const override;

    Vec2 _goal;
};

class MoveBy : public MoveTo {
public:
    static MoveBy* create(double duration, const Vec2& delta);
    MoveBy* clone() const override { return create(_duration, _goal); }
    MoveBy* reverse() const override { return create(_duration, -_goal); }

protected:
    using MoveTo::MoveTo;
    void plan() override { _to = _from + _goal; }
};

class JumpTo : public PathAction {
public:
    static JumpTo* create(double duration, const Vec2& position, float height, int jumps);
    JumpTo* clone() const override { return create(_duration, _goal, _height, _jumps); }

protected:
    JumpTo(double duration, Vec2 goal, float height, int jumps, bool relative)
        : PathAction(duration, relative), _goal(goal), _height(height), _jumps(jumps) {}
    void plan() override { _to = _goal; }
    Vec2 pointAt(float t) const override;

    Vec2 _goal;
    float _height;
    int _jumps;
};

class JumpBy : public JumpTo {
public:
    static JumpBy* create(double duration, const Vec2& delta, float height, int jumps);
    JumpBy* clone() const override { return create(_duration, _goal, _height, _jumps); }
    JumpBy* reverse() const override { return create(_duration, -_goal, _height, _jumps); }

protected:
    using JumpTo::JumpTo;
    void plan() override { _to = _from + _goal; }
};

// The two control points and the end of a cubic Bézier curve that starts where the node is.
struct BezierConfig {
    Vec2 controlPoint_1;
    Vec2 controlPoint_2;
    Vec2 endPosition;
};

// Points of the config are absolute.
class BezierTo : public PathAction {
public:
    static BezierTo* create(double duration, const BezierConfig& config);
    BezierTo* clone() const override { return create(_duration, _config); }

protected:
    BezierTo(double duration, const BezierConfig& config, bool relative)
        : PathAction(duration, relative), _config(config) {}
    void plan() override;
    Vec2 pointAt(float t) const override;
    void shift(Vec2 by) override;

    BezierConfig _config;
    Vec2 _c1, _c2;
};

// Points of the config are relative to where the node starts.
class BezierBy : public BezierTo {
public:
    static BezierBy* create(double duration, const BezierConfig& config);
    BezierBy* clone() const override { return create(_duration, _config); }
    BezierBy* reverse() const override;

protected:
    using BezierTo::BezierTo;
    void plan() override;
};

} // namespace eng
