// Timed callbacks keyed by (target, key). A key that is scheduled again for the
// same target is updated in place instead of added twice. Adding, removing and
// pausing during a tick are safe: the tick walks a snapshot of the entries.
#pragma once

#include "engine/base/Ref.h"

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

using SchedulerFunc = std::function<void(float)>;

class Scheduler : public Ref {
public:
    static constexpr unsigned kRepeatForever = std::numeric_limits<unsigned>::max();

    Scheduler();
    ~Scheduler() override;

    // Calls `callback` every `interval` seconds (0: every tick) after `delay`, then
    // `repeat` more times (kRepeatForever: until unscheduled). A created-paused timer
    // waits until its target is resumed.
    void schedule(SchedulerFunc callback, void* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(SchedulerFunc callback, void* target, float interval, bool paused, const std::string& key) {
        schedule(std::move(callback), target, interval, kRepeatForever, 0.0f, paused, key);
    }
    void unschedule(const std::string& key, void* target);
    void unscheduleAllForTarget(void* target);
    void unscheduleAll();
    bool isScheduled(const std::string& key, const void* target) const;

    // Per-tick updates, called before timers in ascending priority (stable by arrival).
    void scheduleUpdate(SchedulerFunc update, void* target, int priority, bool paused);
    void unscheduleUpdate(void* target);

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(const void* target) const;

    // Multiplies the dt given to every callback (1 = real speed).
    void setTimeScale(float scale) { _timeScale = scale; }
    float getTimeScale() const { return _timeScale; }

    void update(float dt);

    std::size_t timerCount() const;

private:
    struct Timer;
    struct Update;
    struct TargetEntry;

    TargetEntry& entryFor(void* target, bool pausedIfNew);
    void pruneDead();
    void insertUpdate(std::shared_ptr<Update> u);
    // Gives `slot` a new callback; during a tick the old one is kept until the tick ends, as it
    // may be the one running.
    void replaceCallback(std::shared_ptr<SchedulerFunc>& slot, SchedulerFunc callback);

    std::unordered_map<const void*, std::unique_ptr<TargetEntry>> _targets;
    std::vector<std::shared_ptr<Update>> _updates;        // sorted by priority, stable by arrival
    std::vector<std::shared_ptr<Update>> _pendingUpdates; // made during a tick, sorted in after it
    std::vector<std::shared_ptr<Timer>> _timers;          // in arrival order
    std::vector<std::shared_ptr<SchedulerFunc>> _retired; // callbacks replaced during a tick
    std::uint64_t _arrival = 0;
    float _timeScale = 1.0f;
    bool _updating = false;
};

} // namespace eng
