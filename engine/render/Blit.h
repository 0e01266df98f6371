// Our blitters for pictures shown upright at whole pixels: a copy, an "over" blend
// with an opacity (SSE2, four pixels at a time) and a fill, each limited to the
// target's box, so a frame can be drawn band by band with the same bytes.
#pragma once

#include <cstdint>

namespace eng {

struct PixelTarget {
    std::uint32_t* data = nullptr;      // premultiplied ARGB32
    int stride = 0;                     // bytes per row
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // pixels that may be written
};

// The opacity 0..1 as the alpha 0..255 the blitters multiply pictures by.
std::uint32_t alphaOfOpacity(float opacity);

// The w x h picture at `src` (`srcStride` bytes per row), its top-left at target pixel (x, y):
// copied over what is there, or composited "over" it at `opacity` 0..1.
void blitCopy(const PixelTarget& target, const std::uint32_t* src, int srcStride, int x, int y, int w, int h);
void blitOver(const PixelTarget& target, const std::uint32_t* src, int srcStride, int x, int y, int w, int h,
              float opacity);
// Every pixel of the target's box set to `pixel`.
void fillPixels(const PixelTarget& target, std::uint32_t pixel);

} // namespace eng
