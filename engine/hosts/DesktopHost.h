// The game in an SDL2 window: launches the application, opens a window (titled
// with the given title, else the view's name) at the frame size, scaled down to
// fit the display, then ticks the director at its fixed step against real time,
// feeds it input and shows each new frame through a streaming texture. F11
// toggles full screen (the frame letterboxed), M mutes and unmutes. Minimising
// and restoring are the background and foreground callbacks; closing the window
// or Director::end() ends the loop.
#pragma once

#include "engine/hosts/DesktopInput.h"
#include "engine/hosts/HostOptions.h"
#include "engine/hosts/SceneFrameSource.h"

#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

// Owning handles of SDL's window objects: each is destroyed through SDL as it goes.
struct SdlRelease {
    void operator()(SDL_Window* window) const noexcept;
    void operator()(SDL_Renderer* renderer) const noexcept;
    void operator()(SDL_Texture* texture) const noexcept;
};
using SdlWindow = std::unique_ptr<SDL_Window, SdlRelease>;
using SdlRenderer = std::unique_ptr<SDL_Renderer, SdlRelease>;
using SdlTexture = std::unique_ptr<SDL_Texture, SdlRelease>;

class Application;

class DesktopHost {
public:
    // At most this many fixed steps per shown frame; a longer stall is dropped, not caught up.
    static constexpr int kMaxStepsPerFrame = 4;

    DesktopHost(Application& app, const HostOptions& options);
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // Starts SDL video when a display is there (DISPLAY or WAYLAND_DISPLAY set and SDL
    // video starts); false with the reason otherwise. Once started, video stays up until
    // the host is destroyed; run() calls it too.
    static bool openDisplay(std::string& reason);
    // What draws the frames: by default the running scene through the cairo renderer;
    // nullptr shows black.
    void setFrameSource(FrameSource* source) { _source = source; }
    // The window's title; empty: the view's name.
    void setTitle(std::string title) { _fixedTitle = std::move(title); }
    // Lockstep, for a test that replays a headless run in the window (--lockstep): game time moves
    // only when the replay says so. Each press of F12 is one tick; F9 shows the frame of the tick
    // reached and writes "window: lockstep tick N shown"; no frame is drawn otherwise. Every other
    // event is handled in the order it came, between the ticks it came between.
    void setLockstep(bool lockstep) { _lockstep = lockstep; }
    // Runs the app to its end; the process exit code (0, or 1 when launching or the window failed).
    int run();

private:
    bool openWindow();
    void closeWindow();
    void runRealTime();
    void runLockstep();
    void handleEvent(const SDL_Event& e);
    void handleWindowEvent(const SDL_Event& e);
    void tick(); // one fixed step with the tilt's sample
    void enterBackground();
    void enterForeground();
    void present();
    // The window's own keys (full screen, mute); false for keys that are the game's input.
    bool handleWindowKey(const SDL_Event& e);
    std::string wantedTitle() const;

    Application& _app;
    HostOptions _options;
    DesktopInput _input;
    SceneFrameSource _scene;
    FrameSource* _source = &_scene;
    // Declared in the order they are made: each goes before what it was made from.
    SdlWindow _window;
    SdlRenderer _renderer;
    SdlTexture _texture;
    int _textureW = 0, _textureH = 0;
    std::string _title;
    std::string _fixedTitle;
    bool _fullscreen = false;
    bool _background = false;
    bool _quit = false;
    bool _lockstep = false;
};

} // namespace eng
