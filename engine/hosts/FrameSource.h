// What a window shows: something that paints the running scene into a pixel
// buffer of the device frame's size (or a smaller one the window scales up). The window host owns no drawing
// code.
#pragma once

#include <cstdint>

namespace eng {

class FrameSource {
public:
    virtual ~FrameSource() = default;
    // `argb` holds h rows of w premultiplied 0xAARRGGBB pixels, `stride` bytes apart.
    virtual void renderFrame(std::uint32_t* argb, int w, int h, int stride) = 0;
    // The pixel size of the pictures it paints for a frame of frameW × frameH; the window
    // stretches them over the frame. By default the frame's own size.
    virtual void pictureSize(int frameW, int frameH, int& w, int& h) const {
        w = frameW;
        h = frameH;
    }
};

} // namespace eng
