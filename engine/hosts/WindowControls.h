// What the game's window does with the mouse and the keys (DesktopInput and DesktopHost do it),
// for a program's help: the input, then what it does, in the order a player needs them.
#pragma once

#include <vector>

namespace eng {

struct WindowControl {
    const char* input;
    const char* effect;
};

const std::vector<WindowControl>& windowControls();

} // namespace eng
