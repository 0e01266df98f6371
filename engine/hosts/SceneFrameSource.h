// The window's pictures: the director's running scene drawn by the cairo
// renderer, then copied into the window's buffer, only where the frame changed.
// The renderer's pixels are already SDL's ARGB8888 on little-endian machines. Past
// kWindowMaxPixelScale pixels per design point the scene is drawn smaller and the
// window scales it up; screenshots and render textures keep the full resolution.
#pragma once

#include "engine/hosts/FrameSource.h"
#include "engine/render/CairoRenderer.h"

#include <vector>

namespace eng {

class SceneFrameSource : public FrameSource {
public:
    // The pictures are drawn at 1x and the high-resolution backgrounds at 2x: beyond two
    // pixels per point a frame gains little detail for its cost.
    static constexpr float kWindowMaxPixelScale = 1.5f;

    SceneFrameSource() { _renderer.setMaxPixelScale(kWindowMaxPixelScale); }
    PixelBox drawFrame(int w, int h) override;
    void copyFrame(const PixelBox& box, std::uint32_t* argb, int stride) override;
    void pictureSize(int frameW, int frameH, int& w, int& h) const override;
    CairoRenderer& renderer() { return _renderer; }
    // Tints the boxes each frame drew again (a debug view of the renderer's damage): the copy
    // shows them in magenta, and the next frame's copy takes the tint off again.
    void setShowDamage(bool show) { _showDamage = show; }

private:
    CairoRenderer _renderer;
    bool _showDamage = false;
    int _w = 0, _h = 0;            // the size of the picture copied last
    std::vector<PixelBox> _drawn;  // the boxes the last frame drew, tinted while shown
    std::vector<PixelBox> _tinted; // those of the frame before, to untint
};

} // namespace eng
