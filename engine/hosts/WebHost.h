// The game in a browser page (the WebAssembly build): the browser's animation frames drive the
// director at its fixed step, each new frame is drawn by the cairo renderer and put on the
// page's canvas, and the page's touches, mouse, keys, motion sensor, visibility and size come in
// as the window's do. Only built by emcc; the page around it is web/.
//
// The frame follows the screen unless a frame size was asked for: portrait phones get a
// 9 : 19.5 frame, tablets (and wider windows) 3 : 4, a landscape screen shows the portrait frame
// letterboxed, and its pixels are the canvas's device pixels under the window's cap.
#pragma once

#ifdef __EMSCRIPTEN__

#include "engine/hosts/DesktopInput.h"
#include "engine/hosts/FrameStepper.h"
#include "engine/hosts/HeadlessDriver.h"
#include "engine/hosts/HostOptions.h"
#include "engine/hosts/SceneFrameSource.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class Application;

class WebHost {
public:
    static constexpr int kMaxStepsPerFrame = 4;
    // A window whose long side is at least this many times its short side holds a phone's frame.
    static constexpr double kPhoneShape = 1.7;

    // `followScreen`: the frame's size comes from the window, not from `options`.
    WebHost(Application& app, const HostOptions& options, bool followScreen);
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    // Launches the app and hands the loop to the browser: returns at once (the page goes on)
    // with 0, or 1 when launching failed.
    int run();
    // With the test clock the game does not follow real time: it moves on only by advance(), so
    // the browser tests put their touches in at known moments of game time.
    void setTestClock(bool on) { _testClock = on; }
    void advance(double seconds);
    // For a run the app drives itself (an autoplay script): the canvas placed for the frame, and
    // each frame drawn on it through presentTimed(), which keeps how long each took (ms).
    void placeCanvas() { layout(); }
    void presentTimed();
    const std::vector<double>& frameTimes() const { return _frameTimes; }
    // Where a named node of the running scene is on the page, as a line of JSON (for the
    // browser tests: {"scene", "found", "visible", "x", "y", "w", "h" in CSS pixels, "scale",
    // "rotation"}).
    std::string describeNode(const std::string& name) const;
    // The frame as the canvas should show it, all of it converted anew from the renderer's
    // surface (its RGBA bytes, the canvas's width × height; for the browser tests to hold the
    // canvas to, after it has been put together from the boxes each frame drew).
    const std::uint8_t* frameAsShown();
    // A reading of the device's sensors (none: it held no tilt). Once a motion sensor has
    // spoken, orientation readings are not taken.
    void sense(std::optional<Vec3> pull, bool motion);

    // The portrait frame for a window of w × h CSS pixels at `pixelRatio` device pixels each:
    // its shape (by the window's, see kPhoneShape) and its device pixels.
    static Size screenFrame(double w, double h, double pixelRatio);

private:
    static void frameCallback(void* self);
    void frame();
    void layout();
    void present();
    void enterBackground();
    void enterForeground();
    void installListeners();
    // A key of the window's own (full screen, mute) or the game's; true when it was one.
    bool key(const char* code, bool down, bool repeat);
    void sendTilt();

    Application& _app;
    HostOptions _options;
    bool _followScreen;
    double _phoneAspect = 0; // height / width of the frame chosen at start
    DesktopInput _input;
    HeadlessDriver _sensor;
    SceneFrameSource _scene;
    FrameStepper _stepper;
    double _last = 0;
    std::vector<std::uint8_t> _rgba; // the frame as the page shows it
    bool _putWhole = true;           // the next frame goes to the page whole
    int _windowW = 0, _windowH = 0;
    bool _background = false;
    bool _testClock = false;
    std::vector<double> _frameTimes;
    std::vector<std::uint8_t> _shown; // frameAsShown()'s
    // The latest tilt of the device's own sensors, in g along the game's axes.
    bool _sensed = false;
    Vec3 _tilt{0, 0, -1};
    bool _motionSeen = false; // motion samples win over orientation ones
};

} // namespace eng

#endif
