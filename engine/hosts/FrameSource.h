// What a window shows: something that paints the running scene into a pixel
// buffer of the device frame's size (or a smaller one the window scales up). The window host owns no drawing
// code.
#pragma once

#include "engine/render/PixelBox.h"

#include <cstdint>

namespace eng {

class FrameSource {
public:
    virtual ~FrameSource() = default;
    // Draws the next picture, w × h pixels (pictureSize() of the frame), and returns the box of it
    // that differs from the last one drawn at that size: all of it when it cannot tell, empty when
    // nothing changed. A window copies only that box to the screen (copyFrame()).
    virtual PixelBox drawFrame(int w, int h) = 0;
    // Copies `box` of the picture drawn last into `argb`, the place of the box's first pixel in a
    // buffer of premultiplied 0xAARRGGBB pixels, `stride` bytes a row.
    virtual void copyFrame(const PixelBox& box, std::uint32_t* argb, int stride) = 0;
    // Both at once, into a buffer of h rows of w pixels that holds the last picture copied (or
    // any pixels, the first time).
    void renderFrame(std::uint32_t* argb, int w, int h, int stride) {
        const PixelBox box = drawFrame(w, h).intersect({0, 0, w, h});
        if (!box.empty())
            copyFrame(box,
                      reinterpret_cast<std::uint32_t*>(reinterpret_cast<unsigned char*>(argb) +
                                                       std::size_t(box.y0) * std::size_t(stride)) +
                          box.x0,
                      stride);
    }
    // The pixel size of the pictures it paints for a frame of frameW × frameH; the window
    // stretches them over the frame. By default the frame's own size.
    virtual void pictureSize(int frameW, int frameH, int& w, int& h) const {
        w = frameW;
        h = frameH;
    }
};

} // namespace eng
