/*
 * Ripples a GridNode by moving its inner vertices on sine waves; starting switches the grid on,
 * stopping switches it off, and a target of another type is not deformed.
 */
#include "engine/effects/Liquid.h"

#include "engine/effects/GridNode.h"

#include <cmath>

namespace eng {

Liquid* Liquid::create(float duration, int cols, int rows, unsigned waves, float amplitude) {
    auto* a = new Liquid();
    a->initWithDuration(duration);
    a->_cols = std::max(1, cols);
    a->_rows = std::max(1, rows);
    a->_waves = waves;
    a->_amplitude = amplitude;
    a->autorelease();
    return a;
}

Liquid* Liquid::clone() const {
    return create(static_cast<float>(_duration), _cols, _rows, _waves, _amplitude);
}

GridNode* Liquid::grid() const {
    return dynamic_cast<GridNode*>(_target);
}

void Liquid::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (GridNode* g = grid()) {
        // An active grid of the same size is kept; otherwise the vertices go back to rest.
        if (g->getGridCols() != _cols || g->getGridRows() != _rows || !g->isGridActive())
            g->setGridSize(_cols, _rows);
        g->setGridActive(true);
    }
}

void Liquid::stop() {
    if (GridNode* g = grid()) g->setGridActive(false);
    ActionInterval::stop();
}

void Liquid::update(float t) {
    GridNode* g = grid();
    if (!g) return;
    // One full turn per wave: with 2 waves, t = 0.5 gives 2π.
    const float phase = t * kPi * static_cast<float>(_waves) * 2.0f;
    // Border vertices are skipped, so the picture's edges do not move. Each offset starts from the
    // rest position, so ticks do not add up.
    for (int i = 1; i < _cols; ++i)
        for (int j = 1; j < _rows; ++j) {
            const Vec2 v = g->originalVertex(i, j);
            g->setVertex(i, j,
                         {v.x + std::sin(phase + v.x * 0.01f) * _amplitude,
                          v.y + std::sin(phase + v.y * 0.01f) * _amplitude});
        }
}

} // namespace eng
