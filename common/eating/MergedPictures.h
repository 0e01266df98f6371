// Keeps a stencil made of many small pictures (the bites of a food) cheap: past
// a number of pictures they are drawn into one picture, at the screen's pixel
// scale and over their bounds only, which takes their place. The stencil looks
// the same, and what it costs to draw no longer grows with every picture added.
#pragma once

#include <cstddef>
#include <vector>

namespace eng {
class Node;
class Sprite;
} // namespace eng

namespace MergedPictures {

// When `layer` (at the origin, unscaled) has more than `most` children, replaces them by one
// sprite of them all. True when it merged.
bool mergeWhenMany(eng::Node* layer, std::size_t most);

// Replaces `pieces`, children of one parent, by one sprite of them all drawn in their order, put
// in that parent at `zOrder`. The sprite, or nothing (the pieces then stay as they were).
eng::Sprite* merge(const std::vector<eng::Node*>& pieces, int zOrder);

} // namespace MergedPictures
