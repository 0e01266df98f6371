// Changing the picture of a node made from a document (a sprite, an image, a
// button), as timeline picture tracks and the game's node swaps need.
#pragma once

#include "engine/documents/SceneData.h"

namespace eng {
class Node;
}

namespace eng::doc {

// Shows `picture` on `node`; false when the node has no picture or the picture is missing.
bool setNodePicture(Node* node, const PictureRef& picture);

} // namespace eng::doc
