// What a window shows: something that paints the running scene into a pixel
// buffer of the device frame's size. The window host owns no drawing code.
#pragma once

#include <cstdint>

namespace eng {

class FrameSource {
public:
    virtual ~FrameSource() = default;
    // `argb` holds h rows of w premultiplied 0xAARRGGBB pixels, `stride` bytes apart.
    virtual void renderFrame(std::uint32_t* argb, int w, int h, int stride) = 0;
};

} // namespace eng
