// Steps every running action once per tick. Actions belong to a target node;
// pausing a target pauses all of its actions. Adding or removing actions from
// inside an action's step is safe: the lists are walked by index with a cursor
// that removals adjust, without copies, so a tick in which nothing starts
// allocates nothing. Long lists are walked asking for memory a few targets ahead.
#pragma once

#include "engine/base/Ref.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace eng {

class Action;
class Node;

class ActionManager : public Ref {
public:
    ActionManager();
    ~ActionManager() override;

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    std::size_t getNumberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(double dt);

private:
    struct Entry;
    Entry* find(const Node* target) const;
    bool isRunning(const Action* action) const;
    void removeEntryIfIdle(const Node* target);
    // Takes the action at `index` out of the entry's list, keeping the tick's cursor on track.
    RefPtr<Action> takeAt(Entry& e, std::size_t index);
    // Keeps an action removed during a tick alive until the tick is over: it may be the one
    // being stepped (or hold it), and stepping does not retain each action.
    void retire(RefPtr<Action> action);
    // Asks for the memory the tick will touch a few entries ahead of it.
    void prefetchAhead(std::size_t i, std::size_t count) const;

    std::vector<std::unique_ptr<Entry>> _entries; // in order of first use, stepped in that order
    std::unordered_map<const Node*, Entry*> _index;
    static constexpr std::size_t kPrefetchFrom = 500;
    std::vector<RefPtr<Action>> _retired;
    bool _updating = false;
    bool _haveDeadEntries = false;
};

} // namespace eng
