// Turns SDL input into the engine's input: the mouse is finger 0, the right
// button (or ctrl with the left) adds finger 1 mirrored around the frame's
// centre, touch screens give fingers 2 and up, escape and backspace are the back
// key, and the arrow keys and wheel tilt the device. Events SDL synthesises
// (mouse from touch, touch from mouse) are dropped so nothing counts twice.
// Works on SDL_Event values alone, so it is tested without a window.
#pragma once

#include "engine/base/Math.h"
#include "engine/hosts/HeadlessDriver.h"

#include <cstdint>
#include <map>
#include <utility>

union SDL_Event;
struct SDL_KeyboardEvent;
struct SDL_TouchFingerEvent;

namespace eng {

class DesktopInput {
public:
    static constexpr double kTiltStep = 0.1; // accelerometer x per arrow key press or wheel notch
    static constexpr double kTiltLimit = 1.0;
    // A tilt left alone this long (no arrow key, no wheel notch) is level again, as a device put
    // down: the next container starts from level, not from a tilt held the other way.
    static constexpr double kTiltHoldSeconds = 4.0;

    // `logInput` writes one line per delivered event (MELLOWMUG_LOG_INPUT=1). `ctrlHeld` tells
    // whether a ctrl key is held as a mouse button goes down (SDL keeps that: the window and the
    // page ask it); without it, none ever is.
    explicit DesktopInput(bool logInput = false, bool (*ctrlHeld)() = nullptr)
        : _log(logInput), _ctrlHeld(ctrlHeld) {}

    // Where the frame is shown in a window: as large as fits, its aspect kept, centred (the
    // bars of a full-screen window that has another shape stay black).
    struct Viewport {
        double x, y, w, h; // window pixels
    };
    static Viewport letterbox(int windowW, int windowH, double frameW, double frameH);

    // The window's size in its own pixels, for mouse and touch coordinates; defaults to the frame.
    void setWindowSize(int w, int h);
    // Handles input events; false for events that are not input.
    bool handle(const SDL_Event& e);
    // Ends every finger that is down (the app goes to the background).
    void cancelAll();
    // One accelerometer sample of the current tilt, when the game has the accelerometer on; sent
    // before every tick, it is also what counts the tilt's hold (in game time).
    void sendAcceleration();
    double tiltX() const { return _tiltX; }

private:
    Vec2 toDesign(float frameX, float frameY) const;
    Vec2 mouseToFrame(int x, int y) const;
    // A point in window pixels as a point of the frame (outside the frame for the bars).
    Vec2 windowToFrame(double x, double y) const;
    void mouseDown(int button, Vec2 frame, bool ctrl);
    void mouseMove(Vec2 frame);
    void mouseUp(int button, Vec2 frame);
    void finger(const SDL_TouchFingerEvent& e, std::uint32_t type);
    void keyDown(const SDL_KeyboardEvent& e);
    void tilt(double delta);
    void touch(int code, int id, Vec2 frame);

    HeadlessDriver _inject;
    bool _log;
    bool (*_ctrlHeld)();
    int _windowW = 0, _windowH = 0;
    int _mouseButton = 0; // the button holding finger 0 down, 0 when up
    bool _mirrored = false;
    std::map<std::pair<std::int64_t, std::int64_t>, int> _fingers; // (device, finger) -> id
    double _tiltX = 0;
    double _tiltHeld = 0; // seconds of game time since the tilt last changed
};

} // namespace eng
