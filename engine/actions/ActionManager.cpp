#include "engine/actions/ActionManager.h"

#include "engine/actions/Action.h"

#include <algorithm>

namespace eng {

struct ActionManager::Entry {
    Node* target = nullptr;
    std::vector<RefPtr<Action>> actions;
    bool paused = false;
    bool dead = false;
};

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    removeAllActions();
}

ActionManager::Entry* ActionManager::find(const Node* target) const {
    auto it = _index.find(target);
    return it == _index.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    Entry* e = find(target);
    if (!e || e->dead) {
        if (e) _index.erase(target);
        auto entry = std::make_unique<Entry>();
        entry->target = target;
        entry->paused = paused;
        e = entry.get();
        _entries.push_back(std::move(entry));
        _index[target] = e;
    }
    e->actions.emplace_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Entry* e = find(action->getOriginalTarget());
    if (!e) return;
    auto it = std::find(e->actions.begin(), e->actions.end(), action);
    if (it == e->actions.end()) return;
    RefPtr<Action> keep = *it; // the action may be stopping itself
    e->actions.erase(it);
    keep->stop();
    removeEntryIfIdle(e->target);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* e = find(target);
    if (!e) return;
    auto actions = std::move(e->actions);
    e->actions.clear();
    for (auto& a : actions)
        a->stop();
    removeEntryIfIdle(target);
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
    std::erase_if(e->actions, [&](auto& a) {
        if (a->getTag() != tag) return false;
        removed.push_back(a);
        return true;
    });
    for (auto& a : removed)
        a->stop();
    removeEntryIfIdle(target);
}

void ActionManager::removeAllActions() {
    std::vector<Node*> targets;
    for (auto& e : _entries)
        targets.push_back(e->target);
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
    e->dead = true;
    _index.erase(target);
    if (!_updating) std::erase_if(_entries, [](auto& x) { return x->dead; });
}

void ActionManager::update(double dt) {
    _updating = true;
    // Entries added during the tick are stepped from the next tick on.
    const std::size_t count = _entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry* e = _entries[i].get();
        if (e->dead || e->paused) continue;
        // Step a snapshot: an action may add or remove actions of any target.
        auto actions = e->actions;
        for (auto& a : actions) {
            if (e->dead || e->paused) break;
            if (std::find(e->actions.begin(), e->actions.end(), a) == e->actions.end()) continue;
            a->step(dt);
            if (a->isDone()) {
                auto it = std::find(e->actions.begin(), e->actions.end(), a);
                if (it != e->actions.end()) {
                    e->actions.erase(it);
                    a->stop();
                }
            }
        }
        if (!e->dead && e->actions.empty()) {
            e->dead = true;
            _index.erase(e->target);
        }
    }
    _updating = false;
    std::erase_if(_entries, [](auto& x) { return x->dead; });
}

} // namespace eng
