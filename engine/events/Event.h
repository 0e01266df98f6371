// Input and custom events, and the touch record they carry. Locations are in
// world points (design resolution, y up).
#pragma once

#include "engine/base/Math.h"
#include "engine/base/Ref.h"

#include <string>
#include <vector>

namespace eng {

class Node;

class Touch : public Ref {
public:
    static Touch* create(int id, Vec2 location);
    int getId() const { return _id; }
    Vec2 getLocation() const { return _location; }
    Vec2 getPreviousLocation() const { return _previous; }
    Vec2 getStartLocation() const { return _start; }
    Vec2 getDelta() const { return _location - _previous; }
    // Moves the touch; the old location becomes the previous one.
    void moveTo(Vec2 location) {
        _previous = _location;
        _location = location;
    }

private:
    Touch() = default;
    int _id = 0;
    Vec2 _location, _previous, _start;
};

class Event {
public:
    enum class Type { Touch, Keyboard, Acceleration, Custom };
    virtual ~Event() = default;
    Type getType() const { return _type; }
    void stopPropagation() { _stopped = true; }
    bool isStopped() const { return _stopped; }
    // The node whose listener is being called (nullptr for fixed-priority listeners).
    Node* getCurrentTarget() const { return _currentTarget; }
    void setCurrentTarget(Node* n) { _currentTarget = n; }

protected:
    explicit Event(Type t) : _type(t) {}

private:
    Type _type;
    bool _stopped = false;
    Node* _currentTarget = nullptr;
};

class EventTouch : public Event {
public:
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };
    EventTouch(EventCode code, std::vector<Touch*> touches)
        : Event(Type::Touch), _code(code), _touches(std::move(touches)) {}
    EventCode getEventCode() const { return _code; }
    const std::vector<Touch*>& getTouches() const { return _touches; }

private:
    EventCode _code;
    std::vector<Touch*> _touches;
};

// The device back key shares its code with escape, as hosts map both to it.
enum class KeyCode : int {
    KEY_NONE = 0,
    KEY_PAUSE = 1,
    KEY_BACK = 6,
    KEY_ESCAPE = 6,
    KEY_BACKSPACE = 7,
    KEY_ENTER = 35,
    KEY_SPACE = 59,
    KEY_LEFT_ARROW = 26,
    KEY_RIGHT_ARROW = 27,
    KEY_UP_ARROW = 28,
    KEY_DOWN_ARROW = 29,
    KEY_MENU = 15,
};

class EventKeyboard : public Event {
public:
    EventKeyboard(KeyCode code, bool pressed) : Event(Type::Keyboard), _code(code), _pressed(pressed) {}
    KeyCode getKeyCode() const { return _code; }
    bool isPressed() const { return _pressed; }

private:
    KeyCode _code;
    bool _pressed;
};

// One accelerometer sample in g, with its time stamp in seconds.
struct Acceleration {
    double x = 0, y = 0, z = 0, timestamp = 0;
};

class EventAcceleration : public Event {
public:
    explicit EventAcceleration(const Acceleration& a) : Event(Type::Acceleration), _acc(a) {}
    const Acceleration& getAcceleration() const { return _acc; }

private:
    Acceleration _acc;
};

class EventCustom : public Event {
public:
    explicit EventCustom(std::string name) : Event(Type::Custom), _name(std::move(name)) {}
    const std::string& getEventName() const { return _name; }
    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }

private:
    std::string _name;
    void* _userData = nullptr;
};

} // namespace eng
