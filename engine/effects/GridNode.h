// A node whose children are drawn through a deformable grid: they are drawn
// into an offscreen picture of the visible area, which is then drawn again
// cell by cell with the grid's vertices displaced by a grid action (Liquid).
// Without an action the children draw as usual.
#pragma once

#include "engine/scene/Node.h"

#include <vector>

namespace eng {

class GridNode : public Node {
public:
    static GridNode* create();

    // Sets up a grid of cols × rows tiles over the visible area; the vertices start undisplaced.
    void setGridSize(int cols, int rows);
    int getGridCols() const { return _cols; }
    int getGridRows() const { return _rows; }
    // True while a grid action deforms the grid.
    bool isGridActive() const { return _active; }
    void setGridActive(bool active) { _active = active; }

    // The rest position of vertex (i, j), 0 ≤ i ≤ cols, 0 ≤ j ≤ rows, in world points.
    Vec2 originalVertex(int i, int j) const;
    Vec2 vertex(int i, int j) const { return _vertices[index(i, j)]; }
    void setVertex(int i, int j, Vec2 p) { _vertices[index(i, j)] = p; }
    // The world rectangle the grid covers (the visible area when the grid was set up).
    const Rect& getGridRect() const { return _gridRect; }

    void visit(Renderer& renderer, const DrawState& parent) override;

protected:
    GridNode() = default;
    std::size_t index(int i, int j) const { return static_cast<std::size_t>(j * (_cols + 1) + i); }

    int _cols = 0, _rows = 0;
    Rect _gridRect;
    std::vector<Vec2> _vertices;
    bool _active = false;
};

} // namespace eng
