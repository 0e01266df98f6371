// Target shapes in world coordinates that drags test against: a polygon (empty:
// an unlimited area), and the rectangle, circle and ellipse relatives.
#pragma once

#include "engine/base/Math.h"
#include "engine/base/Ref.h"

#include <vector>

class ZoPolygon : public eng::Ref {
public:
    static ZoPolygon* create();
    static ZoPolygon* create(const std::vector<eng::Vec2>& points);

    // Inside by the even-odd rule; an empty polygon contains every point.
    virtual bool containsPoint(const eng::Vec2& point) const;
    virtual bool init() { return true; }
    virtual float distanceToPoint(const eng::Vec2& point) const { return 0; }
    const std::vector<eng::Vec2>& getPolygonPoits() const { return _points; }

    // The shared empty polygon: an unlimited area.
    static ZoPolygon* const ZERO;

protected:
    ZoPolygon() = default;

    std::vector<eng::Vec2> _points;
};

// Its points are the corners (x, y), (x + w, y), (x + w, y + h), (x, y + h), so the
// left and bottom edges are inside and the right and top edges outside.
class ZoRect : public ZoPolygon {
public:
    static ZoRect* create(const eng::Rect& rect);
    const eng::Rect& getRect() const { return _rect; }

protected:
    ZoRect() = default;
    eng::Rect _rect;
};

class ZoCircle : public ZoPolygon {
public:
    static ZoCircle* create(const eng::Vec2& centre, float radius);
    bool containsPoint(const eng::Vec2& point) const override;
    // Distance to the centre minus the radius.
    float distanceToPoint(const eng::Vec2& point) const override;

protected:
    ZoCircle() = default;
    eng::Vec2 _centre;
    float _radius = 0;
};

class ZoEllipse : public ZoPolygon {
public:
    // `a` is the half-width, `b` the half-height.
    static ZoEllipse* create(const eng::Vec2& centre, float a, float b);
    bool containsPoint(const eng::Vec2& point) const override;

protected:
    ZoEllipse() = default;
    eng::Vec2 _centre;
    float _a = 0, _b = 0;
};
