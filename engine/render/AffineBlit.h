// A blitter of our own for turned pictures: bilinear sampling under any affine
// map, composited "over" in one pass, visiting only the pixels of each row the
// picture covers. It replaces cairo's general transformed path, which filters
// the whole bounding box through a per-pixel fetch and a separate combine.
#pragma once

#include "engine/base/Math.h"
#include "engine/render/Blit.h"

#include <cstdint>

namespace eng {

// Draws `src` (premultiplied ARGB32, w x h, `srcStride` bytes per row) through `toDevice`
// (source pixels to device pixels) with opacity 0..1. Outside the picture is transparent.
// Device pixel (x, y) is target pixel (x + offsetX, y + offsetY): a target that holds part of
// the device (a clip's group) gets the bytes the device would. Each pixel's sample depends on
// its own place alone, so any cut of the target into boxes draws the same bytes.
// With `triangle` (three device points) only pixels whose centre lies inside it are drawn;
// triangles sharing an edge draw each pixel along it exactly once, so a mesh has no seams.
void blitAffineOver(const PixelTarget& target, const std::uint32_t* src, int srcStride, int w, int h,
                    const AffineTransform& toDevice, float opacity, const Vec2* triangle = nullptr,
                    int offsetX = 0, int offsetY = 0);

} // namespace eng
