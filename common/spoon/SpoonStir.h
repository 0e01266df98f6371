// The stir the colour steps share: a colour is stirred into a bowl's contents with a spoon whose
// child "opreating" (the spoon in its stirring pose) shows while it stirs. The contents' mixing
// pictures change, and the contents wobble, only while the spoon moves with its check point inside
// its drag's target; lifting the finger, a cancelled touch or a finger held still pause both.
#pragma once

#include "common/components/OperateListner.h"

#include "engine/base/Math.h"

#include <functional>

#include <string>
#include <vector>

class TimerChangeComponent;
class TouchMoveComponent;

namespace eng {
class GridNode;
class Node;
} // namespace eng

namespace SpoonStir {

// The colour spoon's point that stirs, as a fraction of its size (its art draws its bowl there).
inline constexpr eng::Vec2 kCheckPoint{0.1f, 0.1f};

// The contents move into a grid node standing where they stood (in their old parent), so that
// they can wobble; they stand at (0, 0) in it.
eng::GridNode* wrapInGrid(eng::Node* contents);

// Sets up stirring one colour in. `drag`, made and aimed by the step, is attached to the spoon and
// enabled; a liquid wave is put on the grid and paused at once; the contents get a picture change
// through `pictures`, one every `seconds` of stirring; `mixed` listens for its "FrameChangeeEnd"
// (the last has faded in).
TimerChangeComponent* begin(eng::Node* spoon, TouchMoveComponent* drag, eng::GridNode* grid,
                            eng::Node* contents, const std::vector<std::string>& pictures, float seconds,
                            OperateListner::CallBack mixed);

// The wobble ends with the grid flat and no effect left running.
void stopWobble(eng::GridNode* grid);

// The mixing pictures and their picture change leave the contents, for a fresh colour.
void clearPictures(eng::Node* contents);

// A colour is mixed: the spoon leaves to the right (0.8 s), then stays invisible with its drag gone.
void sendSpoonAway(eng::Node* spoon);

// Between colours: the bowl leaves to the right (0.8 s). Out of sight `whenOut` runs (if any), its
// contents lose their mixing pictures and show `plain` at full opacity again, and it is hidden;
// 0.5 s later it is shown again just outside the left edge and `comeBack` brings it to its place.
void sendBowlAround(eng::Node* bowl, eng::Node* contents, eng::Node* plain, std::function<void()> whenOut,
                    std::function<void()> comeBack);

} // namespace SpoonStir
