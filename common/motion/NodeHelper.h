// Geometry questions about nodes, moving a node to another parent without a
// visible jump, and a depth-first walk over a subtree.
#pragma once

#include "engine/base/Math.h"

#include <functional>

namespace eng {
class Node;
}

class NodeHelper {
public:
    // Origin: world position of the node's local (0, 0); size: content size times the node's own
    // scale. Rotation and the parents' scale are not taken into account.
    static eng::Rect getNodeRectInWorld(eng::Node* node);
    // The box that holds a rectangle of the node's own space once in the world, through every
    // transform (rotations and the parents' scales included).
    static eng::Rect boxInWorld(const eng::Node* node, const eng::Rect& local);
    // Moves the node under `parent` so that it stays where it is on screen, keeping its actions.
    static void reAddNode(eng::Node* node, eng::Node* parent);
    // Calls `fn` on the node, then depth first in child order on every descendant. Each child list
    // is a snapshot taken after `fn` ran on its parent; its members stay alive during the walk.
    static void visitAllNode(eng::Node* node, const std::function<void(eng::Node*)>& fn);
};
