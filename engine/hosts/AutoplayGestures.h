// The finger paths of the autoplay gestures: one point per tick in world points, the first
// where the finger goes down. Worked out from a node before any finger touches it, so the
// game's answer (a node that moves, turns or grows) does not bend the rest of the path.
#pragma once

#include "engine/base/Math.h"

#include <vector>

namespace eng {

class Node;

struct FingerPaths {
    std::vector<Vec2> first, second; // of equal length
};

namespace gesture {

// From the first corner through every following one at an even speed, `ticks` steps in all
// (one more for each leg that would otherwise get none), each corner reached exactly.
std::vector<Vec2> polyline(const std::vector<Vec2>& corners, int ticks);

// From `from` onto `pot` in a quarter of a second, then round and round inside it for `ticks` steps: circles
// of a quarter of the node's smaller side about its centre, at least two turns a second and faster where
// needed to keep every step a few points long (a finger that barely moves counts as held still). Empty when
// the node has no area. With `roundsPerSecond` above 0 the circles go round exactly that often, however
// short the steps (a slow hand's stir).
std::vector<Vec2> stir(Vec2 from, const Node& pot, int ticks, double tickSeconds, double roundsPerSecond = 0);

// Two fingers on either side of the node's centre, inside it at the wider end, whose
// distance changes by `factor` over `ticks` steps. Empty when the node has no area.
FingerPaths pinch(const Node& node, double factor, int ticks);

// Two fingers on either side of the node's centre going round it by `degrees` (clockwise
// on screen for positive degrees, the way a node's rotation turns) over `ticks` steps.
FingerPaths turn(const Node& node, double degrees, int ticks);

} // namespace gesture
} // namespace eng
