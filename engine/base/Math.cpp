/*
 * Defines the shared constants and the longer operations of the geometry and colour types.
 */
#include "engine/base/Math.h"

namespace eng {

const Vec2 Vec2::ZERO{0, 0};
const Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};
const Size Size::ZERO{0, 0};
const Rect Rect::ZERO{0, 0, 0, 0};
const Color3B Color3B::WHITE{255, 255, 255};
const Color3B Color3B::BLACK{0, 0, 0};
const Color4B Color4B::WHITE{255, 255, 255, 255};
const Color4B Color4B::BLACK{0, 0, 0, 255};
const Color4B Color4B::TRANSPARENT_BLACK{0, 0, 0, 0};
const AffineTransform AffineTransform::IDENTITY{};

Rect Rect::unionWithRect(const Rect& r) const {
    // A zero-sized rectangle still counts as a point: joining {0, 0, 0, 0} with {10, 10, 5, 5}
    // gives {0, 0, 15, 15}.
    float minX = std::min(getMinX(), r.getMinX()), minY = std::min(getMinY(), r.getMinY());
    float maxX = std::max(getMaxX(), r.getMaxX()), maxY = std::max(getMaxY(), r.getMaxY());
    return {minX, minY, maxX - minX, maxY - minY};
}

Color4B Color4F::toColor4B() const {
    // Clamping keeps the cast in range, and adding 0.5 rounds to nearest: 0.5 gives 127.5 + 0.5 =
    // 128.
    auto c = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    return {c(r), c(g), c(b), c(a)};
}

AffineTransform AffineTransform::operator*(const AffineTransform& m) const {
    return {a * m.a + c * m.b, b * m.a + d * m.b,        a * m.c + c * m.d,
            b * m.c + d * m.d, a * m.tx + c * m.ty + tx, b * m.tx + d * m.ty + ty};
}

AffineTransform AffineTransform::inverse() const {
    float det = determinant();
    // A collapsed transform has no inverse, so callers that must tell this case apart need to
    // check determinant() themselves.
    if (det == 0) return IDENTITY;
    float inv = 1.0f / det;
    AffineTransform r{d * inv, -b * inv, -c * inv, a * inv, 0, 0};
    // The offset goes through the inverted linear part. Scale 2 with tx 10 maps x = 3 to 16; the
    // inverse has a = 0.5 and tx = -5, which maps 16 back to 3.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

Rect AffineTransform::applyRect(const Rect& rc) const {
    // Under rotation or shear a different corner may become the extreme, so all four are mapped
    // and the upright box around them is returned.
    Vec2 p[4] = {apply({rc.getMinX(), rc.getMinY()}), apply({rc.getMaxX(), rc.getMinY()}),
                 apply({rc.getMinX(), rc.getMaxY()}), apply({rc.getMaxX(), rc.getMaxY()})};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x), maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y), maxY = std::max(maxY, q.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

} // namespace eng
