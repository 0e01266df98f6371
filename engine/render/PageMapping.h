// How a picture's pixels mapped of their own get their pages (createImageSurface, decodePngSurface).
#pragma once

namespace eng {

// How the pages of a new mapping come: all at once as it is made (fewer faults, but the address
// space's lock is held meanwhile, so another thread mapping or unmapping waits), or each as it is
// first written (for pictures decoded on the raster's threads while the game's thread maps its own).
enum class PageMapping { AtOnce, AsTouched };

} // namespace eng
