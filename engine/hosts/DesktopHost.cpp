/*
 * Shows the game in an SDL window and feeds it the desktop's events. run() starts video, launches
 * the app, opens the window and enters one of two loops, which watch _quit and the Director's end
 * request: runRealTime() ticks by the clock, runLockstep() ticks when a key event says so. Both
 * pass events through handleEvent(), which updates window state, answers the window's own keys or
 * hands the event to _input, and both advance the game through tick(). present() copies the
 * picture of _source into a streaming texture kept from frame to frame.
 */
#include "engine/hosts/DesktopHost.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/hosts/Application.h"
#include "engine/hosts/FrameSource.h"
#include "engine/hosts/FrameStepper.h"
#include "engine/scene/Director.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace eng {

namespace {
// A variable set to an empty string counts as not set.
bool envSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// The replay's keys in lockstep: a tick, and the frame shown.
constexpr SDL_Keycode kLockstepTickKey = SDLK_F12;
constexpr SDL_Keycode kLockstepShowKey = SDLK_F9;

bool logInputAsked() {
    const char* v = std::getenv("MELLOWMUG_LOG_INPUT");
    return v && std::strcmp(v, "1") == 0;
}
} // namespace

void SdlRelease::operator()(SDL_Window* window) const noexcept {
    SDL_DestroyWindow(window);
}

void SdlRelease::operator()(SDL_Renderer* renderer) const noexcept {
    SDL_DestroyRenderer(renderer);
}

void SdlRelease::operator()(SDL_Texture* texture) const noexcept {
    SDL_DestroyTexture(texture);
}

DesktopHost::DesktopHost(Application& app, const HostOptions& options)
    : _app(app), _options(options),
      _input(logInputAsked(), [] { return (SDL_GetModState() & KMOD_CTRL) != 0; }) {
    _scene.setShowDamage(options.showDamage);
}

DesktopHost::~DesktopHost() {
    closeWindow();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Video that is already running is accepted as it is, and the hints below are then left untouched.
// On failure `reason` holds the text for the log.
bool DesktopHost::openDisplay(std::string& reason) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    if (!envSet("DISPLAY") && !envSet("WAYLAND_DISPLAY")) {
        reason = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return false;
    }
    // Each kind of event is delivered once: SDL makes no mouse events from touches and
    // no touches from the mouse (DesktopInput drops them as well, should a driver still do it).
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // "1" asks for linear filtering. SDL reads this hint when a texture is created, so it has to
    // be set before present() makes one.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        reason = std::string("cannot start SDL video: ") + SDL_GetError();
        return false;
    }
    return true;
}

bool DesktopHost::openWindow() {
    const View& view = Director::getInstance()->getOpenGLView();
    const int fw = static_cast<int>(view.getFrameSize().width);
    const int fh = static_cast<int>(view.getFrameSize().height);
    // A frame larger than the display is shown scaled down, keeping its aspect ratio.
    double scale = 1.0;
    SDL_Rect usable;
    // The scale never exceeds 1, so a small frame is not enlarged. A 1080x1920 frame on a usable
    // area of 1920x1040 gets min(1, 1.78, 0.5417) and opens as 585x1040. When the bounds cannot be
    // read the window takes the frame's full size.
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0)
        scale = std::min({1.0, static_cast<double>(usable.w) / fw, static_cast<double>(usable.h) / fh});
    const int ww = std::max(1, static_cast<int>(std::lround(fw * scale)));
    const int wh = std::max(1, static_cast<int>(std::lround(fh * scale)));

    _title = wantedTitle();
    _window.reset(SDL_CreateWindow(_title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ww, wh,
                                   SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE));
    if (!_window) {
        logError(std::string("window: cannot open: ") + SDL_GetError());
        return false;
    }
    _renderer.reset(
        SDL_CreateRenderer(_window.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    // Without a graphics driver the software renderer still shows the game. It is not asked for
    // vsync, which does no harm to the game's speed: the ticks are counted from the clock, not
    // from presents.
    if (!_renderer) _renderer.reset(SDL_CreateRenderer(_window.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!_renderer) {
        logError(std::string("window: no renderer: ") + SDL_GetError());
        return false;
    }
    _input.setWindowSize(ww, wh);
    logInfo("window: \"" + _title + "\" frame " + std::to_string(fw) + "x" + std::to_string(fh) +
            " shown at " + std::to_string(ww) + "x" + std::to_string(wh));
    return true;
}

// Children go before their parents: destroying a renderer also frees its textures, so the other
// order would leave _texture pointing at freed memory. A second call, as when the destructor
// follows run(), finds empty pointers and does nothing.
void DesktopHost::closeWindow() {
    _texture.reset();
    _renderer.reset();
    _window.reset();
}

std::string DesktopHost::wantedTitle() const {
    return _fixedTitle.empty() ? Director::getInstance()->getOpenGLView().getViewName() : _fixedTitle;
}

// True means the event is used up. Releases and repeats of F11 and M also return true, so _input
// sees no part of these keys.
bool DesktopHost::handleWindowKey(const SDL_Event& e) {
    if (e.type != SDL_KEYDOWN && e.type != SDL_KEYUP) return false;
    const SDL_Keycode key = e.key.keysym.sym;
    if (key != SDLK_F11 && key != SDLK_m) return false;
    if (e.type == SDL_KEYUP || e.key.repeat) return true; // a held key is one press
    if (key == SDLK_F11) {
        _fullscreen = !_fullscreen;
        SDL_SetWindowFullscreen(_window.get(), _fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        int w = 0, h = 0;
        // The new size is read back at once, so that _input need not wait for the size event to
        // come through the queue.
        SDL_GetWindowSize(_window.get(), &w, &h);
        _input.setWindowSize(w, h);
        logInfo(std::string("window: full screen ") + (_fullscreen ? "on" : "off"));
    } else {
        AudioEngine* audio = AudioEngine::getInstance();
        audio->setMute(!audio->isMute());
        logInfo(std::string("window: sound ") + (audio->isMute() ? "off" : "on"));
    }
    return true;
}

void DesktopHost::present() {
    const View& view = Director::getInstance()->getOpenGLView();
    if (wantedTitle() != _title) {
        _title = wantedTitle();
        SDL_SetWindowTitle(_window.get(), _title.c_str());
    }
    int fw = static_cast<int>(view.getFrameSize().width);
    int fh = static_cast<int>(view.getFrameSize().height);
    if (_source) _source->pictureSize(fw, fh, fw, fh); // SDL_RenderCopy stretches it to the window
    bool fresh = false;                                // a new texture holds no picture yet
    // If creation fails, _texture stays empty and the next present() tries again, even though the
    // size fields already match.
    if (_source && (!_texture || fw != _textureW || fh != _textureH)) {
        fresh = true;
        _texture.reset(); // given back before its successor is made
        _texture.reset(SDL_CreateTexture(_renderer.get(), SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STREAMING, fw, fh));
        // The frame is the screen: copied as it is, never blended over the window's black (SDL
        // would blend a texture with alpha, taking its premultiplied colours for straight ones).
        if (_texture) SDL_SetTextureBlendMode(_texture.get(), SDL_BLENDMODE_NONE);
        _textureW = fw;
        _textureH = fh;
    }
    SDL_SetRenderDrawColor(_renderer.get(), 0, 0, 0, 255);
    // The whole target is cleared on each present, since SDL does not keep the back buffer's
    // content and the picture may leave bars uncovered.
    SDL_RenderClear(_renderer.get());
    void* pixels = nullptr;
    int pitch = 0;
    if (_source && _texture) {
        // Only the part of the picture that changed goes to the texture: a still frame costs nothing.
        const PixelBox all{0, 0, fw, fh};
        // Clipping keeps the locked rectangle inside the texture. x1 and y1 lie just past the box:
        // x0 = 10 and x1 = 30 give a width of 20.
        PixelBox changed = _source->drawFrame(fw, fh).intersect(all);
        if (fresh) changed = all;
        const SDL_Rect rect{changed.x0, changed.y0, changed.x1 - changed.x0, changed.y1 - changed.y0};
        // Locked pixels are write-only and may hold anything, so copyFrame has to fill the whole
        // box. `pitch` is the length of a row in bytes, not in pixels.
        if (!changed.empty() && SDL_LockTexture(_texture.get(), &rect, &pixels, &pitch) == 0) {
            _source->copyFrame(changed, static_cast<std::uint32_t*>(pixels), pitch);
            SDL_UnlockTexture(_texture.get());
        }
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(_renderer.get(), &ow, &oh);
        const DesktopInput::Viewport v = DesktopInput::letterbox(ow, oh, fw, fh);
        const SDL_Rect dst{static_cast<int>(std::lround(v.x)), static_cast<int>(std::lround(v.y)),
                           static_cast<int>(std::lround(v.w)), static_cast<int>(std::lround(v.h))};
        SDL_RenderCopy(_renderer.get(), _texture.get(), nullptr, &dst);
    }
    SDL_RenderPresent(_renderer.get());
}

// Minimizing can bring several events (minimized, hidden, the app event); the flag lets the app
// hear of it once. Input is cancelled before the app is told.
void DesktopHost::enterBackground() {
    if (_background) return;
    _background = true;
    _input.cancelAll();
    _app.applicationDidEnterBackground();
}

// The shown event of a newly opened window finds _background false and does not reach the app.
void DesktopHost::enterForeground() {
    if (!_background) return;
    _background = false;
    _app.applicationWillEnterForeground();
}

void DesktopHost::handleWindowEvent(const SDL_Event& e) {
    switch (e.window.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
        enterBackground();
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
        enterForeground();
        break;
    case SDL_WINDOWEVENT_CLOSE:
        _quit = true;
        break;
    // SDL sends this for every change of size, whether by the user or by a call, while its RESIZED
    // event leaves out the latter.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        _input.setWindowSize(e.window.data1, e.window.data2);
        break;
    default:
        break;
    }
}

void DesktopHost::handleEvent(const SDL_Event& e) {
    if (e.type == SDL_QUIT)
        _quit = true;
    else if (e.type == SDL_WINDOWEVENT)
        handleWindowEvent(e);
    else if (e.type == SDL_APP_WILLENTERBACKGROUND)
        enterBackground();
    else if (e.type == SDL_APP_WILLENTERFOREGROUND)
        enterForeground();
    else if (!handleWindowKey(e))
        _input.handle(e);
}

// Acceleration goes first so that the step about to run already sees it.
void DesktopHost::tick() {
    _input.sendAcceleration();
    Director::getInstance()->tick();
}

// The order matters: a missing display is reported before the app launches, the options are in
// place when it does, and the window comes last because its size and title are read from the
// Director's view. Returns 1 when any of these steps fails, 0 after a normal end.
int DesktopHost::run() {
    std::string reason;
    if (!openDisplay(reason)) {
        logError("window: " + reason);
        return 1;
    }
    _options.applyToEngine();
    if (!_app.applicationDidFinishLaunching()) return 1;
    if (!openWindow()) return 1;

    if (_lockstep)
        runLockstep();
    else
        runRealTime();
    logInfo(_quit ? "window: closed" : "window: the app asked to end");
    closeWindow();
    return 0;
}

void DesktopHost::runRealTime() {
    Director* director = Director::getInstance();
    FrameStepper stepper(director->getAnimationInterval(), kMaxStepsPerFrame);
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    while (!_quit && !director->isEndRequested()) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            handleEvent(e);
        const Uint64 now = SDL_GetPerformanceCounter();
        const int steps = stepper.advance((now - last) / frequency);
        last = now;
        // The end request is checked between steps, so no further tick runs once a tick has asked
        // to end.
        for (int i = 0; i < steps && !director->isEndRequested(); ++i)
            tick();
        // In the background ticks go on but nothing is drawn, and the delay keeps the loop from
        // spinning. The wait is cut to whole milliseconds and is at least one: 0.0125 s gives 12,
        // 0.0004 s gives 1.
        if (steps > 0 && !_background)
            present();
        else
            SDL_Delay(static_cast<Uint32>(std::max(1.0, stepper.untilNextStep() * 1000.0)));
    }
}

// No clock is read here: between events the loop sleeps in SDL_WaitEvent, and the game's time
// moves only with the tick key.
void DesktopHost::runLockstep() {
    Director* director = Director::getInstance();
    long long ticks = 0;
    SDL_Event e;
    // Every event in the order it came: the input the replay gave before a tick's key is the
    // input of that tick, as the headless run that wrote the trace delivered it.
    while (!_quit && !director->isEndRequested() && SDL_WaitEvent(&e)) {
        const bool key = e.type == SDL_KEYDOWN || e.type == SDL_KEYUP;
        const SDL_Keycode sym = key ? e.key.keysym.sym : SDLK_UNKNOWN;
        // The releases of both keys match no branch below and are dropped, so the game never sees
        // the replay's own keys.
        if (sym != kLockstepTickKey && sym != kLockstepShowKey) {
            handleEvent(e);
        } else if (e.type == SDL_KEYDOWN && sym == kLockstepTickKey) {
            tick(); // keys pressed fast are seen as held and repeated: each press is a tick all the same
            ++ticks;
        } else if (e.type == SDL_KEYDOWN) {
            present();
            logInfo("window: lockstep tick " + std::to_string(ticks) + " shown");
        }
    }
}

} // namespace eng
