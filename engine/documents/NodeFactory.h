// Makes the node of each document node type. Types register a creator that
// builds the node with its own properties; the reader applies the common ones.
// A type without a creator gets a plain node through the fallback hook, so the
// tree keeps its names.
#pragma once

#include "engine/documents/SceneData.h"

#include <functional>
#include <string>

namespace eng {
class Node;
}

namespace eng::doc {

using NodeCreator = std::function<Node*(const NodeData&)>;

// Replaces the creator of `type` (for example the particle system registering itself).
void registerNodeType(const std::string& type, NodeCreator creator);
bool hasNodeType(const std::string& type);
// The creator of `type`, or an empty function.
NodeCreator getNodeCreator(const std::string& type);
// The node for one document node, its own properties applied, under automatic release;
// nullptr when its creator fails.
Node* createNodeOfType(const NodeData& data);

} // namespace eng::doc
