#include "engine/actions/TransformActions.h"

#include "engine/scene/Node.h"

#include <cmath>

namespace eng {

ScaleTo* ScaleTo::create(double duration, float sx, float sy) {
    return autoreleased(new ScaleTo(duration, sx, sy));
}
ScaleBy* ScaleBy::create(double duration, float sx, float sy) {
    return autoreleased(new ScaleBy(duration, sx, sy));
}
TweenAction::Values ScaleTo::read(const Node& target) const {
    return {target.getScaleX(), target.getScaleY()};
}
void ScaleTo::write(Node& target, const Values& v) {
    target.setScale(v[0], v[1]);
}

RotateTo* RotateTo::create(double duration, float degrees) {
    return autoreleased(new RotateTo(duration, degrees));
}
RotateBy* RotateBy::create(double duration, float degrees) {
    return autoreleased(new RotateBy(duration, degrees));
}
TweenAction::Values RotateTo::read(const Node& target) const {
    return {target.getRotation()};
}
TweenAction::Values RotateTo::goal(Values& from) const {
    // Start from the angle equal to the current one (modulo 360) that lies within
    // half a turn of the goal, so the turn is the short one and ends on the goal itself.
    from[0] = _angle - std::remainder(_angle - from[0], 360.0f);
    return {_angle};
}
void RotateTo::write(Node& target, const Values& v) {
    target.setRotation(v[0]);
}

SkewTo* SkewTo::create(double duration, float skewX, float skewY) {
    return autoreleased(new SkewTo(duration, skewX, skewY));
}
SkewBy* SkewBy::create(double duration, float deltaX, float deltaY) {
    return autoreleased(new SkewBy(duration, deltaX, deltaY));
}
TweenAction::Values SkewTo::read(const Node& target) const {
    return {target.getSkewX(), target.getSkewY()};
}
void SkewTo::write(Node& target, const Values& v) {
    target.setSkew(v[0], v[1]);
}

} // namespace eng
