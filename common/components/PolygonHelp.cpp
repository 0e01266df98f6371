/*
 * Tests points against polygons by counting edge crossings, and shifts centre-relative points by
 * half a node's content size so that they count from the origin of node space. Outlines close
 * themselves: the last point joins the first.
 */
#include "common/components/PolygonHelp.h"

#include "engine/scene/Node.h"

#include <algorithm>

bool PolygonHelp::isPointInPolygon(const eng::Vec2& p, const std::vector<eng::Vec2>& points) {
    if (points.empty()) return false;
    bool inside = false;
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i) {
        const eng::Vec2& a = points[i];
        const eng::Vec2& b = points[(i + 1) % n];
        // Half-open ranges count a vertex shared by two edges once, and a vertical edge matches
        // neither range, so the division below never gets a zero divisor.
        const bool inRange = (a.x <= p.x && p.x < b.x) || (b.x <= p.x && p.x < a.x);
        // For the square (0,0), (4,0), (4,4), (0,4) and p (2,1), the bottom edge asks 1 < 0 and
        // the top edge 1 < 4: one flip, so inside.
        if (inRange && p.y < a.y + (b.y - a.y) / (b.x - a.x) * (p.x - a.x)) inside = !inside;
    }
    return inside;
}

bool PolygonHelp::isPolygonInPolygon(const std::vector<eng::Vec2>& inner,
                                     const std::vector<eng::Vec2>& outer) {
    return std::all_of(inner.begin(), inner.end(),
                       [&](const eng::Vec2& p) { return isPointInPolygon(p, outer); });
}

namespace {
eng::Vec2 halfSize(const eng::Node* node) {
    return {node->getContentSize().width * 0.5f, node->getContentSize().height * 0.5f};
}
} // namespace

std::vector<eng::Vec2> PolygonHelp::convertoWordPoints(const eng::Node* node,
                                                       const std::vector<eng::Vec2>& points) {
    std::vector<eng::Vec2> out;
    if (!node) return out;
    const eng::Vec2 half = halfSize(node);
    for (const eng::Vec2& p : points)
        out.push_back(node->convertToWorldSpace(p + half));
    return out;
}

std::vector<eng::Vec2> PolygonHelp::convertoNodePoints(const eng::Node* node,
                                                       const std::vector<eng::Vec2>& points) {
    std::vector<eng::Vec2> out;
    if (!node) return out;
    const eng::Vec2 half = halfSize(node);
    for (const eng::Vec2& p : points)
        out.push_back(p + half);
    return out;
}
