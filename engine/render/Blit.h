// Our blitters for pictures shown upright at whole pixels: a copy, an "over" blend
// with an opacity or through a mask (SSE2, four pixels at a time) and a fill, each
// limited to the target's box, so a frame can be drawn band by band with the same bytes.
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
// A picture composited "over" through an 8-bit mask, everything in target pixels: the picture's
// pixel (0, 0) is at (x, y) and it covers the target's box; the mask (`maskStride` bytes per
// row) covers `maskBox`, with 0 outside. Each pixel is scaled by the mask's value, or inverted,
// by 255 minus it.
struct MaskRef {
    const unsigned char* data = nullptr;
    int stride = 0;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // maskBox
};
void blitMaskedOver(const PixelTarget& target, const std::uint32_t* src, int srcStride, int x, int y,
                    const MaskRef& mask, bool inverted);
// The alpha of every pixel of the target's box written to `out` (`outStride` bytes per row,
// in the target's pixel places): as it is, or 255 above `limit` and 0 otherwise when `limit`
// is 0..254.
void alphaToMask(const PixelTarget& from, unsigned char* out, int outStride, int limit);
// Every pixel of the target's box set to `pixel`.
void fillPixels(const PixelTarget& target, std::uint32_t pixel);
// `pixel` (premultiplied) composited "over" every pixel of the target's box.
void fillOver(const PixelTarget& target, std::uint32_t pixel);

} // namespace eng
