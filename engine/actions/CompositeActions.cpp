/*
 * Runs composite actions by feeding their parts time measured on the clock of the whole. Both
 * step(dt) and update(t) set _elapsed; a segmented action then works on one part at a time in
 * runParts, while a spawn walks the parts still running. A part gets the seconds it is behind by
 * and is stopped once it reports done. startWithTarget must come first, as it resets these clocks.
 * A part may stop the whole from inside its own step, so _target is tested after that call.
 */
#include "engine/actions/CompositeActions.h"

#include <algorithm>
#include <iterator>
#include <typeinfo>
#include <utility>

namespace eng {

namespace {
std::vector<FiniteTimeAction*> present(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> out;
    std::copy_if(actions.begin(), actions.end(), std::back_inserter(out),
                 [](auto* a) { return a != nullptr; });
    return out;
}
// Calls each entry without a null test, so a list must have passed through present() before.
template <class Range> std::vector<FiniteTimeAction*> clones(const Range& actions) {
    std::vector<FiniteTimeAction*> out;
    for (const auto& a : actions)
        out.push_back(a->clone());
    return out;
}
// The reverses, or an empty list with `ok` false when one has none.
template <class Range> std::vector<FiniteTimeAction*> reverses(const Range& actions, bool& ok) {
    std::vector<FiniteTimeAction*> out;
    // Success has its own flag because an empty list is a valid result: an empty sequence reverses
    // to an empty one.
    ok = true;
    for (const auto& a : actions) {
        FiniteTimeAction* r = a->reverse();
        if (!r) return ok = false, std::vector<FiniteTimeAction*>{};
        out.push_back(r);
    }
    return out;
}
} // namespace

// ---- CompositeAction -------------------------------------------------------

bool CompositeAction::step(double dt) {
    // isDone() stays false until this is cleared, so a composite without parts is done at its
    // first step, not at its start.
    _firstTick = false;
    advanceTo(_elapsed + dt);
    return CompositeAction::isDone();
}

void CompositeAction::update(float t) {
    _firstTick = false;
    // With a duration of 2, t = 0.25 gives 0.5 seconds. If t falls again, the parts are fed zero,
    // not rewound.
    advanceTo(static_cast<double>(t) * _duration);
}

// ---- SegmentedAction -------------------------------------------------------

SegmentedAction::SegmentedAction(const std::vector<FiniteTimeAction*>& parts, std::uint32_t cycles)
    : _cycles(parts.empty() ? 0 : cycles) {
    // Durations 1, 2 and 0.5 give the starts 0, 1 and 3 and a cycle length of 3.5; three cycles
    // last 10.5.
    for (FiniteTimeAction* a : parts) {
        _parts.push_back(Part{a, _cycleLength});
        _cycleLength += a->getDuration();
    }
    initWithDuration(_cycles == kEndless ? std::numeric_limits<double>::infinity()
                                         : _cycleLength * static_cast<double>(_cycles));
}

std::vector<FiniteTimeAction*> SegmentedAction::partActions() const {
    std::vector<FiniteTimeAction*> out;
    for (const Part& p : _parts)
        out.push_back(p.action.get());
    return out;
}

void SegmentedAction::startWithTarget(Node* target) {
    CompositeAction::startWithTarget(target);
    _cycle = _part = 0;
    _partStart = _fed = 0;
    _finished = _cycles == 0;
    // An empty list has had its cycles set to 0, so front() is not reached for it.
    setRunning(_finished ? nullptr : _parts.front().action.get());
    if (running()) running()->startWithTarget(target);
}

void SegmentedAction::stop() {
    if (FiniteTimeAction* part = running()) {
        // Cleared before the part is stopped, so that a stop coming back in from part->stop()
        // finds nothing running.
        setRunning(nullptr);
        part->stop();
    }
    CompositeAction::stop();
}

// Both ways in run the same loop; it is inline so that the step (every tick) makes no call for it.
inline void SegmentedAction::runParts() {
    // Ends between parts only when the whole has (or was stopped meanwhile).
    while (FiniteTimeAction* part = running()) {
        // The part's own clock follows the whole one: it gets what it is behind by.
        const double feed = std::max(0.0, (_elapsed - _partStart) - _fed);
        // Take parts of 1 and 2 seconds and a tick from 0.9 to 1.3. The first is fed 0.4 and
        // finishes; the loop comes round with _partStart 1 and _fed 0, and the second is fed 0.3
        // in the same tick.
        _fed += feed;
        const bool partDone = part->step(feed);
        if (!_target) return; // stopped from inside the part
        if (!partDone) return;
        setRunning(nullptr);
        part->stop();
        if (!_target) return;
        _fed = 0;
        if (++_part == _parts.size()) {
            _part = 0;
            if (++_cycle >= _cycles) {
                _finished = true;
                return;
            }
        }
        // Worked out from the cycle number instead of summed up, so rounding errors do not pile
        // up. In cycle 2 (counted from 0) of length 3.5, a part with start 1 begins at 8.
        _partStart = static_cast<double>(_cycle) * _cycleLength + _parts[_part].start;
        setRunning(_parts[_part].action.get());
        running()->startWithTarget(_target);
        // An endless repeat of something without duration would never leave this tick.
        if (_cycles == kEndless && _cycleLength <= 0 && _part == 0) return;
    }
}

bool SegmentedAction::step(double dt) {
    _firstTick = false;
    _elapsed += dt;
    runParts();
    return CompositeAction::isDone();
}

void SegmentedAction::advanceTo(double time) {
    _elapsed = time;
    runParts();
}

// ---- Sequence --------------------------------------------------------------

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}
Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return autoreleased(new Sequence(present(actions)));
}
Sequence* Sequence::clone() const {
    return create(clones(partActions()));
}
Sequence* Sequence::reverse() const {
    bool ok = false;
    auto parts = reverses(partActions(), ok);
    if (!ok) return nullptr;
    std::reverse(parts.begin(), parts.end());
    return create(parts);
}

// ---- RepeatedAction --------------------------------------------------------

namespace {
// Only a plain, non-empty Sequence is taken apart: a subclass may step in its own way, and
// an empty sequence repeated for ever is still an action that never ends.
std::vector<FiniteTimeAction*> repeatedParts(FiniteTimeAction* action) {
    // The action must not be null, which both create methods check. The parts returned are the
    // same objects the sequence holds, so that sequence must not run alongside the repeat.
    if (typeid(*action) != typeid(Sequence)) return {action};
    const auto* sequence = static_cast<const Sequence*>(action);
    return sequence->size() > 0 ? sequence->partActions() : std::vector<FiniteTimeAction*>{action};
}
} // namespace

RepeatedAction::RepeatedAction(FiniteTimeAction* action, std::uint32_t cycles)
    : SegmentedAction(repeatedParts(action), cycles), _inner(action) {}

// ---- Repeat ----------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    return action ? autoreleased(new Repeat(action, times)) : nullptr;
}
Repeat* Repeat::clone() const {
    // repeatedParts never returns an empty list, so _cycles is still the count given to create.
    return create(getInnerAction()->clone(), _cycles);
}
Repeat* Repeat::reverse() const {
    FiniteTimeAction* r = getInnerAction()->reverse();
    return r ? create(r, _cycles) : nullptr;
}

// ---- RepeatForever ---------------------------------------------------------

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    return action ? autoreleased(new RepeatForever(action)) : nullptr;
}
RepeatForever* RepeatForever::clone() const {
    return create(getInnerAction()->clone());
}
RepeatForever* RepeatForever::reverse() const {
    FiniteTimeAction* r = getInnerAction()->reverse();
    return r ? create(r) : nullptr;
}

// ---- Spawn -----------------------------------------------------------------

Spawn::Spawn(const std::vector<FiniteTimeAction*>& actions)
    : _actions(actions.begin(), actions.end()), _fed(actions.size()), _running(actions.size()) {
    // Inside the spawn the duration only turns update's t into seconds; the end comes from
    // counting parts in _remaining.
    double longest = 0;
    for (FiniteTimeAction* a : actions)
        longest = std::max(longest, a->getDuration());
    initWithDuration(longest);
}

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}
Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return autoreleased(new Spawn(present(actions)));
}
Spawn* Spawn::clone() const {
    return create(clones(_actions));
}
Spawn* Spawn::reverse() const {
    bool ok = false;
    auto parts = reverses(_actions, ok);
    return ok ? create(parts) : nullptr;
}

void Spawn::startWithTarget(Node* target) {
    CompositeAction::startWithTarget(target);
    std::fill(_fed.begin(), _fed.end(), 0.0);
    std::fill(_running.begin(), _running.end(), 1);
    _remaining = _actions.size();
    _finished = _remaining == 0;
    for (auto& a : _actions)
        a->startWithTarget(target);
}

void Spawn::stop() {
    // The flag drops before the call, so finished parts are skipped and a nested stop cannot stop
    // a part twice.
    for (std::size_t i = 0; i < _actions.size(); ++i)
        if (std::exchange(_running[i], 0)) _actions[i]->stop();
    CompositeAction::stop();
}

void Spawn::advanceTo(double time) {
    _elapsed = time;
    for (std::size_t i = 0; i < _actions.size(); ++i) {
        if (!_running[i]) continue;
        const double feed = std::max(0.0, _elapsed - _fed[i]);
        _fed[i] += feed;
        const bool partDone = _actions[i]->step(feed);
        if (!_target) return; // stopped from inside the part
        if (partDone) {
            // Flag and count are settled before stop(): if that call stops the whole, Spawn::stop
            // clears the other flags and the loop passes over the rest.
            _running[i] = 0;
            _finished = --_remaining == 0;
            _actions[i]->stop();
        }
    }
}

// ---- DelayTime -------------------------------------------------------------

DelayTime* DelayTime::create(double duration) {
    return autoreleased(new DelayTime(duration));
}

} // namespace eng
