// A blitter of our own for turned pictures: bilinear sampling under any affine
// map, composited "over" in one pass, visiting only the pixels of each row the
// picture covers. It replaces cairo's general transformed path, which filters
// the whole bounding box through a per-pixel fetch and a separate combine.
#pragma once

#include "engine/base/Math.h"
#include "engine/render/Blit.h"

#include <cstdint>

namespace eng {

// Draws `src` (premultiplied ARGB32, w x h, `srcStride` bytes per row) through `toTarget`
// (source pixels to target pixels) with opacity 0..1. Outside the picture is transparent.
// With `triangle` (three target points) only pixels whose centre lies inside it are drawn;
// triangles sharing an edge draw each pixel along it exactly once, so a mesh has no seams.
void blitAffineOver(const PixelTarget& target, const std::uint32_t* src, int srcStride, int w, int h,
                    const AffineTransform& toTarget, float opacity, const Vec2* triangle = nullptr);

} // namespace eng
