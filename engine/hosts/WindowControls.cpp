/*
 * Holds a fixed table that pairs each mouse, key and window input with its effect, built on the
 * first call and handed out by reference from then on. It is only text and reads no input, so a
 * change to what the window does has to be repeated in these rows by hand.
 */
#include "engine/hosts/WindowControls.h"

namespace eng {

const std::vector<WindowControl>& windowControls() {
    // DesktopInput and DesktopHost::handleWindowKey do what this says.
    static const std::vector<WindowControl> list = {
        {"left mouse button", "a finger on the screen: tap, hold and drag"},
        {"right mouse button, or ctrl with the left one",
         "two fingers, the second mirrored around the window's centre: move towards or away from "
         "the centre to pinch, circle it to turn"},
        {"left and right arrow keys, mouse wheel",
         "tilt the device left and right, a tenth at a time (pouring); left alone for 4 seconds, "
         "it is level again"},
        {"up or down arrow key", "the device level again"},
        {"Escape or Backspace", "the back key"},
        {"F11", "full screen on and off"},
        {"M", "sound off and on"},
        {"minimising the window", "the game goes to the background until the window is restored"},
        {"closing the window", "the game ends"},
    };
    return list;
}

} // namespace eng
