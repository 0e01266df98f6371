// Instant actions: each does one thing on the tick it is reached, which in a
// sequence is the tick the action before it ends.
#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Math.h"

#include <functional>

namespace eng {

// Calls a function. Reversing keeps the call (a reversed sequence still makes it).
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);
    CallFunc* clone() const override { return create(_function); }
    CallFunc* reverse() const override { return clone(); }
    void execute() override;

protected:
    explicit CallFunc(std::function<void()> f) : _function(std::move(f)) {}
    std::function<void()> _function;
};

class Show : public ActionInstant {
public:
    static Show* create();
    Show* clone() const override { return create(); }
    ActionInstant* reverse() const override;
    void execute() override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    Hide* clone() const override { return create(); }
    Show* reverse() const override { return Show::create(); }
    void execute() override;
};

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    ToggleVisibility* clone() const override { return create(); }
    ToggleVisibility* reverse() const override { return create(); }
    void execute() override;
};

// Sets the position.
class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    Place* clone() const override { return create(_position); }
    void execute() override;

protected:
    explicit Place(Vec2 p) : _position(p) {}
    Vec2 _position;
};

// Removes the target from its parent; with cleanup its actions and timers stop
// too (this one and the sequence holding it included). The target may be
// destroyed by the removal, so nothing touches it afterwards.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    RemoveSelf* clone() const override { return create(_cleanup); }
    void execute() override;

protected:
    explicit RemoveSelf(bool cleanup) : _cleanup(cleanup) {}
    bool _cleanup;
};

} // namespace eng
