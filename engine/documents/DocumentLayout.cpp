// Per axis: the size is settled first (percent, then stretch between margins),
// then the position (edge margin, else centre, else percent). Boxes are content
// rectangles with the node's scale applied; rotation is ignored.
#include "engine/documents/DocumentLayout.h"

#include "engine/scene/Node.h"

#include <cmath>

namespace eng::doc {
namespace {

struct Axis {
    std::optional<float> nearMargin, farMargin; // left/bottom, right/top
    bool center = false, stretch = false;
    std::optional<float> percentPosition, percentSize;
};

// Settles one axis: `size` is the content size along it, `position` the anchor position.
void layoutAxis(const Axis& a, float parent, float anchor, float scale, float& size, float& position,
                bool& positioned) {
    if (a.percentSize && *a.percentSize >= 0) size = parent * *a.percentSize;
    if (a.stretch && a.nearMargin && a.farMargin && scale != 0)
        size = std::max(0.0f, (parent - *a.nearMargin - *a.farMargin) / std::fabs(scale));
    const float extent = size * std::fabs(scale);
    positioned = true;
    if (a.nearMargin)
        position = *a.nearMargin + anchor * extent;
    else if (a.farMargin)
        position = parent - *a.farMargin - (1 - anchor) * extent;
    else if (a.center)
        position = parent / 2 + (anchor - 0.5f) * extent;
    else if (a.percentPosition)
        position = parent * *a.percentPosition;
    else
        positioned = false;
}

} // namespace

LayoutComponent* LayoutComponent::create(const LayoutSpec& spec) {
    auto* c = new LayoutComponent();
    c->_spec = spec;
    c->setName(kName);
    c->autorelease();
    return c;
}

void layoutNode(Node* node, const LayoutSpec& spec, const Size& parentSize) {
    Axis h{spec.left, spec.right, spec.centerX, spec.stretchWidth, std::nullopt, std::nullopt};
    Axis v{spec.bottom, spec.top, spec.centerY, spec.stretchHeight, std::nullopt, std::nullopt};
    if (spec.percentPosition)
        h.percentPosition = spec.percentPosition->x, v.percentPosition = spec.percentPosition->y;
    if (spec.percentSize) h.percentSize = spec.percentSize->x, v.percentSize = spec.percentSize->y;

    Size size = node->getContentSize();
    Vec2 position = node->getPosition();
    // With the anchor ignored the position places the bottom-left corner.
    const Vec2 anchor = node->isIgnoreAnchorPointForPosition() ? Vec2{0, 0} : node->getAnchorPoint();
    bool movedX = false, movedY = false;
    layoutAxis(h, parentSize.width, anchor.x, node->getScaleX(), size.width, position.x, movedX);
    layoutAxis(v, parentSize.height, anchor.y, node->getScaleY(), size.height, position.y, movedY);
    if (!(size == node->getContentSize())) node->setContentSize(size);
    if (movedX || movedY) node->setPosition(position);
}

void applyLayout(Node* root) {
    if (!root) return;
    // Snapshot: a size change may make a widget rebuild its own children.
    const std::vector<Node*> children = root->getChildren();
    for (Node* child : children) {
        if (auto* c = dynamic_cast<LayoutComponent*>(child->getComponent(LayoutComponent::kName)))
            layoutNode(child, c->getSpec(), root->getContentSize());
        applyLayout(child);
    }
}

} // namespace eng::doc
