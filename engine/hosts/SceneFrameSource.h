// The window's pictures: the director's running scene drawn by the cairo
// renderer, then copied into the window's buffer. The renderer's pixels are
// already SDL's ARGB8888 on little-endian machines. Past kWindowMaxPixelScale
// pixels per design point the scene is drawn smaller and the window scales it
// up; screenshots and render textures keep the full resolution.
#pragma once

#include "engine/hosts/FrameSource.h"
#include "engine/render/CairoRenderer.h"

namespace eng {

class SceneFrameSource : public FrameSource {
public:
    // The pictures are drawn at 1x and the high-resolution backgrounds at 2x: beyond two
    // pixels per point a frame gains little detail for its cost.
    static constexpr float kWindowMaxPixelScale = 1.5f;

    SceneFrameSource() { _renderer.setMaxPixelScale(kWindowMaxPixelScale); }
    void renderFrame(std::uint32_t* argb, int w, int h, int stride) override;
    void pictureSize(int frameW, int frameH, int& w, int& h) const override;
    CairoRenderer& renderer() { return _renderer; }

private:
    CairoRenderer _renderer;
};

} // namespace eng
