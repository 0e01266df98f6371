// The autoplay language: reads a script into commands and refuses a malformed line
// before anything runs. What the commands do is the runner's (Autoplay.h); the
// language itself is described in docs/autoplay.md.
#pragma once

#include "engine/base/Math.h"

#include <optional>
#include <string>
#include <vector>

namespace eng {

// A place on screen: the centre of the node named `node` moved by `offset` (design points),
// or, when no node is named, the point `offset` itself. With a `point` it is the named point
// of that node's picture (the node of that name inside it, such as a tool's working end
// "spoon:tip") that the offset moves.
struct AutoplayPlace {
    std::string node;
    Vec2 offset;
    std::string point;
};

struct AutoplayCommand {
    enum class Verb {
        Wait,
        Tap,
        Drag,
        Hold,
        Press,
        Move,
        Release,
        Stir,
        Pinch,
        Turn,
        Tilt,
        Back,
        Shot,
        ExpectScene,
        ExpectVisible,
        ExpectGone,
        Background,
        Foreground,
    };
    int line = 0;
    Verb verb = Verb::Wait;
    std::vector<AutoplayPlace> places; // in the order written
    std::string name;                  // the node stirred in, pinched, turned or expected; a class; a shot
    double seconds = 0;                // of wait, over, for and within
    double amount = 0;                 // the tilt, the pinch's factor, the turn's degrees, a stir's rounds
    // A drag, move or stir "aiming" a place: the finger goes so that this place (taken where it
    // is as the gesture starts) follows the path the gesture's places give.
    std::optional<AutoplayPlace> aim;
};

// The longest time a script may give (a wait, a gesture's "over", an expectation's "within").
inline constexpr double kAutoplayMaxSeconds = 3600;

// Parses a whole script into `out`; false with "NAME:LINE: reason" in `error` at the first
// malformed line. Also refuses fingers pressed twice, moved or released unpressed, or left down.
bool parseAutoplayScript(const std::string& text, const std::string& name, std::vector<AutoplayCommand>& out,
                         std::string& error);

} // namespace eng
