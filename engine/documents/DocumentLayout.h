// Edge, centre and percent layout of document nodes. Each node with a layout
// carries it as a component; applyLayout() walks a tree top-down and places and
// sizes those nodes against their parent's content size.
#pragma once

#include "engine/documents/SceneData.h"
#include "engine/scene/Component.h"

namespace eng::doc {

class LayoutComponent : public Component {
public:
    static constexpr const char* kName = "DocumentLayout";
    static LayoutComponent* create(const LayoutSpec& spec);
    const LayoutSpec& getSpec() const { return _spec; }
    void setSpec(const LayoutSpec& spec) { _spec = spec; }

private:
    LayoutComponent() = default;
    LayoutSpec _spec;
};

// Lays out the whole subtree below `root` against the sizes of its nodes (root itself is not moved).
void applyLayout(Node* root);
// Places and sizes one node inside a parent of `parentSize`.
void layoutNode(Node* node, const LayoutSpec& spec, const Size& parentSize);

} // namespace eng::doc
