// What the eating sprites share to tell how much of a picture is left: nodes
// drawn off screen into a fresh picture, and the count of its pixels that
// show something. Nothing is cached between two measurements.
#pragma once

#include "engine/base/Math.h"
#include "engine/base/Ref.h"

#include <cstdint>
#include <vector>

namespace eng {
class Image;
class Node;
} // namespace eng

namespace EatMeasure {

// Draws the nodes in order, each with its own transform relative to its parent, into a new
// render texture of `size` (width and height truncated to whole pixels) and reads it back with
// the top row first. nullptr when the size holds no whole pixel.
eng::RefPtr<eng::Image> render(const eng::Size& size, const std::vector<eng::Node*>& nodes);

// Pixels whose alpha is above 10 and whose red, green and blue are not all 0 (a cleared pixel
// and a faint fringe do not count). 0 for no image.
std::uint64_t countVisible(const eng::Image* image);

// countVisible(render(size, nodes)), counted on the drawn pixels themselves without the copy
// (0 when the size holds no whole pixel).
std::uint64_t countDrawn(const eng::Size& size, const std::vector<eng::Node*>& nodes);

} // namespace EatMeasure
