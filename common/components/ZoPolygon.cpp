/*
 * Builds the shapes and answers whether a point lies inside. Polygon and rectangle share the
 * corner-list test, while circle and ellipse use their own formula, with their edge counted as
 * inside.
 */
#include "common/components/ZoPolygon.h"

#include "common/components/PolygonHelp.h"
#include "common/registry/DynObject.h"

#include <new>

// Made at program start and never released.
ZoPolygon* const ZoPolygon::ZERO = new ZoPolygon();

ZoPolygon* ZoPolygon::create() {
    return dynFinishCreate(new (std::nothrow) ZoPolygon());
}

ZoPolygon* ZoPolygon::create(const std::vector<eng::Vec2>& points) {
    auto* p = new (std::nothrow) ZoPolygon();
    if (p) p->_points = points;
    return dynFinishCreate(p);
}

bool ZoPolygon::containsPoint(const eng::Vec2& point) const {
    return _points.empty() || PolygonHelp::isPointInPolygon(point, _points);
}

ZoRect* ZoRect::create(const eng::Rect& rect) {
    auto* r = new (std::nothrow) ZoRect();
    if (r) {
        r->_rect = rect;
        const float x = rect.origin.x, y = rect.origin.y, w = rect.size.width, h = rect.size.height;
        r->_points = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    }
    return dynFinishCreate(r);
}

// _points stays empty here and in the ellipse, which the base test would take as an unlimited
// area, so these shapes need their own containsPoint.
ZoCircle* ZoCircle::create(const eng::Vec2& centre, float radius) {
    auto* c = new (std::nothrow) ZoCircle();
    if (c) c->_centre = centre, c->_radius = radius;
    return dynFinishCreate(c);
}

bool ZoCircle::containsPoint(const eng::Vec2& point) const {
    return (point - _centre).lengthSquared() <= _radius * _radius;
}

// Negative inside: with radius 5, a point 3 from the centre gives -2 and one 9 away gives 4.
float ZoCircle::distanceToPoint(const eng::Vec2& point) const {
    return point.distance(_centre) - _radius;
}

ZoEllipse* ZoEllipse::create(const eng::Vec2& centre, float a, float b) {
    auto* e = new (std::nothrow) ZoEllipse();
    if (e) e->_centre = centre, e->_a = a, e->_b = b;
    return dynFinishCreate(e);
}

bool ZoEllipse::containsPoint(const eng::Vec2& point) const {
    const float dx = point.x - _centre.x, dy = point.y - _centre.y;
    // Scaling each axis by its half-length turns the test into one for the unit circle.
    return dx * dx / (_a * _a) + dy * dy / (_b * _b) <= 1.0f;
}
