// Pictures of the running scene for hosts without a window: renders one frame
// at the view's frame size and writes it as a PNG (no alpha) or JPEG file. The
// autoplay host's `shot NAME` stands on it.
#pragma once

#include <string>

namespace eng {

class CairoRenderer;
class Director;

// Renders `director`'s running scene with `renderer` (kept by the caller so its caches
// last between shots) and saves it to `fullPath`. False, with one error line, on failure.
bool saveScreenshot(Director& director, CairoRenderer& renderer, const std::string& fullPath);
// The same with a renderer of its own.
bool saveScreenshot(Director& director, const std::string& fullPath);

} // namespace eng
