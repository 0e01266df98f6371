// The creators of the built-in document node types, and the registry other
// modules add theirs to.
#include "engine/documents/NodeFactory.h"

#include "engine/audio/AudioComponent.h"
#include "engine/documents/BuiltinTypes.h"
#include "engine/scene/Node.h"

#include <map>

namespace eng::doc {
namespace {

std::map<std::string, NodeCreator>& registry() {
    static std::map<std::string, NodeCreator> map = [] {
        std::map<std::string, NodeCreator> m;
        m["node"] = [](const NodeData&) { return Node::create(); };
        m["audio"] = [](const NodeData& d) {
            Node* n = Node::create();
            n->addComponent(AudioComponent::create(d.file, d.loop.value_or(false), d.volume.value_or(1.0f)));
            return n;
        };
        addBuiltinWidgetTypes(m);
        return m;
    }();
    return map;
}

} // namespace

void registerNodeType(const std::string& type, NodeCreator creator) {
    registry()[type] = std::move(creator);
}

bool hasNodeType(const std::string& type) {
    return registry().count(type) != 0;
}

NodeCreator getNodeCreator(const std::string& type) {
    auto it = registry().find(type);
    return it == registry().end() ? NodeCreator{} : it->second;
}

Node* createNodeOfType(const NodeData& data) {
    auto it = registry().find(data.type);
    // The fallback hook: a type whose class is not linked in still keeps its place and name.
    if (it == registry().end()) return Node::create();
    return it->second(data);
}

} // namespace eng::doc
