// Geometry on lists of points: the even-odd point test, polygon containment by
// points, and conversion of centre-relative node points to world or node space.
#pragma once

#include "engine/base/Math.h"

#include <vector>

namespace eng {
class Node;
}

class PolygonHelp {
public:
    // Even-odd rule with a ray cast upwards; an edge counts when the point's x lies in
    // its half-open x range and the point is below it. False for no points.
    static bool isPointInPolygon(const eng::Vec2& point, const std::vector<eng::Vec2>& points);
    // Every point of `inner` inside `outer` (edges are not tested); true for an empty `inner`.
    static bool isPolygonInPolygon(const std::vector<eng::Vec2>& inner, const std::vector<eng::Vec2>& outer);
    // Points relative to the node's centre, in world space; empty for no node.
    static std::vector<eng::Vec2> convertoWordPoints(const eng::Node* node,
                                                     const std::vector<eng::Vec2>& points);
    // Points relative to the node's centre, in the node's own space; empty for no node.
    static std::vector<eng::Vec2> convertoNodePoints(const eng::Node* node,
                                                     const std::vector<eng::Vec2>& points);
};
