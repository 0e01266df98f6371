// Listeners that the event dispatcher calls. A listener is bound either to a
// node (scene-graph priority: the node drawn on top hears first, paused while
// the node is) or to a fixed priority number.
#pragma once

#include "engine/events/Event.h"

#include <algorithm>
#include <functional>

namespace eng {

class EventListener : public Ref {
public:
    enum class Type { TouchOneByOne, TouchAllAtOnce, Keyboard, Acceleration, Custom };

    Type getType() const { return _type; }
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    bool isPaused() const { return _paused; }
    bool isRegistered() const { return _registered; }
    Node* getAssociatedNode() const { return _node; }
    int getFixedPriority() const { return _fixedPriority; }
    virtual bool checkAvailable() const { return true; }

protected:
    explicit EventListener(Type t) : _type(t) {}

private:
    friend class EventDispatcher;
    Type _type;
    bool _enabled = true;
    bool _paused = false;
    bool _registered = false;
    Node* _node = nullptr;
    int _fixedPriority = 0;
    std::uint64_t _arrival = 0;
};

// Each touch separately: a touch is claimed by returning true from onTouchBegan;
// its moves, end and cancel then go to the claimer only.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    void setSwallowTouches(bool swallow) { _swallow = swallow; }
    bool isSwallowTouches() const { return _swallow; }
    bool checkAvailable() const override { return static_cast<bool>(onTouchBegan); }
    // Whether the touch was claimed by this listener and has not ended (also when its end was
    // not delivered: input off, the listener disabled or paused).
    bool isClaiming(const Touch* touch) const {
        return std::find(_claimed.begin(), _claimed.end(), touch) != _claimed.end();
    }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

private:
    friend class EventDispatcher;
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}
    bool _swallow = false;
    std::vector<Touch*> _claimed;
};

// All touches of an event together (for gestures with several fingers).
class EventListenerTouchAllAtOnce : public EventListener {
public:
    static EventListenerTouchAllAtOnce* create();
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesBegan;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesMoved;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesEnded;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesCancelled;

private:
    EventListenerTouchAllAtOnce() : EventListener(Type::TouchAllAtOnce) {}
};

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();
    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

private:
    EventListenerKeyboard() : EventListener(Type::Keyboard) {}
};

class EventListenerAcceleration : public EventListener {
public:
    static EventListenerAcceleration* create(std::function<void(Acceleration*, Event*)> callback);
    std::function<void(Acceleration*, Event*)> onAccelerationEvent;

private:
    EventListenerAcceleration() : EventListener(Type::Acceleration) {}
};

class EventListenerCustom : public EventListener {
public:
    static EventListenerCustom* create(const std::string& name, std::function<void(EventCustom*)> callback);
    const std::string& getEventName() const { return _name; }
    std::function<void(EventCustom*)> onCustomEvent;

private:
    EventListenerCustom() : EventListener(Type::Custom) {}
    std::string _name;
};

} // namespace eng
