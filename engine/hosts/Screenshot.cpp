/*
 * Draws the director's scene through a CairoRenderer and writes the result to an image file. The
 * path's format picks the way: PNG rows are converted one at a time from the renderer's own frame,
 * other formats go through a whole Image.
 */
#include "engine/hosts/Screenshot.h"

#include "engine/render/CairoRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/RasterQueue.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"

#include <algorithm>
#include <vector>

namespace eng {

void renderScene(CairoRenderer& renderer, Director& director) {
    renderer.render(director.getOpenGLView(), [&director](Renderer& r) { director.drawScene(r); });
}

bool saveScreenshot(Director& director, CairoRenderer& renderer, const std::string& fullPath) {
    renderScene(renderer, director);
    if (Image::formatForPath(fullPath) != Image::Format::PNG) {
        RefPtr<Image> img = renderer.newImage();
        return img && img->saveToFile(fullPath, false);
    }
    // Encoded from the frame a row at a time (no copy of the whole frame), as the window shows it.
    RasterQueue::flushAll(); // the frame as drawn
    const int w = renderer.getWidth(), h = renderer.getHeight();
    const unsigned char* frame = renderer.getData();
    if (!frame) return false;
    // One buffer serves every row, so a row's pixels last only until the next is converted. The
    // max keeps a negative width from turning into a huge size_t.
    std::vector<unsigned char> row(std::size_t(std::max(w, 0)) * 4);
    return Image::savePngRows(fullPath, w, h, false, [&](int y) {
        // Source rows lie getStride() bytes apart, which may be more than w * 4.
        frameToRgba(reinterpret_cast<const std::uint32_t*>(frame + std::size_t(y) * renderer.getStride()),
                    row.data(), std::size_t(w));
        return static_cast<const unsigned char*>(row.data());
    });
}

bool saveScreenshot(Director& director, const std::string& fullPath) {
    CairoRenderer renderer;
    return saveScreenshot(director, renderer, fullPath);
}

} // namespace eng
