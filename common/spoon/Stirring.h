// The stirring every stirring step shares: a tool (a spoon or a stick) dragged with a finger stirs
// while it moves with its check point inside its drag's target. Each such move plays the drag's
// sound and runs the step's progress, the contents' ripple and the tool's stirring pose; a move
// outside the target holds the progress and shows the tool at rest (the ripple and the sound go on
// until the tool rests); a lifted finger, a cancelled touch or a finger held still pause it all.
#pragma once

#include <functional>

class TouchMoveComponent;

namespace Stirring {

// What a step's stirring drives; each part may be left out.
struct Parts {
    // The step's progress (its mixing pictures) runs (true) or holds where it is (false).
    std::function<void(bool)> progress;
    // The contents ripple and move (true) or settle (false).
    std::function<void(bool)> ripple;
    // The tool shows its stirring pose (true) or its resting picture (false).
    std::function<void(bool)> pose;
    // Anything more on every stirring move (such as a prompt going away).
    std::function<void()> stirred;
};

// Listens to `drag`'s moves and pauses for the rest of its life.
void listen(TouchMoveComponent* drag, Parts parts);

} // namespace Stirring
