#ifdef __EMSCRIPTEN__

#include "engine/hosts/WebHost.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/TypeName.h"
#include "engine/hosts/Application.h"
#include "engine/hosts/DeviceTilt.h"
#include "engine/hosts/Screenshot.h"
#include "engine/platform/WebPage.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <SDL_events.h>
#include <emscripten.h>
#include <emscripten/html5.h>
#ifdef __wasm_simd128__
#include <wasm_simd128.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace eng {

namespace {
constexpr double kPhoneAspect = 19.5 / 9.0; // height / width of a phone's frame
constexpr double kTabletAspect = 4.0 / 3.0; // and of a tablet's
constexpr SDL_TouchID kScreenTouch = 1;     // the page's touches, as one touch device

EM_JS(int, mm_window_width, (), { return window.innerWidth | 0; });
EM_JS(int, mm_window_height, (), { return window.innerHeight | 0; });
// The sensors' readings with the screen's rotation, to mm_web_motion and mm_web_orientation
// below. Listened to here rather than through emcc's own callbacks: those give a reading the
// browser has not got (a desktop browser's sensors) as zeros, and their motion event never says
// which of its fields it holds.
// clang-format off
EM_JS(void, mm_listen_sensors, (), {
    function angle() {
        return (screen.orientation ? screen.orientation.angle : window.orientation) || 0;
    }
    addEventListener("devicemotion", function(e) {
        var g = e.accelerationIncludingGravity;
        if (g && g.x != null && g.y != null && g.z != null) Module._mm_web_motion(g.x, g.y, g.z, angle());
    });
    addEventListener("deviceorientation", function(e) {
        if (e.beta != null && e.gamma != null) Module._mm_web_orientation(e.beta, e.gamma, angle());
    });
});
// clang-format on

WebHost* host(void* user) {
    return static_cast<WebHost*>(user);
}

WebHost* g_page = nullptr; // the page's host, for the tests' calls below

// The `box` of a frame `w` pixels wide: cairo's premultiplied 0xAARRGGBB words (B, G, R, A bytes
// in memory) as the canvas's R, G, B, A bytes, its rows packed in `out`; the frame is shown
// opaque, as the window shows it. Four pixels a step.
void canvasPixels(const unsigned char* src, int stride, int w, const PixelBox& box, std::uint8_t* out) {
    for (int y = box.y0; y < box.y1; ++y) {
        const unsigned char* row = src + std::size_t(y) * stride;
        std::uint8_t* to = out + std::size_t(y) * w * 4;
        int x = box.x0;
#ifdef __wasm_simd128__
        const v128_t opaque = wasm_i32x4_splat(int(0xff000000u));
        for (; x + 4 <= box.x1; x += 4) {
            const v128_t p = wasm_v128_load(row + x * 4);
            const v128_t rgba =
                wasm_i8x16_shuffle(p, p, 2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
            wasm_v128_store(to + x * 4, wasm_v128_or(rgba, opaque));
        }
#endif
        for (; x < box.x1; ++x) {
            std::uint32_t p;
            std::memcpy(&p, row + x * 4, 4);
            to[x * 4 + 0] = std::uint8_t(p >> 16);
            to[x * 4 + 1] = std::uint8_t(p >> 8);
            to[x * 4 + 2] = std::uint8_t(p);
            to[x * 4 + 3] = 255;
        }
    }
}

// A string as a JSON string's contents.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) >= 0x20) out += c;
    }
    return out + "\"";
}
} // namespace

WebHost::WebHost(Application& app, const HostOptions& options, bool followScreen)
    : _app(app), _options(options), _followScreen(followScreen),
      _input(false, [] { return (SDL_GetModState() & KMOD_CTRL) != 0; }),
      _stepper(Director::getInstance()->getAnimationInterval(), kMaxStepsPerFrame) {
    g_page = this;
}

Size WebHost::screenFrame(double w, double h, double pixelRatio) {
    w = std::max(1.0, w), h = std::max(1.0, h);
    const double aspect = std::max(w, h) / std::min(w, h) >= kPhoneShape ? kPhoneAspect : kTabletAspect;
    // The portrait frame as large as the window holds it, in device pixels.
    const double cssW = std::min(w, h / aspect);
    const double px = std::max(1.0, std::round(cssW * std::max(1.0, pixelRatio)));
    return {float(px), float(std::round(px * aspect))};
}

int WebHost::run() {
    _windowW = mm_window_width();
    _windowH = mm_window_height();
    if (_followScreen) {
        _options.frame = screenFrame(_windowW, _windowH, emscripten_get_device_pixel_ratio());
        _phoneAspect = _options.frame.height / _options.frame.width;
    }
    _options.applyToEngine();
    if (!_app.applicationDidFinishLaunching()) return 1;
    installListeners();
    layout();
    _last = emscripten_get_now();
    logInfo("page: frame " + std::to_string(int(_options.frame.width)) + "x" +
            std::to_string(int(_options.frame.height)));
    // The browser calls frame() before each repaint; main() returns and the page goes on.
    emscripten_set_main_loop_arg(frameCallback, this, 0, false);
    return 0;
}

void WebHost::frameCallback(void* self) {
    host(self)->frame();
}

void WebHost::frame() {
    Director* director = Director::getInstance();
    if (director->isEndRequested()) {
        emscripten_cancel_main_loop();
        web::showMessage("Mellowmug has ended. Reload the page to play again.");
        return;
    }
    if (_testClock) return; // advance() moves the game on
    const double now = emscripten_get_now();
    const int steps = _stepper.advance((now - _last) / 1000.0);
    _last = now;
    for (int i = 0; i < steps && !director->isEndRequested(); ++i) {
        sendTilt();
        director->tick();
    }
    if (steps > 0 && !_background) present();
}

void WebHost::advance(double seconds) {
    Director* director = Director::getInstance();
    const long ticks = std::lround(seconds / director->getAnimationInterval());
    for (long i = 0; i < ticks && !director->isEndRequested(); ++i) {
        sendTilt();
        director->tick();
    }
    if (!_background) present();
}

void WebHost::presentTimed() {
    const double start = emscripten_get_now();
    present();
    _frameTimes.push_back(emscripten_get_now() - start);
}

std::string WebHost::describeNode(const std::string& name) const {
    HeadlessDriver finder;
    Scene* scene = finder.runningScene();
    std::string json = "{\"scene\":" + quoted(scene ? typeName(*scene) : "");
    const Node* node = finder.find(name);
    if (!node) return json + ",\"found\":false}";
    // The node's box on the page: its corners in the world, then in frame pixels, then in CSS
    // pixels of the canvas as it is placed.
    const View& view = Director::getInstance()->getOpenGLView();
    const Size f = view.getFrameSize(), c = node->getContentSize();
    const DesktopInput::Viewport v = DesktopInput::letterbox(_windowW, _windowH, f.width, f.height);
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (const Vec2 corner : {Vec2{0, 0}, Vec2{c.width, 0}, Vec2{0, c.height}, Vec2{c.width, c.height}}) {
        const Vec2 px = view.designToFrame(node->convertToWorldSpace(corner));
        const double x = v.x + px.x * v.w / f.width, y = v.y + px.y * v.h / f.height;
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
    const bool visible = node->isVisibleInTree() && node->getDisplayedOpacity() > 0;
    char box[256];
    std::snprintf(box, sizeof box,
                  ",\"found\":true,\"visible\":%s,\"x\":%.1f,\"y\":%.1f,\"w\":%.1f,\"h\":%.1f,"
                  "\"scale\":%.4f,\"rotation\":%.3f}",
                  visible ? "true" : "false", x0, y0, x1 - x0, y1 - y0, node->getScale(),
                  node->getRotation());
    return json + box;
}

const std::uint8_t* WebHost::frameAsShown() {
    const CairoRenderer& renderer = _scene.renderer();
    const int w = renderer.getWidth(), h = renderer.getHeight();
    _shown.assign(std::size_t(w) * h * 4, 0);
    if (renderer.getData())
        canvasPixels(renderer.getData(), renderer.getStride(), w, {0, 0, w, h}, _shown.data());
    return _shown.data();
}

void WebHost::layout() {
    _windowW = std::max(1, mm_window_width());
    _windowH = std::max(1, mm_window_height());
    View& view = Director::getInstance()->getOpenGLView();
    if (_followScreen) {
        // The shape chosen at start is kept (the screens are laid out for it); only its size follows.
        const double ratio = emscripten_get_device_pixel_ratio();
        const double cssW = std::min<double>(_windowW, _windowH / _phoneAspect);
        const float px = float(std::max(1.0, std::round(cssW * std::max(1.0, ratio))));
        const Size frame{px, float(std::round(px * _phoneAspect))};
        if (frame.width != view.getFrameSize().width || frame.height != view.getFrameSize().height)
            view.setFrameSize(frame);
    }
    const Size f = view.getFrameSize();
    const DesktopInput::Viewport v = DesktopInput::letterbox(_windowW, _windowH, f.width, f.height);
    int pw = 0, ph = 0;
    _scene.pictureSize(int(f.width), int(f.height), pw, ph);
    web::placeCanvas(v.x, v.y, v.w, v.h, pw, ph);
    _putWhole = true; // a canvas made anew holds no picture
    _input.setWindowSize(_windowW, _windowH);
    if (!_background) present();
}

void WebHost::present() {
    CairoRenderer& renderer = _scene.renderer();
    renderScene(renderer, *Director::getInstance());
    const unsigned char* src = renderer.getData();
    if (!src) return;
    const int w = renderer.getWidth(), h = renderer.getHeight();
    const PixelBox all{0, 0, w, h};
    // Only the boxes the frame drew again are converted and put on the page, each on its own
    // (they never overlap; their union can be most of the frame for two small boxes far apart),
    // and all of it at a new size.
    const bool whole = _putWhole || _rgba.size() != std::size_t(w) * h * 4;
    _putWhole = false;
    _rgba.resize(std::size_t(w) * h * 4);
    auto put = [&](const PixelBox& drawn) {
        const PixelBox b = drawn.intersect(all);
        if (b.empty()) return;
        canvasPixels(src, renderer.getStride(), w, b, _rgba.data());
        web::putFrame(_rgba.data(), w, h, b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0);
    };
    if (whole) {
        put(all);
        return;
    }
    for (const PixelBox& b : renderer.lastDamage())
        put(b);
}

void WebHost::enterBackground() {
    if (_background) return;
    _background = true;
    _input.cancelAll();
    _app.applicationDidEnterBackground();
}

void WebHost::enterForeground() {
    if (!_background) return;
    _background = false;
    _last = emscripten_get_now(); // the time away is not played
    _app.applicationWillEnterForeground();
}

void WebHost::sense(std::optional<Vec3> pull, bool motion) {
    if (!pull || (_motionSeen && !motion)) return;
    _motionSeen = _motionSeen || motion;
    _sensed = true;
    _tilt = *pull;
}

void WebHost::sendTilt() {
    if (_sensed)
        _sensor.accelerate(_tilt.x, _tilt.y, _tilt.z);
    else
        _input.sendAcceleration();
}

bool WebHost::key(const char* code, bool down, bool repeat) {
    static const struct {
        const char* code;
        SDL_Keycode sym;
    } keys[] = {{"Escape", SDLK_ESCAPE},      {"Backspace", SDLK_BACKSPACE}, {"ArrowLeft", SDLK_LEFT},
                {"ArrowRight", SDLK_RIGHT},   {"ArrowUp", SDLK_UP},          {"ArrowDown", SDLK_DOWN},
                {"BrowserBack", SDLK_AC_BACK}};
    if (std::strcmp(code, "F11") == 0 || std::strcmp(code, "KeyM") == 0) {
        if (!down || repeat) return true; // a held key is one press
        if (code[0] == 'F') {
            web::toggleFullscreen();
        } else {
            AudioEngine* audio = AudioEngine::getInstance();
            audio->setMute(!audio->isMute());
            logInfo(std::string("page: sound ") + (audio->isMute() ? "off" : "on"));
        }
        return true;
    }
    for (const auto& k : keys) {
        if (std::strcmp(code, k.code) != 0) continue;
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.sym = k.sym;
        _input.handle(e);
        return true;
    }
    return false;
}

void WebHost::installListeners() {
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    const char* document = EMSCRIPTEN_EVENT_TARGET_DOCUMENT;

    // Every finger, as a touch screen's fingers (positions as fractions of the window).
    auto touches = [](int type, const EmscriptenTouchEvent* e, void* user) -> EM_BOOL {
        WebHost* self = host(user);
        if (self->_background) return EM_TRUE;
        for (int i = 0; i < e->numTouches; ++i) {
            const EmscriptenTouchPoint& t = e->touches[i];
            if (!t.isChanged) continue;
            SDL_Event ev{};
            ev.type = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? SDL_FINGERDOWN
                      : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? SDL_FINGERMOTION
                                                           : SDL_FINGERUP;
            ev.tfinger.touchId = kScreenTouch;
            ev.tfinger.fingerId = t.identifier;
            ev.tfinger.x = float(double(t.clientX) / self->_windowW);
            ev.tfinger.y = float(double(t.clientY) / self->_windowH);
            self->_input.handle(ev);
        }
        return EM_TRUE; // no scrolling, zooming or mouse events made from the touch
    };
    emscripten_set_touchstart_callback(document, this, false, touches);
    emscripten_set_touchmove_callback(document, this, false, touches);
    emscripten_set_touchend_callback(document, this, false, touches);
    emscripten_set_touchcancel_callback(document, this, false, touches);

    // The mouse as in the window: the left button is a finger, the right one adds the mirrored one.
    auto mouse = [](int type, const EmscriptenMouseEvent* e, void* user) -> EM_BOOL {
        WebHost* self = host(user);
        if (self->_background) return EM_TRUE;
        SDL_Event ev{};
        if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
            ev.type = SDL_MOUSEMOTION;
            ev.motion.x = int(e->clientX);
            ev.motion.y = int(e->clientY);
        } else {
            ev.type = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            ev.button.button = e->button == 2 ? SDL_BUTTON_RIGHT : e->button == 0 ? SDL_BUTTON_LEFT : 0;
            ev.button.x = int(e->clientX);
            ev.button.y = int(e->clientY);
            SDL_SetModState(e->ctrlKey ? KMOD_LCTRL : KMOD_NONE);
        }
        self->_input.handle(ev);
        return EM_TRUE;
    };
    emscripten_set_mousedown_callback(document, this, false, mouse);
    emscripten_set_mousemove_callback(document, this, false, mouse);
    emscripten_set_mouseup_callback(document, this, false, mouse);

    auto wheel = [](int, const EmscriptenWheelEvent* e, void* user) -> EM_BOOL {
        if (e->deltaY == 0) return EM_TRUE;
        SDL_Event ev{};
        ev.type = SDL_MOUSEWHEEL;
        ev.wheel.y = e->deltaY < 0 ? 1 : -1; // away from the player: up
        host(user)->_input.handle(ev);
        return EM_TRUE;
    };
    emscripten_set_wheel_callback(document, this, false, wheel);

    auto keys = [](int type, const EmscriptenKeyboardEvent* e, void* user) -> EM_BOOL {
        return host(user)->key(e->code, type == EMSCRIPTEN_EVENT_KEYDOWN, e->repeat) ? EM_TRUE : EM_FALSE;
    };
    emscripten_set_keydown_callback(window, this, false, keys);
    emscripten_set_keyup_callback(window, this, false, keys);

    // The device's tilt, from the browser's motion and orientation sensors (web/page.js asks
    // for them where a browser wants a grown-up's yes first).
    mm_listen_sensors();

    auto visibility = [](int, const EmscriptenVisibilityChangeEvent* e, void* user) -> EM_BOOL {
        if (e->hidden)
            host(user)->enterBackground();
        else
            host(user)->enterForeground();
        return EM_FALSE;
    };
    emscripten_set_visibilitychange_callback(this, false, visibility);
    auto resized = [](int, const EmscriptenUiEvent*, void* user) -> EM_BOOL {
        host(user)->layout();
        return EM_FALSE;
    };
    emscripten_set_resize_callback(window, this, false, resized);
    auto turned = [](int, const EmscriptenOrientationChangeEvent*, void* user) -> EM_BOOL {
        host(user)->layout();
        return EM_FALSE;
    };
    emscripten_set_orientationchange_callback(this, false, turned);
}

} // namespace eng

// What the browser tests call (Module._mm_web_...): the game moved on by game time under the
// test clock, where a named node is, and the frame the canvas should show.
extern "C" {
EMSCRIPTEN_KEEPALIVE void mm_web_advance(double seconds) {
    if (eng::g_page) eng::g_page->advance(seconds);
}

// The page's sensors (mm_listen_sensors): a motion reading wins over the orientation's.
EMSCRIPTEN_KEEPALIVE void mm_web_motion(double x, double y, double z, double screenAngle) {
    if (eng::g_page) eng::g_page->sense(eng::tilt::fromMotion(x, y, z, screenAngle), true);
}

EMSCRIPTEN_KEEPALIVE void mm_web_orientation(double beta, double gamma, double screenAngle) {
    if (eng::g_page) eng::g_page->sense(eng::tilt::fromOrientation(beta, gamma, screenAngle), false);
}

EMSCRIPTEN_KEEPALIVE const std::uint8_t* mm_web_frame() {
    return eng::g_page ? eng::g_page->frameAsShown() : nullptr;
}

EMSCRIPTEN_KEEPALIVE const char* mm_web_node(const char* name) {
    static std::string answer;
    answer = eng::g_page ? eng::g_page->describeNode(name) : "{}";
    return answer.c_str();
}
}

#endif
