#include "engine/actions/CompositeActions.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace eng {

namespace {
std::vector<FiniteTimeAction*> present(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> out;
    std::copy_if(actions.begin(), actions.end(), std::back_inserter(out),
                 [](auto* a) { return a != nullptr; });
    return out;
}
template <class Range> std::vector<FiniteTimeAction*> clones(const Range& actions) {
    std::vector<FiniteTimeAction*> out;
    for (const auto& a : actions)
        out.push_back(a->clone());
    return out;
}
// The reverses, or an empty list with `ok` false when one has none.
template <class Range> std::vector<FiniteTimeAction*> reverses(const Range& actions, bool& ok) {
    std::vector<FiniteTimeAction*> out;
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

double CompositeAction::step(double dt) {
    _firstTick = false;
    advanceTo(_elapsed + dt);
    return isDone() ? std::max(0.0, _elapsed - _duration) : 0.0;
}

void CompositeAction::update(float t) {
    _firstTick = false;
    advanceTo(static_cast<double>(t) * _duration);
}

// ---- SegmentedAction -------------------------------------------------------

void SegmentedAction::startWithTarget(Node* target) {
    CompositeAction::startWithTarget(target);
    _index = 0;
    _fed = 0;
    _running = segmentCount() > 0;
    if (_running) segment(0)->startWithTarget(target);
}

void SegmentedAction::stop() {
    if (_running && _index < segmentCount()) segment(_index)->stop();
    _running = false;
    CompositeAction::stop();
}

void SegmentedAction::advanceTo(double time) {
    _elapsed = time;
    const std::size_t count = segmentCount();
    while (_index < count) {
        FiniteTimeAction* part = segment(_index);
        // The part's own clock follows the whole one: it gets what it is behind by.
        const double feed = std::max(0.0, (_elapsed - segmentStart(_index)) - _fed);
        _fed += feed;
        part->step(feed);
        if (!_target) return; // stopped from inside the part
        if (!part->isDone()) return;
        part->stop();
        _running = false;
        ++_index;
        _fed = 0;
        if (_index >= count) return;
        FiniteTimeAction* next = segment(_index);
        next->startWithTarget(_target);
        _running = true;
        // An endless repeat of something without duration would never leave this tick.
        if (count == kEndless && next->getDuration() <= 0) return;
    }
}

// ---- Sequence --------------------------------------------------------------

Sequence::Sequence(const std::vector<FiniteTimeAction*>& actions) {
    double start = 0;
    for (FiniteTimeAction* a : actions) {
        _actions.emplace_back(a);
        _starts.push_back(start);
        start += a->getDuration();
    }
    initWithDuration(start);
}

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}
Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return autoreleased(new Sequence(present(actions)));
}
Sequence* Sequence::clone() const {
    return create(clones(_actions));
}
Sequence* Sequence::reverse() const {
    bool ok = false;
    auto parts = reverses(_actions, ok);
    if (!ok) return nullptr;
    std::reverse(parts.begin(), parts.end());
    return create(parts);
}

// ---- Repeat ----------------------------------------------------------------

Repeat::Repeat(FiniteTimeAction* action, unsigned times) : _inner(action), _times(times) {
    initWithDuration(action->getDuration() * times);
}
Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    return action ? autoreleased(new Repeat(action, times)) : nullptr;
}
Repeat* Repeat::clone() const {
    return create(_inner->clone(), _times);
}
Repeat* Repeat::reverse() const {
    FiniteTimeAction* r = _inner->reverse();
    return r ? create(r, _times) : nullptr;
}

// ---- RepeatForever ---------------------------------------------------------

RepeatForever::RepeatForever(FiniteTimeAction* action) : _inner(action) {
    initWithDuration(std::numeric_limits<double>::infinity());
}
RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    return action ? autoreleased(new RepeatForever(action)) : nullptr;
}
RepeatForever* RepeatForever::clone() const {
    return create(_inner->clone());
}
RepeatForever* RepeatForever::reverse() const {
    FiniteTimeAction* r = _inner->reverse();
    return r ? create(r) : nullptr;
}

// ---- Spawn -----------------------------------------------------------------

Spawn::Spawn(const std::vector<FiniteTimeAction*>& actions)
    : _actions(actions.begin(), actions.end()), _fed(actions.size()), _running(actions.size()) {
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
    for (auto& a : _actions)
        a->startWithTarget(target);
}

void Spawn::stop() {
    for (std::size_t i = 0; i < _actions.size(); ++i)
        if (std::exchange(_running[i], 0)) _actions[i]->stop();
    _remaining = 0;
    CompositeAction::stop();
}

void Spawn::advanceTo(double time) {
    _elapsed = time;
    for (std::size_t i = 0; i < _actions.size(); ++i) {
        if (!_running[i]) continue;
        const double feed = std::max(0.0, _elapsed - _fed[i]);
        _fed[i] += feed;
        _actions[i]->step(feed);
        if (!_target) return; // stopped from inside the part
        if (_actions[i]->isDone()) {
            _running[i] = 0;
            --_remaining;
            _actions[i]->stop();
        }
    }
}

// ---- DelayTime -------------------------------------------------------------

DelayTime* DelayTime::create(double duration) {
    return autoreleased(new DelayTime(duration));
}

} // namespace eng
