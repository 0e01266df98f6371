/*
 * Keeps a lattice of vertices over the visible area and, while the grid is active, has the
 * renderer draw the node and its children through it; setGridSize must come before the vertices
 * are used.
 */
#include "engine/effects/GridNode.h"

#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace eng {

GridNode* GridNode::create() {
    auto* g = new GridNode();
    g->autorelease();
    return g;
}

void GridNode::setGridSize(int cols, int rows) {
    _cols = std::max(1, cols);
    _rows = std::max(1, rows);
    Director* d = Director::getInstance();
    _gridRect = {d->getVisibleOrigin(), d->getVisibleSize()};
    // One more vertex than tiles each way: 4 × 3 tiles need 5 × 4 = 20.
    _vertices.resize(static_cast<std::size_t>((_cols + 1) * (_rows + 1)));
    for (int j = 0; j <= _rows; ++j)
        for (int i = 0; i <= _cols; ++i)
            _vertices[index(i, j)] = originalVertex(i, j);
}

Vec2 GridNode::originalVertex(int i, int j) const {
    return {_gridRect.origin.x + _gridRect.size.width * static_cast<float>(i) / static_cast<float>(_cols),
            _gridRect.origin.y + _gridRect.size.height * static_cast<float>(j) / static_cast<float>(_rows)};
}

void GridNode::visit(Renderer& renderer, const DrawState& parent) {
    if (!_visible) return;
    // The second test covers a grid switched on before its size was set.
    if (!_active || _vertices.empty()) {
        Node::visit(renderer, parent);
        return;
    }
    renderer.drawDeformed([&](Renderer& r) { Node::visit(r, parent); }, _gridRect, _cols, _rows,
                          _vertices.data());
}

} // namespace eng
