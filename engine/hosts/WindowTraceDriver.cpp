/*
 * Turns a script's touches, tilt and keys into SDL mouse and key events, feeds them to its own
 * DesktopInput and writes each as a line of the trace. Positions arrive as design points and
 * become whole window pixels. A first finger is held back until a second finger, another input or
 * the tick settles which button plays it. Ticks are counted and written as one line ahead of the
 * next event, so the trace keeps the order of play. What the window cannot play is noted in
 * _unplayable and the run goes on.
 */
#include "engine/hosts/WindowTraceDriver.h"

#include "engine/scene/Director.h"

#include <SDL_events.h>

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// Below this the mirrored pair's vector is too short to turn by whole pixels.
constexpr float kShortestPair = 24;

// The window tilts by tenths: a script's tilt is held at the first tenth at least as far, so that a
// tilt that pours still pours (0.62 is 0.7 in the window).
int windowTiltTenths(double x) {
    // The 1e-6 absorbs rounding: a quotient of 3.0000001 stays 3 tenths instead of becoming 4.
    const double tenths = std::ceil(std::abs(x) / DesktopInput::kTiltStep - 1e-6);
    const double most = DesktopInput::kTiltLimit / DesktopInput::kTiltStep;
    return static_cast<int>(std::copysign(std::min(tenths, most), x));
}

// Whole tenths let the loops in deliverAcceleration() compare integers, so a tilt off by a
// rounding error still counts as reached.
int tenthsOf(double tilt) {
    return static_cast<int>(std::lround(tilt / DesktopInput::kTiltStep));
}

const char* buttonName(int button) {
    return button == SDL_BUTTON_RIGHT ? "right" : "left";
}
} // namespace

WindowTraceDriver::WindowTraceDriver(std::ostream& trace) : _trace(trace) {
    const Size frame = Director::getInstance()->getOpenGLView().getFrameSize();
    _frameW = static_cast<int>(frame.width);
    _frameH = static_cast<int>(frame.height);
    _input.setWindowSize(_frameW, _frameH);
    _trace << "window-trace frame " << _frameW << 'x' << _frameH << '\n';
}

WindowTraceDriver::~WindowTraceDriver() {
    // The last ticks are written here, so the stream must outlive the driver, which holds only a
    // reference to it.
    finish();
}

void WindowTraceDriver::markUnplayable(const std::string& reason) {
    if (_unplayable.empty()) _unplayable = reason + " (the window's mouse cannot play it)";
}

void WindowTraceDriver::noteShot(const std::string& name) {
    line("shot " + name);
}

void WindowTraceDriver::finish() {
    flushTicks();
    _trace.flush();
}

bool WindowTraceDriver::isTouching(int id) const {
    // A finger held back counts as touching already, although no button is down yet.
    if (id == 0) return _button != 0 || _pendingDown;
    return id == 1 && _pair;
}

Vec2 WindowTraceDriver::toFrame(Vec2 design) const {
    return Director::getInstance()->getOpenGLView().designToFrame(design);
}

WindowTraceDriver::Pixel WindowTraceDriver::pixelOf(Vec2 frame) const {
    // In a frame 640 wide, 639.6 rounds to 640 and is clamped to 639, the last column.
    return {std::clamp(static_cast<int>(std::lround(frame.x)), 0, _frameW - 1),
            std::clamp(static_cast<int>(std::lround(frame.y)), 0, _frameH - 1)};
}

void WindowTraceDriver::line(const std::string& text) {
    // The ticks played so far go first; otherwise the replay would hear this event too early.
    flushTicks();
    _trace << text << '\n';
}

void WindowTraceDriver::flushTicks() {
    if (_ticks == 0) return;
    _trace << "tick " << _ticks << '\n';
    _ticks = 0;
}

void WindowTraceDriver::moveTo(Pixel p) {
    // An empty _pointer equals no pixel, so the first move is sent even when it goes to 0, 0.
    if (_pointer == p) return;
    _pointer = p;
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = p.x;
    e.motion.y = p.y;
    _input.handle(e);
    line("move " + std::to_string(p.x) + ' ' + std::to_string(p.y));
}

void WindowTraceDriver::press(bool mirrored) {
    // Set before sendButton(), which reads it; release() clears it only after sending. The mouse
    // must have been moved once by then, since the event takes its position from _pointer.
    _button = mirrored ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT;
    sendButton(true);
}

void WindowTraceDriver::release() {
    sendButton(false);
    _button = 0;
}

void WindowTraceDriver::sendButton(bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = static_cast<Uint8>(_button);
    e.button.x = _pointer->x;
    e.button.y = _pointer->y;
    _input.handle(e);
    line(std::string(down ? "down " : "up ") + buttonName(_button));
}

void WindowTraceDriver::pressKey(int sdlKey, const char* name) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sdlKey;
    _input.handle(e);
    line(std::string("key ") + name);
}

bool WindowTraceDriver::inFrame(Vec2 frame) const {
    // True just where pixelOf() has nothing to clamp: in a frame 640 wide, 639.4 rounds to 639 and
    // is inside, 639.5 rounds to 640 and is not.
    return frame.x > -0.5f && frame.y > -0.5f && frame.x < _frameW - 0.5f && frame.y < _frameH - 0.5f;
}

void WindowTraceDriver::pressPending() {
    if (!_pendingDown) return;
    if (!inFrame(*_pendingDown)) markUnplayable("a finger put down outside the frame");
    moveTo(pixelOf(*_pendingDown));
    _pendingDown.reset();
    press(false);
}

void WindowTraceDriver::movePair() {
    const Vec2 now = _pair->first - _pair->second;
    const Vec2 start = _pair->startVector;
    const float turned = std::atan2(start.cross(now), start.dot(now));
    // The pair grows by pixels, not by ratio: fingers going from 100 to 150 apart take a window
    // pair of 200 to 250. The floor of 1 keeps a strong pinch from making the length negative,
    // which would flip the pair to the other side.
    const float length = std::max(1.0f, _pair->windowVector.length() + now.length() - start.length());
    const Vec2 vector = _pair->windowVector.normalized().rotated(turned) * length;
    // The inverse of the vector taken in fingerDown(): in a 640 x 480 frame, (0, 250) puts the
    // mouse at (320, 365).
    moveTo(pixelOf((vector + Vec2(static_cast<float>(_frameW), static_cast<float>(_frameH))) * 0.5f));
}

void WindowTraceDriver::fingerDown(int id, Vec2 frame) {
    if (id == 0) {
        if (_button != 0) release(); // a finger put down again: its old touch ends first
        _pendingDown = frame;
        return;
    }
    // A pair can start only while the first finger is held back; once that is pressed, the left
    // button is down and cannot become the right one.
    if (id != 1 || !_pendingDown || _pair) {
        markUnplayable("finger " + std::to_string(id) + " besides the first");
        return;
    }
    // Two fingers down together: the right button, the second finger mirrored around the centre.
    if (!inFrame(*_pendingDown)) markUnplayable("a finger put down outside the frame");
    const Pixel p = pixelOf(*_pendingDown);
    moveTo(p);
    press(true);
    const Vec2 mouse(static_cast<float>(p.x), static_cast<float>(p.y));
    // The mirrored finger is at frame - mouse, so the difference is twice the mouse less the
    // frame: (420, 240) in 640 x 480 gives (200, 0). It starts from the rounded pixel, where the
    // mouse really is.
    const Vec2 window = mouse * 2 - Vec2(static_cast<float>(_frameW), static_cast<float>(_frameH));
    _pair = Pair{*_pendingDown, frame, *_pendingDown - frame, window};
    _pendingDown.reset();
    if (window.length() < kShortestPair) markUnplayable("two fingers on a node at the window's centre");
}

void WindowTraceDriver::fingerMove(int id, Vec2 frame) {
    if (_pair) {
        (id == 0 ? _pair->first : _pair->second) = frame;
        return; // the mouse follows once before the tick
    }
    if (id != 0) return;
    // The press comes first, so that a drag starts where the finger landed and not where it has
    // moved to.
    pressPending();
    if (_button != 0) moveTo(pixelOf(frame));
}

void WindowTraceDriver::fingerUp(int id, Vec2 frame) {
    if (_pair) {
        // One button carries both fingers, so the first finger's lift ends the pair.
        if (id != 0) {
            markUnplayable("the second finger lifted before the first");
            return;
        }
        _pair->first = frame;
        movePair();
        release();
        _pair.reset();
        return;
    }
    // After the first finger has ended a pair, the second one's lift arrives here and needs
    // nothing.
    if (id != 0) return;
    pressPending();
    if (_button == 0) return;
    moveTo(pixelOf(frame));
    release();
}

void WindowTraceDriver::deliverTouch(EventTouch::EventCode code, int id, Vec2 point) {
    const Vec2 frame = toFrame(point);
    switch (code) {
    case EventTouch::EventCode::BEGAN:
        fingerDown(id, frame);
        break;
    case EventTouch::EventCode::MOVED:
        fingerMove(id, frame);
        break;
    case EventTouch::EventCode::ENDED:
        fingerUp(id, frame);
        break;
    case EventTouch::EventCode::CANCELLED: // lifted where it is
        fingerUp(id, _pair ? (id == 0 ? _pair->first : _pair->second)
                           : Vec2(static_cast<float>(_pointer ? _pointer->x : 0),
                                  static_cast<float>(_pointer ? _pointer->y : 0)));
        break;
    }
}

void WindowTraceDriver::deliverAcceleration(double x, double, double) {
    pressPending();
    // Capped at DesktopInput's limit, which keeps the target within the window's range. From
    // level, 0.62 takes seven presses of Right. Only the sideways tilt is played; the other two
    // axes are ignored.
    const int wanted = windowTiltTenths(x);
    while (tenthsOf(_input.tiltX()) < wanted)
        pressKey(SDLK_RIGHT, "Right");
    while (tenthsOf(_input.tiltX()) > wanted)
        pressKey(SDLK_LEFT, "Left");
    _tiltedThisTick = true;
}

void WindowTraceDriver::deliverKey(KeyCode code) {
    pressPending();
    if (code == KeyCode::KEY_BACK)
        pressKey(SDLK_ESCAPE, "Escape");
    else
        markUnplayable("the key " + std::to_string(static_cast<int>(code)));
}

void WindowTraceDriver::beforeTick() {
    // Presses, pair moves and the levelling key all come before the tick is counted, so their
    // lines stand ahead of it in the trace. Three quiet ticks and then a tap give "tick 3", the
    // move and "down left".
    pressPending();
    if (_pair) movePair();
    // A device let go of is level again: the tilt is held only while a script tilts.
    if (!_tiltedThisTick && tenthsOf(_input.tiltX()) != 0) pressKey(SDLK_UP, "Up");
    _tiltedThisTick = false;
    _input.sendAcceleration();
    ++_ticks;
}

} // namespace eng
