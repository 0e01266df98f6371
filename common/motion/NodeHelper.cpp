/*
 * Converts node geometry through world space, and uses that to change a node's parent; the subtree
 * walk guards against callbacks that change the tree.
 */
#include "common/motion/NodeHelper.h"

#include <algorithm>

#include "engine/scene/Node.h"

#include <vector>

eng::Rect NodeHelper::getNodeRectInWorld(eng::Node* node) {
    if (!node) return {};
    const eng::Vec2 origin = node->convertToWorldSpace({0, 0});
    const eng::Size& size = node->getContentSize();
    return {origin.x, origin.y, size.width * node->getScaleX(), size.height * node->getScaleY()};
}

// After a rotation any corner can be the outermost, so all four are converted: 100 x 50 turned by
// 90 degrees gives a box of 50 x 100.
eng::Rect NodeHelper::boxInWorld(const eng::Node* node, const eng::Rect& local) {
    if (!node) return {};
    const eng::Vec2 corners[] = {node->convertToWorldSpace({local.getMinX(), local.getMinY()}),
                                 node->convertToWorldSpace({local.getMaxX(), local.getMinY()}),
                                 node->convertToWorldSpace({local.getMinX(), local.getMaxY()}),
                                 node->convertToWorldSpace({local.getMaxX(), local.getMaxY()})};
    eng::Vec2 low = corners[0], high = corners[0];
    for (const eng::Vec2& c : corners) {
        low = {std::min(low.x, c.x), std::min(low.y, c.y)};
        high = {std::max(high.x, c.x), std::max(high.y, c.y)};
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

void NodeHelper::reAddNode(eng::Node* node, eng::Node* parent) {
    if (!node || !parent) return;
    // The local point that the node's position refers to. It must be converted while the node
    // still hangs under its old parent.
    const eng::Vec2 local =
        node->isIgnoreAnchorPointForPosition() ? eng::Vec2{0, 0} : node->getAnchorPointInPoints();
    const eng::Vec2 world = node->convertToWorldSpace(local);
    const eng::Vec2 inParent = parent->convertToNodeSpace(world);
    // The old parent may hold the last reference, so this one bridges the gap until addChild.
    eng::RefPtr<eng::Node> keep(node);
    node->removeFromParent(false);
    node->setPosition(inParent);
    parent->addChild(node, node->getLocalZOrder());
}

void NodeHelper::visitAllNode(eng::Node* node, const std::function<void(eng::Node*)>& fn) {
    if (!node || !fn) return;
    eng::RefPtr<eng::Node> keep(node);
    fn(node);
    // `fn` may add or remove children, which would upset a loop over the live list.
    std::vector<eng::RefPtr<eng::Node>> snapshot(node->getChildren().begin(), node->getChildren().end());
    for (const auto& child : snapshot)
        visitAllNode(child.get(), fn);
}
