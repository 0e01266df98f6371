// The window's pictures: the director's running scene drawn by the cairo
// renderer at the view's frame size, then copied into the window's buffer.
// The renderer's pixels are already SDL's ARGB8888 on little-endian machines.
#pragma once

#include "engine/hosts/FrameSource.h"
#include "engine/render/CairoRenderer.h"

namespace eng {

class SceneFrameSource : public FrameSource {
public:
    void renderFrame(std::uint32_t* argb, int w, int h, int stride) override;
    CairoRenderer& renderer() { return _renderer; }

private:
    CairoRenderer _renderer;
};

} // namespace eng
