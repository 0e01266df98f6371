// Turns a list of points into a flight along joined cubic curves: place the
// node at the first point, then one curve per following group of three points
// (two control points and an end), each taking the same duration.
#pragma once

#include "engine/base/Math.h"

#include <vector>

namespace eng {
class ActionInterval;
}

class BezierCreator {
public:
    // A new action (not run), or nullptr for an empty list. Points that do not fill a whole
    // group of three at the end are ignored.
    static eng::ActionInterval* createAction(const std::vector<eng::Vec2>& points, float durationPerCurve);
};
