/*
 * Draws nodes into a new render texture and counts the pixels that still show something. Both
 * render() and countDrawn() go through draw(); the first hands back an image, the second counts on
 * the texture itself. When no texture could be made they yield a null image and 0, so callers need
 * no check of their own.
 */
#include "common/eating/EatMeasure.h"

#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Node.h"

namespace EatMeasure {

namespace {

constexpr std::uint8_t kFaintAlpha = 10; // a fringe this faint shows nothing

// The nodes drawn into a new render texture of `size`, or nullptr.
eng::RenderTexture* draw(const eng::Size& size, const std::vector<eng::Node*>& nodes) {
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
    return target;
}

} // namespace

eng::RefPtr<eng::Image> render(const eng::Size& size, const std::vector<eng::Node*>& nodes) {
    eng::RenderTexture* target = draw(size, nodes);
    return eng::RefPtr<eng::Image>(target ? target->newImage(true) : nullptr);
}

std::uint64_t countVisible(const eng::Image* image) {
    if (!image) return 0;
    const unsigned char* p = image->getData();
    const std::size_t bytes = image->getDataLen();
    std::uint64_t n = 0;
    // Four bytes make a pixel, alpha last, and the bound skips an incomplete one at the end: 10
    // bytes hold two pixels. A pixel of (200, 0, 0, 11) counts, while (200, 0, 0, 10) and opaque
    // black do not.
    for (std::size_t i = 0; i + 3 < bytes; i += 4)
        n += p[i + 3] > kFaintAlpha && (p[i] | p[i + 1] | p[i + 2]) != 0;
    return n;
}

std::uint64_t countDrawn(const eng::Size& size, const std::vector<eng::Node*>& nodes) {
    const eng::RenderTexture* target = draw(size, nodes);
    return target ? target->countVisiblePixels(kFaintAlpha, true) : 0;
}

} // namespace EatMeasure
