#include "common/motion/NodeHelper.h"

#include "engine/scene/Node.h"

#include <vector>

eng::Rect NodeHelper::getNodeRectInWorld(eng::Node* node) {
    if (!node) return {};
    const eng::Vec2 origin = node->convertToWorldSpace({0, 0});
    const eng::Size& size = node->getContentSize();
    return {origin.x, origin.y, size.width * node->getScaleX(), size.height * node->getScaleY()};
}

void NodeHelper::reAddNode(eng::Node* node, eng::Node* parent) {
    if (!node || !parent) return;
    const eng::Vec2 local =
        node->isIgnoreAnchorPointForPosition() ? eng::Vec2{0, 0} : node->getAnchorPointInPoints();
    const eng::Vec2 world = node->convertToWorldSpace(local);
    const eng::Vec2 inParent = parent->convertToNodeSpace(world);
    eng::RefPtr<eng::Node> keep(node);
    node->removeFromParent(false);
    node->setPosition(inParent);
    parent->addChild(node, node->getLocalZOrder());
}

void NodeHelper::visitAllNode(eng::Node* node, const std::function<void(eng::Node*)>& fn) {
    if (!node || !fn) return;
    eng::RefPtr<eng::Node> keep(node);
    fn(node);
    std::vector<eng::RefPtr<eng::Node>> snapshot(node->getChildren().begin(), node->getChildren().end());
    for (const auto& child : snapshot)
        visitAllNode(child.get(), fn);
}
