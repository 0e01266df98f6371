// The base classes of actions. An action changes its target over time; the
// action manager steps it every tick. step() tells whether the action is done,
// so the manager and composites need no second (virtual) call to find out.
#pragma once

#include "engine/base/Ref.h"

#include <algorithm>
#include <cstddef>

namespace eng {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    // A fresh copy that has not started, under automatic release.
    virtual Action* clone() const = 0;
    // The action that undoes this one, under automatic release; nullptr when there is none.
    virtual Action* reverse() const { return nullptr; }

    virtual void startWithTarget(Node* target);
    // Ends the action; it lets go of its target (composites stop their running parts).
    virtual void stop();
    virtual bool isDone() const = 0;
    // Advances by dt seconds; returns isDone() as it stands afterwards. (The bases below answer
    // without a virtual call: a subclass that overrides isDone() overrides step() as well.)
    virtual bool step(double dt) = 0;

    // For the action manager's look-ahead: the action this one will step into next (the
    // running part of a composite, the inner action of an ease), or nullptr for a leaf.
    // The manager walks one level of it per iteration, a few targets ahead of stepping
    // them; a plain field, so that walk costs a load per level and no call.
    const Action* nextToStep() const { return _next; }

    Node* getTarget() const { return _target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    void setTarget(Node* target) { _target = target; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }
    unsigned getFlags() const { return _flags; }
    void setFlags(unsigned flags) { _flags = flags; }

protected:
    Action() = default;

    // The tag fills the space the base class leaves; the two pointers a step reads follow.
    int _tag = kInvalidTag;
    Node* _target = nullptr;
    Action* _next = nullptr; // what nextToStep() hands out; set by the subclasses that step into another
    Node* _originalTarget = nullptr;
    unsigned _flags = 0;
};

// An action with a duration in seconds.
class FiniteTimeAction : public Action {
public:
    double getDuration() const { return _duration; }
    void setDuration(double d) { _duration = d; }

    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override { return nullptr; }

protected:
    double _duration = 0;
};

// Runs over its duration and maps elapsed time onto update(t), t in [0, 1].
class ActionInterval : public FiniteTimeAction {
public:
    // Finishing tolerance: ticks of 1/60 s added up in double must end on the tick they reach the duration.
    static constexpr double kEpsilon = 1e-7;

    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override { return nullptr; }

    void startWithTarget(Node* target) override;
    bool isDone() const override { return !_firstTick && _elapsed + kEpsilon >= _duration; }
    bool step(double dt) override;
    // Applies progress t in [0, 1] (eased actions may pass values outside).
    virtual void update(float t) = 0;
    double getElapsed() const { return _elapsed; }

protected:
    bool initWithDuration(double d);
    // Moves the clock on by dt, stopping at the duration, and returns the progress to apply.
    float advance(double dt) {
        if (_firstTick) {
            _firstTick = false;
            _elapsed = 0;
        }
        _elapsed += dt;
        if (_elapsed + kEpsilon >= _duration) _elapsed = _duration;
        return _duration > 0 ? static_cast<float>(std::clamp(_elapsed / _duration, 0.0, 1.0)) : 1.0f;
    }

    double _elapsed = 0;
    bool _firstTick = true;
};

// Happens at once: done on the tick it starts.
class ActionInstant : public FiniteTimeAction {
public:
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override { return nullptr; }

    void startWithTarget(Node* target) override;
    bool isDone() const override { return _done; }
    bool step(double dt) override;
    virtual void execute() = 0;

private:
    bool _done = false;
};

// The interpolation of the interval actions: exactly `from` at 0 and exactly `to` at 1,
// extrapolating beyond (eased overshoot). Cheaper than std::lerp, which also keeps the
// result monotonic in t: nothing here relies on that.
inline float lerpExactEnds(float from, float to, float t) {
    return t == 1.0f ? to : from + t * (to - from);
}

// Asks for every cache line of the first `bytes` of an object to be brought into the
// cache (a hint only). Objects are not aligned to lines, so the last byte is asked for too.
inline void prefetchObject(const void* p, std::size_t bytes = 128) {
    const char* c = static_cast<const char*>(p);
    for (std::size_t at = 0; at < bytes; at += 64)
        __builtin_prefetch(c + at);
    __builtin_prefetch(c + bytes - 1);
}

// Hands a freshly made action to the autorelease pool: the tail of every create().
template <class T> T* autoreleased(T* action) {
    action->autorelease();
    return action;
}

} // namespace eng
