#include "common/eating/EatMeasure.h"

#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Node.h"

namespace EatMeasure {

eng::RefPtr<eng::Image> render(const eng::Size& size, const std::vector<eng::Node*>& nodes) {
    const int width = static_cast<int>(size.width), height = static_cast<int>(size.height);
    if (width < 1 || height < 1) return nullptr;
    eng::RenderTexture* target =
        eng::RenderTexture::create(width, height, eng::RenderTexture::PixelFormat::RGBA8888,
                                   eng::RenderTexture::DepthStencilFormat::Depth24Stencil8);
    if (!target) return nullptr;
    target->begin();
    for (eng::Node* node : nodes)
        target->drawNode(node);
    target->end();
    return eng::RefPtr<eng::Image>(target->newImage(true));
}

std::uint64_t countVisible(const eng::Image* image) {
    if (!image) return 0;
    const unsigned char* p = image->getData();
    const std::size_t bytes = image->getDataLen();
    std::uint64_t n = 0;
    for (std::size_t i = 0; i + 3 < bytes; i += 4)
        n += p[i + 3] > 10 && (p[i] | p[i + 1] | p[i + 2]) != 0;
    return n;
}

} // namespace EatMeasure
