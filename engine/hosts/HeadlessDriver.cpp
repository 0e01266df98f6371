/*
 * Plays the part of a device for the engine: it starts scenes, runs director ticks, and builds
 * touch, acceleration and key events for the event dispatcher. Touches that are down are kept in
 * _touches by id, so moves and the end reuse the object made at the start. Single touch, key and
 * acceleration calls dispatch at once without a tick, while tap(), drag() and dragAlong() call
 * step() between events so the game runs in between.
 */
#include "engine/hosts/HeadlessDriver.h"

#include "engine/events/EventDispatcher.h"
#include "engine/platform/Device.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"

#include <algorithm>
#include <cmath>

namespace eng {

HeadlessDriver::HeadlessDriver() = default;
HeadlessDriver::~HeadlessDriver() = default;

// A scene still waiting to run counts like a running one, so the new scene then replaces it. The
// closing tick goes straight to the director, without the beforeTick() and _afterTick calls that
// step() makes.
void HeadlessDriver::start(Scene* scene) {
    Director* d = Director::getInstance();
    if (d->getRunningScene() || d->getNextScene())
        d->replaceScene(scene);
    else
        d->runWithScene(scene);
    d->tick();
}

// Rounds to the nearest whole tick, but runs at least one: at 1/60 s, 0.5 seconds is 30 ticks and
// 0 seconds is still 1.
void HeadlessDriver::advance(double seconds) {
    const double interval = Director::getInstance()->getAnimationInterval();
    const int ticks = std::max(1, static_cast<int>(std::llround(seconds / interval)));
    step(ticks);
}

void HeadlessDriver::step(int ticks) {
    Director* d = Director::getInstance();
    for (int i = 0; i < ticks; ++i) {
        beforeTick();
        d->tick();
        if (_afterTick) _afterTick();
    }
}

Scene* HeadlessDriver::runningScene() const {
    return Director::getInstance()->getRunningScene();
}

Node* HeadlessDriver::find(std::string_view name) const {
    Scene* s = runningScene();
    if (!s) return nullptr;
    // During a transition the search covers the incoming scene, not the transition node or the
    // outgoing scene.
    if (auto* t = dynamic_cast<TransitionScene*>(s)) s = t->getInScene();
    if (s->getName() == name) return s;
    return s->findChildByNameRecursive(name);
}

Vec2 HeadlessDriver::centreOf(const Node* node) {
    if (!node) return {};
    const Size sz = node->getContentSize();
    return node->convertToWorldSpace({sz.width * 0.5f, sz.height * 0.5f});
}

void HeadlessDriver::deliverTouch(EventTouch::EventCode code, int id, Vec2 point) {
    RefPtr<Touch> touch;
    if (code == EventTouch::EventCode::BEGAN) {
        // A device never starts a finger twice; end the old touch so its claimer hears of it.
        if (_touches.count(id)) HeadlessDriver::deliverTouch(EventTouch::EventCode::CANCELLED, id, point);
        // With multi-touch off the view knows only the first finger: one that goes down while
        // another is down is never delivered, nor are its moves and its end (it is not kept).
        if (!_touches.empty() && !Director::getInstance()->getOpenGLView().isMultipleTouchEnabled()) return;
        touch = Touch::create(id, point);
        _touches[id] = touch;
    } else {
        auto it = _touches.find(id);
        if (it == _touches.end()) return;
        touch = it->second;
        // A cancel carries no real position, so the touch keeps its last one.
        if (code != EventTouch::EventCode::CANCELLED) touch->moveTo(point);
        // The entry goes before the dispatch, so a listener that sends new input already finds
        // this finger up; the local reference keeps the touch alive until the event is delivered.
        if (code != EventTouch::EventCode::MOVED) _touches.erase(it);
    }
    EventTouch ev(code, {touch.get()});
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&ev);
}

void HeadlessDriver::touchDown(int id, Vec2 p) {
    deliverTouch(EventTouch::EventCode::BEGAN, id, p);
}
void HeadlessDriver::touchMove(int id, Vec2 p) {
    deliverTouch(EventTouch::EventCode::MOVED, id, p);
}
void HeadlessDriver::touchUp(int id, Vec2 p) {
    deliverTouch(EventTouch::EventCode::ENDED, id, p);
}
void HeadlessDriver::touchCancel(int id) {
    deliverTouch(EventTouch::EventCode::CANCELLED, id, {});
}

// Runs one tick after each point, so the game sees every position in a tick of its own.
void HeadlessDriver::touchMove(int id, const std::vector<Vec2>& points) {
    for (Vec2 p : points) {
        touchMove(id, p);
        step();
    }
}

void HeadlessDriver::tap(Vec2 p) {
    touchDown(0, p);
    step();
    touchUp(0, p);
    step();
}

// At 1/60 s, 0.5 seconds makes 30 moves after the starting point, the 15th of them halfway. With
// the tick after the press and the one after the release, the whole drag takes 32 ticks.
void HeadlessDriver::drag(Vec2 from, Vec2 to, double seconds, bool release) {
    const double interval = Director::getInstance()->getAnimationInterval();
    const int ticks = std::max(1, static_cast<int>(std::llround(seconds / interval)));
    std::vector<Vec2> path{from};
    for (int i = 1; i <= ticks; ++i)
        path.push_back(Vec2::lerp(from, to, static_cast<float>(i) / ticks));
    dragAlong(path, release);
}

// Without release the finger stays down at the last point, and the caller has to end it later with
// the same id. An empty path sends nothing and runs no tick.
void HeadlessDriver::dragAlong(const std::vector<Vec2>& path, bool release, int id) {
    if (path.empty()) return;
    touchDown(id, path.front());
    step();
    touchMove(id, std::vector<Vec2>(path.begin() + 1, path.end()));
    if (release) {
        touchUp(id, path.back());
        step();
    }
}

void HeadlessDriver::accelerate(double x, double y, double z) {
    deliverAcceleration(x, y, z);
}

void HeadlessDriver::deliverAcceleration(double x, double y, double z) {
    // A device gives no samples while the game has its accelerometer off.
    if (!Device::isAccelerometerEnabled()) return;
    Acceleration a{x, y, z, Director::getInstance()->getClock().now()};
    EventAcceleration ev(a);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&ev);
}

void HeadlessDriver::key(KeyCode code) {
    deliverKey(code);
}

// Press and release go out back to back, so no tick run by this driver falls between them.
void HeadlessDriver::deliverKey(KeyCode code) {
    EventDispatcher* d = Director::getInstance()->getEventDispatcher();
    EventKeyboard down(code, true);
    d->dispatchEvent(&down);
    EventKeyboard up(code, false);
    d->dispatchEvent(&up);
}

} // namespace eng
