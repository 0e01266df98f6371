// A headless driver whose input reaches the game the way the desktop window's mouse and keys give
// it, and is written down as a trace the real window replays in lockstep, so that both play the
// same game and draw the same frames. It leaves out what one mouse and a keyboard cannot do (a
// third finger, two fingers that are not a pinch or turn, other keys): a run that asks for it is
// marked unplayable. The trace's lines are described in docs/autoplay.md.
#pragma once

#include "engine/hosts/DesktopInput.h"
#include "engine/hosts/HeadlessDriver.h"

#include <optional>
#include <ostream>
#include <string>

namespace eng {

class WindowTraceDriver : public HeadlessDriver {
public:
    // The window is shown at the frame's size (each window pixel a frame pixel): the frame must
    // be set on the view before the driver is made. The trace's first line names the frame.
    explicit WindowTraceDriver(std::ostream& trace);
    ~WindowTraceDriver() override;

    // Why the run cannot be played in the window (the first reason), or empty.
    const std::string& unplayable() const { return _unplayable; }
    void markUnplayable(const std::string& reason);
    // A screenshot of the tick reached: the replay compares the window's frame there.
    void noteShot(const std::string& name);
    // Writes what is still held back (the last ticks); the trace is whole afterwards.
    void finish();

    bool isTouching(int id) const override;

protected:
    void deliverTouch(EventTouch::EventCode code, int id, Vec2 point) override;
    void deliverAcceleration(double x, double y, double z) override;
    void deliverKey(KeyCode code) override;
    void beforeTick() override;

private:
    struct Pixel {
        int x = 0, y = 0;
        bool operator==(const Pixel& o) const { return x == o.x && y == o.y; }
    };
    // A pinch or turn of two fingers, played as the window's pair mirrored around its centre:
    // the mouse goes where the pair's vector turns as the fingers' vector turns and grows by as
    // much as theirs grows.
    struct Pair {
        Vec2 first, second; // the fingers now, frame pixels
        Vec2 startVector;   // first - second as they went down
        Vec2 windowVector;  // the mirrored pair's first - second as it went down
    };

    Vec2 toFrame(Vec2 design) const;
    // The nearest pixel of the window (a finger dragged past its edge stays at the edge).
    Pixel pixelOf(Vec2 frame) const;
    bool inFrame(Vec2 frame) const;
    void line(const std::string& text);
    void flushTicks();
    // The mouse to a pixel (written only when it moves: the window hears no move of no distance).
    void moveTo(Pixel p);
    void press(bool mirrored);
    void release();
    void sendButton(bool down); // the held button's event at the mouse
    void pressKey(int sdlKey, const char* name);
    // The held finger 0 goes down as the left button: no second finger came with it.
    void pressPending();
    void movePair();
    void fingerDown(int id, Vec2 frame);
    void fingerMove(int id, Vec2 frame);
    void fingerUp(int id, Vec2 frame);

    std::ostream& _trace;
    DesktopInput _input;
    int _frameW = 0, _frameH = 0;
    std::optional<Pixel> _pointer;    // where the mouse is, once it has been moved
    int _button = 0;                  // 1 left, 3 right (the mirrored pair), 0 up
    std::optional<Vec2> _pendingDown; // finger 0 down, held back until it is known whether a second follows
    std::optional<Pair> _pair;
    bool _tiltedThisTick = false;
    long long _ticks = 0; // ticks not yet written
    std::string _unplayable;
};

} // namespace eng
