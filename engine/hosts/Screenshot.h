// Pictures of the running scene: renders one frame at the view's frame size
// (the window's frames too), and for hosts without a window writes it as a PNG
// (no alpha) or JPEG file. The autoplay host's `shot NAME` stands on it.
#pragma once

#include <string>

namespace eng {

class CairoRenderer;
class Director;

// Draws `director`'s running scene into `renderer`'s own frame, at the view's frame size.
void renderScene(CairoRenderer& renderer, Director& director);

// Renders `director`'s running scene with `renderer` (kept by the caller so its caches
// last between shots) and saves it to `fullPath`. False, with one error line, on failure.
bool saveScreenshot(Director& director, CairoRenderer& renderer, const std::string& fullPath);
// The same with a renderer of its own.
bool saveScreenshot(Director& director, const std::string& fullPath);

} // namespace eng
