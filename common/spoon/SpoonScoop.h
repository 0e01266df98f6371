// The scoop the spoon steps share: the spoon waits with a free drag until a finger stroke down
// and to the left over a bowl scoops; it dips in and digs while the spoonful appears on it; a
// second drag carries it onto its target; the spoonful leaves the spoon and a portion grows into
// place where it lands.
#pragma once

#include "engine/base/Math.h"

#include <functional>
#include <vector>

class TouchMoveComponent;
class ZoPolygon;

namespace eng {
class Node;
}

namespace SpoonScoop {

// Whether a finger move points down and to the left: strictly between straight down and
// straight left (both coordinates negative).
bool isScoopStroke(eng::Vec2 move);
// The same, at a slant: the angle from straight down towards the left strictly between
// `minDegrees` and `maxDegrees` (0 and 90 are straight down and straight left).
bool isScoopStroke(eng::Vec2 move, float minDegrees, float maxDegrees);

// The spoon's point that scoops and that must be over the target, as a fraction of its size.
inline const eng::Vec2 kCheckPoint{0.18f, 0.13f};
// The drag that waits for a scoop: free, not raised above its siblings.
TouchMoveComponent* scoopingDrag();
// The scooping drag goes on as the drag that carries the full spoon onto the first of `targets`
// that the spoon's point is over: raised while it moves, springing back to where it is now when
// let go elsewhere. A finger still down from the scoop carries on with it.
void carryOn(TouchMoveComponent* drag, const std::vector<ZoPolygon*>& targets);

// From its position p the spoon moves to p + (15, 20) turning to -18 degrees (0.4 s), `dipped`
// runs (the scoop's sound), then it digs to p + (-15, -45) turning to 4 degrees (0.6 s, eased
// out), then `done`: 1.0 s in all.
void dig(eng::Node* spoon, eng::Vec2 p, std::function<void()> dipped, std::function<void()> done);
// The spoonful shows on the spoon as it digs: after 0.6 s it is visible, scaling to 1 and fading
// in over 0.4 s.
void fill(eng::Node* spoonful);
// The spoonful leaves the spoon: it shrinks to nothing and fades out over 0.9 s.
void empty(eng::Node* spoonful);
// A portion lands: transparent at scale 0.6, it grows to 1 and fades in over 0.9 s while moving to
// `to` (in its parent's space), then `done`.
void land(eng::Node* portion, eng::Vec2 to, std::function<void()> done = nullptr);

} // namespace SpoonScoop
