#include "engine/actions/ActionManager.h"

#include "engine/actions/Action.h"
#include "engine/actions/SmallVector.h"
#include "engine/base/Log.h"

#include <algorithm>

namespace eng {

struct ActionManager::Entry {
    Node* target = nullptr;
    // While the entry is being stepped: the index of the action being stepped and
    // how many of the list take part in this tick (actions added meanwhile wait for the next).
    std::ptrdiff_t cursor = -1;
    // How far the look-ahead has walked down the first action's chain of parts this tick.
    const Action* lookAhead = nullptr;
    std::size_t limit = 0;
    bool paused = false;
    bool dead = false;
    SmallVector<RefPtr<Action>, 2> actions; // most targets run one or two at a time
};

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    removeAllActions();
}

ActionManager::Entry* ActionManager::find(const Node* target) const {
    auto it = _index.find(target);
    return it == _index.end() ? nullptr : it->second;
}

RefPtr<Action> ActionManager::takeAt(Entry& e, std::size_t index) {
    RefPtr<Action> taken = std::move(e.actions[index]);
    e.actions.erase(e.actions.begin() + index);
    if (index < e.limit) --e.limit;
    if (static_cast<std::ptrdiff_t>(index) <= e.cursor) --e.cursor;
    retire(taken);
    return taken;
}

void ActionManager::retire(RefPtr<Action> action) {
    if (_updating) _retired.push_back(std::move(action));
}

bool ActionManager::isRunning(const Action* action) const {
    const Entry* e = find(action->getOriginalTarget());
    return e && std::find(e->actions.begin(), e->actions.end(), action) != e->actions.end();
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    // One action object keeps one run's state: running it again while it runs (on this
    // target or another) would step it twice per tick. Run a clone() instead.
    if (isRunning(action)) {
        logWarning("an action that is already running was run again; run a clone() of it");
        return;
    }
    Entry* e = find(target);
    if (!e) {
        auto entry = std::make_unique<Entry>();
        entry->target = target;
        entry->paused = paused;
        e = entry.get();
        _entries.push_back(std::move(entry));
        _index[target] = e;
    }
    e->actions.push_back(RefPtr<Action>(action));
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Entry* e = find(action->getOriginalTarget());
    if (!e) return;
    auto it = std::find(e->actions.begin(), e->actions.end(), action);
    if (it == e->actions.end()) return;
    RefPtr<Action> keep = takeAt(*e, static_cast<std::size_t>(it - e->actions.begin()));
    keep->stop();
    removeEntryIfIdle(e->target);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* e = find(target);
    if (!e) return;
    auto actions = std::move(e->actions);
    e->cursor = -1;
    e->limit = 0;
    for (auto& a : actions)
        a->stop();
    removeEntryIfIdle(target);
    for (auto& a : actions)
        retire(std::move(a));
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* e = find(target);
    if (!e) return;
    auto it = std::find_if(e->actions.begin(), e->actions.end(), [&](auto& a) { return a->getTag() == tag; });
    if (it != e->actions.end()) removeAction(it->get());
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Entry* e = find(target);
    if (!e) return;
    std::vector<RefPtr<Action>> removed;
    for (std::size_t i = 0; i < e->actions.size();) {
        if (e->actions[i]->getTag() == tag)
            removed.push_back(takeAt(*e, i));
        else
            ++i;
    }
    for (auto& a : removed)
        a->stop();
    removeEntryIfIdle(target);
}

void ActionManager::removeAllActions() {
    std::vector<Node*> targets;
    for (auto& e : _entries)
        if (!e->dead) targets.push_back(e->target);
    for (Node* t : targets)
        removeAllActionsFromTarget(t);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Entry* e = find(target);
    if (!e) return nullptr;
    for (auto& a : e->actions)
        if (a->getTag() == tag) return a.get();
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Entry* e = find(target);
    return e ? e->actions.size() : 0;
}

std::size_t ActionManager::getNumberOfRunningActions() const {
    std::size_t n = 0;
    for (auto& e : _entries)
        n += e->dead ? 0 : e->actions.size();
    return n;
}

void ActionManager::pauseTarget(Node* target) {
    if (Entry* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* e = find(target)) e->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    Entry* e = find(target);
    return e && e->paused;
}

void ActionManager::removeEntryIfIdle(const Node* target) {
    Entry* e = find(target);
    if (!e || !e->actions.empty()) return;
    // The entry object is dropped at the end of the next tick, so that a tick walking the
    // list never loses it and removing many targets at once stays linear. Its target may
    // be gone by then; a dead entry is never looked at again.
    e->dead = true;
    _haveDeadEntries = true;
    _index.erase(target);
}

void ActionManager::prefetchAhead(std::size_t i, std::size_t count) const {
    // Entries, actions, the actions inside them and nodes live apart on the heap; stepping
    // them one after another would wait on memory at every level. So, some entries ahead,
    // each stage asks for the memory one level below what the stage before asked for, three
    // entries earlier, continuing the walk where that stage left it. Two levels reach the
    // leaf of a repeated sequence of eased actions (the repeat runs the sequence's parts
    // itself); deeper parts are fetched when stepped.
    constexpr std::size_t kEntry = 16, kAction = 12, kLevels = 2, kLevelStride = 3;
    if (i + kEntry < count) prefetchObject(_entries[i + kEntry].get(), 64);
    if (i + kAction < count) {
        Entry* e = _entries[i + kAction].get();
        e->lookAhead = e->actions.empty() ? nullptr : e->actions.front().get();
        if (e->lookAhead) prefetchObject(e->lookAhead);
        prefetchObject(e->target, 64);
    }
    for (std::size_t level = 1; level <= kLevels; ++level) {
        const std::size_t ahead = i + kAction - level * kLevelStride;
        if (ahead >= count) continue;
        Entry* e = _entries[ahead].get();
        if (!e->lookAhead || e->dead) continue;
        e->lookAhead = e->lookAhead->nextToStep();
        if (e->lookAhead) prefetchObject(e->lookAhead);
    }
}

void ActionManager::update(double dt) {
    _updating = true;
    // Entries added during the tick are stepped from the next tick on.
    const std::size_t count = _entries.size();
    // A few hundred targets stay in the caches from tick to tick; asking ahead only costs there.
    const bool prefetch = count >= kPrefetchFrom;
    for (std::size_t i = 0; i < count; ++i) {
        if (prefetch) prefetchAhead(i, count);
        Entry* e = _entries[i].get();
        if (e->dead || e->paused) continue;
        e->limit = e->actions.size();
        for (e->cursor = 0; e->cursor < static_cast<std::ptrdiff_t>(e->limit); ++e->cursor) {
            // Not retained here: an action removed meanwhile is kept alive by retire().
            Action* action = e->actions[static_cast<std::size_t>(e->cursor)].get();
            const bool done = action->step(dt);
            if (e->dead) break;
            const auto at = static_cast<std::size_t>(e->cursor);
            if (done && at < e->actions.size() && e->actions[at] == action) {
                RefPtr<Action> finished = takeAt(*e, at);
                finished->stop();
                if (e->dead) break;
            }
            // A step that paused its target (took the node out of the scene) holds the rest.
            if (e->paused) break;
        }
        e->cursor = -1;
        if (!e->dead && e->actions.empty()) {
            e->dead = true;
            _haveDeadEntries = true;
            _index.erase(e->target);
        }
    }
    _updating = false;
    if (_haveDeadEntries) {
        std::erase_if(_entries, [](auto& x) { return x->dead; });
        _haveDeadEntries = false;
    }
    _retired.clear();
}

} // namespace eng
