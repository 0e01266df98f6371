#include "engine/scene/Scheduler.h"

#include <algorithm>

namespace eng {

namespace {
// Fixed ticks add up in floating point; a timer due "now" must not slip a tick.
constexpr double kTimeEpsilon = 1e-6;
} // namespace

struct Scheduler::TargetEntry {
    bool paused = false;
};

// Callbacks are shared so that a callback replaced while it runs (it schedules its own key
// again) lives on, retired, until the tick ends, and copies of an entry share it.
using SharedFunc = std::shared_ptr<SchedulerFunc>;

struct Scheduler::Timer {
    void* target = nullptr;
    std::string key;
    SharedFunc callback;
    double interval = 0;
    double delay = 0;
    unsigned repeat = 0; // extra runs after the first
    unsigned timesExecuted = 0;
    double elapsed = 0;
    bool delayDone = false;
    bool dead = false;
};

struct Scheduler::Update {
    void* target = nullptr;
    SharedFunc callback;
    int priority = 0;
    std::uint64_t arrival = 0;
    bool dead = false;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

Scheduler::TargetEntry& Scheduler::entryFor(void* target, bool pausedIfNew) {
    auto& e = _targets[target];
    if (!e) {
        e = std::make_unique<TargetEntry>();
        e->paused = pausedIfNew;
    }
    return *e;
}

void Scheduler::schedule(SchedulerFunc callback, void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
    // A target seen for the first time takes the paused flag; a known one keeps its state.
    entryFor(target, paused);
    for (auto& t : _timers) {
        if (!t->dead && t->target == target && t->key == key) {
            // Re-scheduling keeps the pending timer and only changes its timing.
            t->interval = interval;
            t->repeat = repeat;
            t->delay = delay;
            replaceCallback(t->callback, std::move(callback));
            return;
        }
    }
    auto t = std::make_shared<Timer>();
    t->target = target;
    t->key = key;
    t->callback = std::make_shared<SchedulerFunc>(std::move(callback));
    t->interval = interval;
    t->delay = delay;
    t->repeat = repeat;
    t->delayDone = delay <= 0;
    _timers.push_back(std::move(t));
}

void Scheduler::unschedule(const std::string& key, void* target) {
    for (auto& t : _timers)
        if (t->target == target && t->key == key) t->dead = true;
    pruneDead();
}

void Scheduler::unscheduleAllForTarget(void* target) {
    for (auto& t : _timers)
        if (t->target == target) t->dead = true;
    unscheduleUpdate(target);
    pruneDead();
    _targets.erase(target);
}

void Scheduler::unscheduleAll() {
    for (auto& t : _timers)
        t->dead = true;
    for (auto* list : {&_updates, &_pendingUpdates})
        for (auto& u : *list)
            u->dead = true;
    pruneDead();
    _targets.clear();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return std::any_of(_timers.begin(), _timers.end(),
                       [&](const auto& t) { return !t->dead && t->target == target && t->key == key; });
}

void Scheduler::scheduleUpdate(SchedulerFunc update, void* target, int priority, bool paused) {
    entryFor(target, paused);
    for (auto* list : {&_updates, &_pendingUpdates}) {
        for (auto it = list->begin(); it != list->end(); ++it) {
            auto& u = *it;
            if (u->dead || u->target != target) continue;
            replaceCallback(u->callback, std::move(update));
            if (u->priority == priority) return;
            // A new priority moves the update to its place among the others.
            auto moved = std::make_shared<Update>(*u);
            moved->priority = priority;
            u->dead = true;
            insertUpdate(std::move(moved));
            pruneDead();
            return;
        }
    }
    auto u = std::make_shared<Update>();
    u->target = target;
    u->callback = std::make_shared<SchedulerFunc>(std::move(update));
    u->priority = priority;
    u->arrival = _arrival++;
    insertUpdate(std::move(u));
}

void Scheduler::replaceCallback(SharedFunc& slot, SchedulerFunc callback) {
    if (_updating && slot) _retired.push_back(std::move(slot));
    slot = std::make_shared<SchedulerFunc>(std::move(callback));
}

void Scheduler::insertUpdate(std::shared_ptr<Update> u) {
    // The running tick walks the list in place: updates made during it join after it.
    if (_updating) {
        _pendingUpdates.push_back(std::move(u));
        return;
    }
    auto pos = std::upper_bound(_updates.begin(), _updates.end(), u,
                                [](const auto& a, const auto& b) { return a->priority < b->priority; });
    _updates.insert(pos, std::move(u));
}

void Scheduler::unscheduleUpdate(void* target) {
    for (auto* list : {&_updates, &_pendingUpdates})
        for (auto& u : *list)
            if (u->target == target) u->dead = true;
    pruneDead();
}

void Scheduler::pauseTarget(void* target) {
    entryFor(target, true).paused = true;
}

void Scheduler::resumeTarget(void* target) {
    entryFor(target, false).paused = false;
}

bool Scheduler::isTargetPaused(const void* target) const {
    auto it = _targets.find(target);
    return it != _targets.end() && it->second->paused;
}

std::size_t Scheduler::timerCount() const {
    return static_cast<std::size_t>(
        std::count_if(_timers.begin(), _timers.end(), [](const auto& t) { return !t->dead; }));
}

void Scheduler::pruneDead() {
    if (_updating) return; // the tick prunes when it is done
    std::erase_if(_timers, [](const auto& t) { return t->dead; });
    std::erase_if(_updates, [](const auto& u) { return u->dead; });
}

void Scheduler::update(float rawDt) {
    const double dt = static_cast<double>(rawDt) * _timeScale;
    const bool outer = !_updating;
    _updating = true;

    // Both lists are walked in place, without copies: nothing is erased during the tick
    // (removal only marks entries dead), new updates wait in a side list and new timers
    // are appended past the count taken here, so they start on the next tick. A callback
    // replaced while it runs is retired, not destroyed, so each is called where it lies.
    for (std::size_t i = 0; i < _updates.size(); ++i) {
        Update* u = _updates[i].get();
        if (u->dead || isTargetPaused(u->target)) continue;
        (*u->callback)(static_cast<float>(dt));
    }

    const std::size_t timers = _timers.size();
    for (std::size_t i = 0; i < timers; ++i) {
        Timer* t = _timers[i].get();
        if (t->dead || isTargetPaused(t->target)) continue;
        t->elapsed += dt;
        double fired = 0;
        if (!t->delayDone) {
            if (t->elapsed + kTimeEpsilon < t->delay) continue;
            t->delayDone = true;
            t->elapsed -= t->delay;
            fired = t->delay > 0 ? t->delay : dt;
        } else {
            if (t->elapsed + kTimeEpsilon < t->interval) continue;
            fired = t->interval > 0 ? t->interval : t->elapsed;
            t->elapsed = t->interval > 0 ? std::max(0.0, t->elapsed - t->interval) : 0.0;
        }
        ++t->timesExecuted;
        // The last run ends the timer before its callback, so a callback that schedules
        // its own key again arms a new timer instead of updating this finished one.
        if (t->repeat != kRepeatForever && t->timesExecuted > t->repeat) t->dead = true;
        (*t->callback)(static_cast<float>(fired));
    }

    if (outer) {
        _updating = false;
        auto pending = std::move(_pendingUpdates);
        _pendingUpdates.clear();
        for (auto& u : pending)
            if (!u->dead) insertUpdate(std::move(u));
        pruneDead();
        _retired.clear();
    }
}

} // namespace eng
