/*
 * Converts SDL events into touches, back-key presses and tilt samples for a HeadlessDriver.
 * handle() sorts each event by type; a pointer position then goes from window pixels to frame
 * pixels and, in touch(), which mouse and screen fingers share, on to design coordinates. Arrow
 * keys and the wheel only change a stored tilt, which reaches the game when sendAcceleration() is
 * called. Positions follow the letterbox only once setWindowSize() has been given a size, and it
 * must be kept up to date with the window.
 */
#include "engine/hosts/DesktopInput.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"

#include <SDL_events.h>
#include <SDL_touch.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace eng {

namespace {
// Ids 0 and 1 belong to the mouse and its mirrored finger, so a screen touch never takes over one
// of those.
constexpr int kFirstScreenFinger = 2;

// codeName() uses these values as indexes, so the order here and the order of its names must stay
// the same.
enum TouchCode { Began, Moved, Ended, Cancelled };
const char* codeName(int code) {
    static const char* names[] = {"began", "moved", "ended", "cancelled"};
    return names[code];
}

Size frameSize() {
    return Director::getInstance()->getOpenGLView().getFrameSize();
}
} // namespace

void DesktopInput::setWindowSize(int w, int h) {
    _windowW = w;
    _windowH = h;
}

Vec2 DesktopInput::toDesign(float frameX, float frameY) const {
    return Director::getInstance()->getOpenGLView().frameToDesign({frameX, frameY});
}

// The smaller of the two ratios decides the scale. A 640 × 960 frame in a 1920 × 1080 window gets
// min(3, 1.125) = 1.125, so it is shown 720 × 1080 at x = 600, y = 0. A size of zero or less
// returns before the divisions.
DesktopInput::Viewport DesktopInput::letterbox(int windowW, int windowH, double frameW, double frameH) {
    if (windowW <= 0 || windowH <= 0 || frameW <= 0 || frameH <= 0) return {0, 0, frameW, frameH};
    const double s = std::min(windowW / frameW, windowH / frameH);
    const double w = frameW * s, h = frameH * s;
    return {(windowW - w) / 2, (windowH - h) / 2, w, h};
}

// The inverse of letterbox(): with a 640 × 960 frame in a 1920 × 1080 window, x = 960 gives (960 -
// 600) * 640 / 720 = 320, the frame's middle. Until a window size is set, the point is taken as
// frame pixels already.
Vec2 DesktopInput::windowToFrame(double x, double y) const {
    const Size f = frameSize();
    if (_windowW <= 0 || _windowH <= 0) return {static_cast<float>(x), static_cast<float>(y)};
    const Viewport v = letterbox(_windowW, _windowH, f.width, f.height);
    return {static_cast<float>((x - v.x) * f.width / v.w), static_cast<float>((y - v.y) * f.height / v.h)};
}

Vec2 DesktopInput::mouseToFrame(int x, int y) const {
    return windowToFrame(x, y);
}

// A cancel passes on no position, so for it the point serves only the log line.
void DesktopInput::touch(int code, int id, Vec2 frame) {
    const Vec2 p = toDesign(frame.x, frame.y);
    switch (code) {
    case Began:
        _inject.touchDown(id, p);
        break;
    case Moved:
        _inject.touchMove(id, p);
        break;
    case Ended:
        _inject.touchUp(id, p);
        break;
    default:
        _inject.touchCancel(id);
        break;
    }
    if (_log) {
        char line[96];
        std::snprintf(line, sizeof line, "input: touch %s %d at (%.1f, %.1f)", codeName(code), id, p.x, p.y);
        logInfo(line);
    }
}

// True also covers input that is deliberately dropped, such as synthesised events, key releases
// and keys without a use here.
bool DesktopInput::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID) return true; // made by SDL from a touch
        if (e.type == SDL_MOUSEBUTTONDOWN)
            mouseDown(e.button.button, mouseToFrame(e.button.x, e.button.y), _ctrlHeld && _ctrlHeld());
        else
            mouseUp(e.button.button, mouseToFrame(e.button.x, e.button.y));
        return true;
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) mouseMove(mouseToFrame(e.motion.x, e.motion.y));
        return true;
    case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) return true;
        const int flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
        // Sideways scrolling counts only when there is no vertical movement. A flipped wheel has
        // its sign turned back: y = 2 becomes -2 notches, a tilt change of -0.2.
        const int notches = (e.wheel.y != 0 ? e.wheel.y : e.wheel.x) * flip;
        if (notches != 0) tilt(notches * kTiltStep);
        return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        if (e.tfinger.touchId != SDL_MOUSE_TOUCHID) finger(e.tfinger, e.type); // else made from the mouse
        return true;
    case SDL_KEYDOWN:
        keyDown(e.key);
        return true;
    case SDL_KEYUP:
        return true;
    default:
        return false;
    }
}

void DesktopInput::mouseDown(int button, Vec2 frame, bool ctrl) {
    if (_mouseButton != 0) return; // one button drives the fingers at a time
    if (button != SDL_BUTTON_LEFT && button != SDL_BUTTON_RIGHT) return;
    _mouseButton = button;
    // Decided once per press: letting go of ctrl during a drag leaves finger 1 down until the
    // button is released. In a 640 × 960 frame, a press at (100, 200) puts it at (540, 760).
    _mirrored = button == SDL_BUTTON_RIGHT || ctrl;
    touch(Began, 0, frame);
    if (_mirrored) {
        const Size f = frameSize();
        touch(Began, 1, {f.width - frame.x, f.height - frame.y});
    }
}

void DesktopInput::mouseMove(Vec2 frame) {
    if (_mouseButton == 0) return;
    touch(Moved, 0, frame);
    if (_mirrored) {
        const Size f = frameSize();
        touch(Moved, 1, {f.width - frame.x, f.height - frame.y});
    }
}

void DesktopInput::mouseUp(int button, Vec2 frame) {
    // Releasing a button that was ignored on its way down, or one already cancelled by
    // cancelAll(), ends nothing.
    if (button != _mouseButton) return;
    _mouseButton = 0;
    touch(Ended, 0, frame);
    if (_mirrored) {
        const Size f = frameSize();
        touch(Ended, 1, {f.width - frame.x, f.height - frame.y});
    }
    _mirrored = false;
}

void DesktopInput::finger(const SDL_TouchFingerEvent& e, std::uint32_t type) {
    // Touch positions are fractions of the window.
    const Size f = frameSize();
    const Vec2 frame = _windowW > 0 && _windowH > 0 ? windowToFrame(e.x * _windowW, e.y * _windowH)
                                                    : Vec2{e.x * f.width, e.y * f.height};
    const auto key =
        std::make_pair(static_cast<std::int64_t>(e.touchId), static_cast<std::int64_t>(e.fingerId));
    auto it = _fingers.find(key);
    if (type == SDL_FINGERDOWN) {
        if (it != _fingers.end()) return;
        // The lowest free id, so ids stay small as fingers come and go.
        int id = kFirstScreenFinger;
        // With ids 2, 3 and 4 down and 3 then lifted, the next finger gets 3.
        while (std::any_of(_fingers.begin(), _fingers.end(), [id](const auto& f) { return f.second == id; }))
            ++id;
        _fingers[key] = id;
        touch(Began, id, frame);
        return;
    }
    if (it == _fingers.end()) return;
    // Copied out first, because erasing the entry invalidates the iterator.
    const int id = it->second;
    if (type == SDL_FINGERUP) _fingers.erase(it);
    touch(type == SDL_FINGERUP ? Ended : Moved, id, frame);
}

// Clearing the state as well means that later moves and releases of these fingers find nothing to
// act on. The tilt is left as it is.
void DesktopInput::cancelAll() {
    if (_mouseButton != 0) {
        touch(Cancelled, 0, {});
        if (_mirrored) touch(Cancelled, 1, {});
        _mouseButton = 0;
        _mirrored = false;
    }
    for (const auto& [key, id] : _fingers)
        touch(Cancelled, id, {});
    _fingers.clear();
}

void DesktopInput::keyDown(const SDL_KeyboardEvent& e) {
    switch (e.keysym.sym) {
    case SDLK_ESCAPE:
    case SDLK_BACKSPACE:
    case SDLK_AC_BACK:
        if (e.repeat) return; // a held key is one press
        _inject.key(KeyCode::KEY_BACK);
        if (_log) logInfo("input: key back");
        return;
    case SDLK_LEFT:
        tilt(-kTiltStep);
        return;
    case SDLK_RIGHT:
        tilt(kTiltStep);
        return;
    case SDLK_UP:
    case SDLK_DOWN:
        // Goes through tilt() with the opposite of the current value, so the hold time and the log
        // are handled as for any other change.
        tilt(-_tiltX); // back to level
        return;
    default:
        return;
    }
}

// From 1.0, another step right gives 11 steps, 1.1, which is clamped to 1.0. Even such a press
// restarts the hold time.
void DesktopInput::tilt(double delta) {
    // Rounded to the step so repeated presses land exactly on 0 and on the limits.
    const double steps = std::round((_tiltX + delta) / kTiltStep);
    _tiltX = std::clamp(steps * kTiltStep, -kTiltLimit, kTiltLimit);
    _tiltHeld = 0;
    if (_log) {
        char line[48];
        std::snprintf(line, sizeof line, "input: tilt x %.2f", _tiltX);
        logInfo(line);
    }
}

// Each call adds one animation interval to the hold time, so it must run exactly once per tick; at
// 1/60 s a tilt lasts until the 240th call, which already sends the level sample. The small
// tolerance keeps rounding in the sum from delaying that by a tick. A tilt of 0.6 is sent with z =
// -0.8, keeping the total pull at 1 g.
void DesktopInput::sendAcceleration() {
    if (_tiltX != 0) {
        _tiltHeld += Director::getInstance()->getAnimationInterval();
        if (_tiltHeld >= kTiltHoldSeconds - 1e-9) {
            _tiltX = 0;
            _tiltHeld = 0;
            if (_log) logInfo("input: tilt x 0.00 (left alone, level again)");
        }
    }
    // A device turned about its long axis: gravity moves from z into x.
    _inject.accelerate(_tiltX, 0.0, -std::sqrt(std::max(0.0, 1.0 - _tiltX * _tiltX)));
}

} // namespace eng
