#include "engine/hosts/SceneFrameSource.h"

#include "engine/hosts/Screenshot.h"
#include "engine/scene/Director.h"

#include <algorithm>
#include <cstring>

namespace eng {

void SceneFrameSource::pictureSize(int frameW, int frameH, int& w, int& h) const {
    const View& view = Director::getInstance()->getOpenGLView();
    if (int(view.getFrameSize().width) != frameW || int(view.getFrameSize().height) != frameH) {
        w = frameW, h = frameH; // not the view's frame: drawn as asked
        return;
    }
    const Size px = _renderer.framePixels(view);
    w = int(px.width), h = int(px.height);
}

void SceneFrameSource::renderFrame(std::uint32_t* argb, int w, int h, int stride) {
    renderScene(_renderer, *Director::getInstance());
    const unsigned char* src = _renderer.getData();
    auto* dst = reinterpret_cast<unsigned char*>(argb);
    const int rows = std::min(h, _renderer.getHeight());
    const auto rowBytes = static_cast<std::size_t>(std::min(w, _renderer.getWidth())) * 4;
    if (!src) return;
    for (int y = 0; y < rows; ++y)
        std::memcpy(dst + static_cast<std::size_t>(y) * stride,
                    src + static_cast<std::size_t>(y) * _renderer.getStride(), rowBytes);
}

} // namespace eng
