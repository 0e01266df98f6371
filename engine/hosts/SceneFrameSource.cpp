#include "engine/hosts/SceneFrameSource.h"

#include "engine/scene/Director.h"

#include <algorithm>
#include <cstring>

namespace eng {

void SceneFrameSource::renderFrame(std::uint32_t* argb, int w, int h, int stride) {
    _renderer.render(*Director::getInstance());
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
