// Interval actions on a node's scale, rotation (degrees, clockwise) and skew.
// "To" actions end on the given value; "By" actions change the value they find
// by the given amount and can be reversed. Position actions are in PathActions.h.
#pragma once

#include "engine/actions/TweenAction.h"

namespace eng {

class ScaleTo : public TweenAction {
public:
    static ScaleTo* create(double duration, float scale) { return create(duration, scale, scale); }
    static ScaleTo* create(double duration, float sx, float sy);
    ScaleTo* clone() const override { return create(_duration, _sx, _sy); }

protected:
    ScaleTo(double duration, float sx, float sy) : TweenAction(duration, 2), _sx(sx), _sy(sy) {}
    Values read(const Node& target) const override;
    Values goal(Values& from) const override { return {_sx, _sy}; }
    void write(Node& target, const Values& v) override;

    float _sx, _sy;
};

// Multiplies the scale it finds.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(double duration, float scale) { return create(duration, scale, scale); }
    static ScaleBy* create(double duration, float sx, float sy);
    ScaleBy* clone() const override { return create(_duration, _sx, _sy); }
    ScaleBy* reverse() const override { return create(_duration, 1.0f / _sx, 1.0f / _sy); }

protected:
    using ScaleTo::ScaleTo;
    Values goal(Values& from) const override { return {from[0] * _sx, from[1] * _sy}; }
};

// Turns the short way round to the given angle and ends exactly on it.
class RotateTo : public TweenAction {
public:
    static RotateTo* create(double duration, float degrees);
    RotateTo* clone() const override { return create(_duration, _angle); }

protected:
    RotateTo(double duration, float degrees) : TweenAction(duration, 1), _angle(degrees) {}
    Values read(const Node& target) const override;
    Values goal(Values& from) const override;
    void write(Node& target, const Values& v) override;

    float _angle;
};

class RotateBy : public RotateTo {
public:
    static RotateBy* create(double duration, float degrees);
    RotateBy* clone() const override { return create(_duration, _angle); }
    RotateBy* reverse() const override { return create(_duration, -_angle); }

protected:
    using RotateTo::RotateTo;
    Values goal(Values& from) const override { return {from[0] + _angle}; }
};

class SkewTo : public TweenAction {
public:
    static SkewTo* create(double duration, float skewX, float skewY);
    SkewTo* clone() const override { return create(_duration, _x, _y); }

protected:
    SkewTo(double duration, float x, float y) : TweenAction(duration, 2), _x(x), _y(y) {}
    Values read(const Node& target) const override;
    Values goal(Values& from) const override { return {_x, _y}; }
    void write(Node& target, const Values& v) override;

    float _x, _y;
};

class SkewBy : public SkewTo {
public:
    static SkewBy* create(double duration, float deltaX, float deltaY);
    SkewBy* clone() const override { return create(_duration, _x, _y); }
    SkewBy* reverse() const override { return create(_duration, -_x, -_y); }

protected:
    using SkewTo::SkewTo;
    Values goal(Values& from) const override { return {from[0] + _x, from[1] + _y}; }
};

} // namespace eng
