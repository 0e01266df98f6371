// The liquid ripple: every inner vertex of a GridNode's grid sways on a sine of
// time and of its own position, so the contents look like a stirred liquid.
// Border vertices stay put, so the picture's edges do not move.
#pragma once

#include "engine/actions/Action.h"

namespace eng {

class GridNode;

class Liquid : public ActionInterval {
public:
    // `duration` seconds for `waves` full waves over a grid of cols × rows tiles.
    static Liquid* create(float duration, int cols, int rows, unsigned waves, float amplitude);

    Liquid* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    float getAmplitude() const { return _amplitude; }
    void setAmplitude(float a) { _amplitude = a; }

private:
    Liquid() = default;
    GridNode* grid() const;

    int _cols = 1, _rows = 1;
    unsigned _waves = 1;
    float _amplitude = 0;
};

} // namespace eng
