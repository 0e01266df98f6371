// Keeps a stencil made of many small pictures (the bites of a food) cheap: past
// a number of pictures they are drawn into one picture, at the screen's pixel
// scale and over their bounds only, which takes their place. The stencil looks
// the same, and what it costs to draw no longer grows with every picture added.
#pragma once

#include <cstddef>

namespace eng {
class Node;
}

namespace MergedPictures {

// When `layer` (at the origin, unscaled) has more than `most` children, replaces them by one
// sprite of them all. True when it merged.
bool mergeWhenMany(eng::Node* layer, std::size_t most);

} // namespace MergedPictures
