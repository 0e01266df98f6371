/*
 * Renders the director's scene with a CairoRenderer and hands over the pixels in two steps.
 * drawFrame renders and returns the box that has to be copied again, then copyFrame copies such a
 * box out of the renderer's frame. Both use the damage boxes kept from the last render, so
 * drawFrame has to come first.
 */
#include "engine/hosts/SceneFrameSource.h"

#include "engine/hosts/Screenshot.h"
#include "engine/scene/Director.h"

#include <algorithm>
#include <cstring>

namespace eng {

namespace {

// A pixel seen through a magenta tint: a third of the way to magenta.
std::uint32_t tinted(std::uint32_t p) {
    const auto towards = [](std::uint32_t c, std::uint32_t to) { return (c * 2 + to) / 3; };
    // Alpha is kept. A grey of 96 becomes (192 + 255) / 3 = 149 in red and blue, and 192 / 3 = 64
    // in green.
    return (p & 0xff000000u) | towards(p >> 16 & 0xff, 255) << 16 | towards(p >> 8 & 0xff, 0) << 8 |
           towards(p & 0xff, 255);
}

} // namespace

void SceneFrameSource::pictureSize(int frameW, int frameH, int& w, int& h) const {
    const View& view = Director::getInstance()->getOpenGLView();
    if (int(view.getFrameSize().width) != frameW || int(view.getFrameSize().height) != frameH) {
        w = frameW, h = frameH; // not the view's frame: drawn as asked
        return;
    }
    const Size px = _renderer.framePixels(view);
    w = int(px.width), h = int(px.height);
}

PixelBox SceneFrameSource::drawFrame(int w, int h) {
    renderScene(_renderer, *Director::getInstance());
    const PixelBox all{0, 0, w, h};
    const bool sameSize = w == _w && h == _h && _renderer.getWidth() == w && _renderer.getHeight() == h;
    _w = w, _h = h;
    // The former boxes are kept before the new damage replaces them, and ahead of the early
    // return, so _tinted stays one frame behind even when the size changes.
    _tinted = std::move(_drawn);
    _drawn = _renderer.lastDamage();
    if (!sameSize) return all;
    PixelBox changed;
    for (const PixelBox& b : _drawn)
        changed = changed.unite(b);
    // The tint is only in the destination, so copying the former boxes again wipes it.
    if (_showDamage)
        for (const PixelBox& b : _tinted)
            changed = changed.unite(b);
    return changed.intersect(all);
}

void SceneFrameSource::copyFrame(const PixelBox& box, std::uint32_t* argb, int stride) {
    const unsigned char* src = _renderer.getData();
    const PixelBox shown = box.intersect({0, 0, _renderer.getWidth(), _renderer.getHeight()});
    if (!src || shown.empty()) return;
    auto* dst = reinterpret_cast<unsigned char*>(argb);
    const auto rowBytes = std::size_t(shown.x1 - shown.x0) * 4;
    // argb points at the box's top left corner: with box.y0 = 10, frame row 12 lands in row 2.
    // Strides count bytes.
    for (int y = shown.y0; y < shown.y1; ++y)
        std::memcpy(dst + std::size_t(y - box.y0) * std::size_t(stride) + std::size_t(shown.x0 - box.x0) * 4,
                    src + std::size_t(y) * std::size_t(_renderer.getStride()) + std::size_t(shown.x0) * 4,
                    rowBytes);
    if (!_showDamage) return;
    for (const PixelBox& drawn : _drawn) {
        const PixelBox t = drawn.intersect(shown);
        for (int y = t.y0; y < t.y1; ++y) {
            auto* row =
                reinterpret_cast<std::uint32_t*>(dst + std::size_t(y - box.y0) * std::size_t(stride)) +
                (t.x0 - box.x0);
            for (int x = 0; x < t.x1 - t.x0; ++x)
                row[x] = tinted(row[x]);
        }
    }
}

} // namespace eng
