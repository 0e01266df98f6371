// Actions made of actions: Sequence (one after another), Spawn (together),
// Repeat (n times), RepeatForever, and DelayTime (the pause between). Parts are
// given time measured from the start of the whole, so the time one part does
// not use goes to the next within the same tick and nothing drifts over many
// repeats. Driven through update(t) (under an ease), a composite moves forward
// only: where the curve swings back it holds.
#pragma once

#include "engine/actions/Action.h"

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <vector>

namespace eng {

class CompositeAction : public ActionInterval {
public:
    bool isDone() const override { return !_firstTick && _finished; }
    bool step(double dt) override;
    void update(float t) override;

protected:
    // Brings the parts to `time` seconds after the start and sets _finished once every
    // part is done. Returns early if this action was stopped meanwhile (a part removed its node).
    virtual void advanceTo(double time) = 0;

    bool _finished = false;
};

// Parts that run one at a time, the whole list played `cycles` times over.
class SegmentedAction : public CompositeAction {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    // The same as the composite's, without the virtual call to advanceTo.
    bool step(double dt) override;
    // The parts of one cycle, in order.
    std::vector<FiniteTimeAction*> partActions() const;

protected:
    static constexpr std::uint32_t kEndless = std::numeric_limits<std::uint32_t>::max();
    SegmentedAction(const std::vector<FiniteTimeAction*>& parts, std::uint32_t cycles);
    void advanceTo(double time) final;
    // Steps the running part up to _elapsed, moving on to the next ones as parts finish.
    void runParts();

    // The running part, started and not yet stopped (nullptr between parts and at the end);
    // it is the base's look-ahead pointer, so a step reads it without the parts list.
    FiniteTimeAction* running() const { return static_cast<FiniteTimeAction*>(_next); }
    void setRunning(FiniteTimeAction* part) { _next = part; }

    // What each step reads comes first, right after the base fields.
    // Where the run is: when the running part started (seconds after the start of the
    // whole), the seconds given to it so far, the cycle and the part.
    double _partStart = 0;
    double _fed = 0;
    double _cycleLength = 0;
    std::uint32_t _cycles;
    std::uint32_t _cycle = 0, _part = 0;
    struct Part {
        RefPtr<FiniteTimeAction> action;
        double start; // within a cycle
    };
    // Read only when a part ends: a step goes through running().
    std::vector<Part> _parts;
};

class Sequence : public SegmentedAction {
public:
    // nullptr entries are left out.
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    template <class... Rest> static Sequence* create(FiniteTimeAction* first, Rest... rest) {
        return create({first, static_cast<FiniteTimeAction*>(rest)...});
    }
    Sequence* clone() const override;
    // The reversed parts in reverse order; nullptr if a part has no reverse.
    Sequence* reverse() const override;
    std::size_t size() const { return _parts.size(); }

protected:
    explicit Sequence(const std::vector<FiniteTimeAction*>& actions) : SegmentedAction(actions, 1) {}
};

// What Repeat and RepeatForever share: the inner action, played a number of times. A
// repeated plain Sequence has its parts run here directly, one level less to step every
// tick (the usual looping animation); the sequence object stays the inner action, for
// clone, reverse and getInnerAction, but is not stepped itself.
class RepeatedAction : public SegmentedAction {
public:
    FiniteTimeAction* getInnerAction() const { return _inner.get(); }

protected:
    RepeatedAction(FiniteTimeAction* action, std::uint32_t cycles);

    RefPtr<FiniteTimeAction> _inner;
};

class Repeat : public RepeatedAction {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    Repeat* clone() const override;
    Repeat* reverse() const override;

protected:
    Repeat(FiniteTimeAction* action, unsigned times) : RepeatedAction(action, times) {}
};

// Never done. An inner action without duration runs once per tick.
class RepeatForever : public RepeatedAction {
public:
    static RepeatForever* create(FiniteTimeAction* action);
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    void update(float) override {}

protected:
    explicit RepeatForever(FiniteTimeAction* action) : RepeatedAction(action, kEndless) {}
};

// Runs its parts together; done when the longest is.
class Spawn : public CompositeAction {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    template <class... Rest> static Spawn* create(FiniteTimeAction* first, Rest... rest) {
        return create({first, static_cast<FiniteTimeAction*>(rest)...});
    }
    Spawn* clone() const override;
    Spawn* reverse() const override;

    void startWithTarget(Node* target) override;
    void stop() override;

protected:
    explicit Spawn(const std::vector<FiniteTimeAction*>& actions);
    void advanceTo(double time) override;

    std::vector<RefPtr<FiniteTimeAction>> _actions;
    std::vector<double> _fed;   // seconds given to each part so far
    std::vector<char> _running; // each part, started and not yet stopped
    std::size_t _remaining = 0;
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(double duration);
    DelayTime* clone() const override { return create(_duration); }
    DelayTime* reverse() const override { return create(_duration); }
    void update(float) override {}

protected:
    explicit DelayTime(double duration) { initWithDuration(duration); }
};

} // namespace eng
