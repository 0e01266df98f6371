/*
 * Renders the scene, takes the pixels as an image and writes that to a file; the shorter overload
 * makes a renderer for the one call.
 */
#include "engine/hosts/Screenshot.h"

#include "engine/render/CairoRenderer.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"

namespace eng {

bool saveScreenshot(Director& director, CairoRenderer& renderer, const std::string& fullPath) {
    renderer.render(director);
    RefPtr<Image> img = renderer.newImage();
    // A null image skips the save and returns false.
    return img && img->saveToFile(fullPath, false);
}

bool saveScreenshot(Director& director, const std::string& fullPath) {
    CairoRenderer renderer;
    return saveScreenshot(director, renderer, fullPath);
}

} // namespace eng
