// Drives the engine without a window: runs scenes, advances game time in fixed
// steps and injects input as a device would deliver it. Tests and the
// autoplay host stand on it.
#pragma once

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/events/Event.h"

#include <functional>
#include <map>
#include <string_view>
#include <vector>

namespace eng {

class Node;
class Scene;

class HeadlessDriver {
public:
    HeadlessDriver();
    virtual ~HeadlessDriver();
    HeadlessDriver(const HeadlessDriver&) = delete;
    HeadlessDriver& operator=(const HeadlessDriver&) = delete;

    // Runs `scene` (or replaces the running one) and ticks once so it is on screen.
    void start(Scene* scene);
    // Ticks until `seconds` of game time have passed (rounded to whole ticks, at least one).
    void advance(double seconds);
    void step(int ticks = 1);
    // Called after every tick the driver makes (a benchmark draws each frame there).
    void setAfterTick(std::function<void()> afterTick) { _afterTick = std::move(afterTick); }
    Scene* runningScene() const;
    // Depth-first search of the running scene (a transition's incoming scene too).
    Node* find(std::string_view name) const;
    // World position of a node's centre.
    static Vec2 centreOf(const Node* node);

    // Touches in world points. Ids are fingers; a finger must be down before it moves.
    // Putting down a finger that is already down cancels its old touch first. While the view's
    // multi-touch is off, a finger put down while another is down is not delivered at all.
    // Every host's input comes through here (the desktop window too), so the rule is in one place.
    void touchDown(int id, Vec2 point);
    void touchMove(int id, Vec2 point);
    void touchUp(int id, Vec2 point);
    void touchCancel(int id);
    void touchMove(int id, const std::vector<Vec2>& points);
    // Down, then a move per tick along the straight line over `seconds`, then up.
    void tap(Vec2 point);
    void drag(Vec2 from, Vec2 to, double seconds, bool release = true);
    // Down on the first point, then one move per tick through each following point, then up
    // on the last one (unless `release` is false). Does nothing for an empty path.
    void dragAlong(const std::vector<Vec2>& path, bool release = true, int id = 0);
    void tap(const Node* node) { tap(centreOf(node)); }
    virtual bool isTouching(int id) const { return _touches.count(id) != 0; }

    // One accelerometer sample; dropped while the game has the accelerometer off (Device), as a
    // device drops them, in every host.
    void accelerate(double x, double y, double z = -1.0);
    void key(KeyCode code);
    void backKey() { key(KeyCode::KEY_BACK); }

protected:
    // What reaches the game: a touch, an accelerometer sample, a key pressed and let go, and what
    // comes before each tick. Every method above comes through them; a driver that hands the game
    // its input another way (as the desktop window's mouse and keys, WindowTraceDriver) overrides them.
    virtual void deliverTouch(EventTouch::EventCode code, int id, Vec2 point);
    virtual void deliverAcceleration(double x, double y, double z);
    virtual void deliverKey(KeyCode code);
    virtual void beforeTick() {}

private:
    std::map<int, RefPtr<Touch>> _touches;
    std::function<void()> _afterTick;
};

} // namespace eng
