/*
 * Keeps a list of flows and finds a step's row in it, by the class of a live node or by a name. A
 * finished step calls goNext, which looks up its place, works out the following row and hands that
 * row's maker and change to Navigation. Flows must be added before a step asks for its place.
 */
#include "common/frame/StepFlow.h"

#include "engine/scene/Node.h"

StepFlow::StepFlow(std::string food, std::vector<Step> steps, SceneChange again)
    : _food(std::move(food)), _steps(std::move(steps)), _again(again) {}

const StepFlow::Step* StepFlow::find(const eng::Node& step) const {
    // The node's own run-time class, compared exactly: a subclass of a listed step is not found.
    const std::type_index type(typeid(step));
    for (const Step& row : _steps)
        if (row.type == type) return &row;
    return nullptr;
}

const StepFlow::Step* StepFlow::find(const std::string& name) const {
    for (const Step& row : _steps)
        if (row.name == name) return &row;
    return nullptr;
}

const StepFlow::Step* StepFlow::before(const Step& row) const {
    // The row must be an element of this flow's own table, not a copy, since its address gives its
    // position.
    return &row == &_steps.front() ? nullptr : &row - 1;
}

StepFlow::Next StepFlow::next(const Step& row) const {
    // In a flow of one step, the last is also the first, so the step follows itself by `_again`.
    if (&row == &_steps.back()) return {&_steps.front(), _again};
    const Step* after = &row + 1;
    return {after, after->change};
}

namespace {
// Made on the first registration: static initialisers of other files may run before this one's.
// A deque: a flow stays where it is while others are added after it.
std::deque<StepFlow>& flows() {
    // Never deleted, so the list outlasts the static objects destroyed at exit.
    static auto* list = new std::deque<StepFlow>();
    return *list;
}

template <class Key> std::optional<StepFlow::Place> placeIn(const Key& key) {
    for (const StepFlow& flow : flows())
        if (const StepFlow::Step* row = flow.find(key)) return StepFlow::Place{&flow, row};
    return std::nullopt;
}
} // namespace

bool StepFlow::add(StepFlow flow) {
    // An empty flow would break first() and next(), which read the table's ends; a second flow for
    // the same food is refused.
    if (flow._steps.empty() || of(flow._food)) return false;
    flows().push_back(std::move(flow));
    return true;
}

const std::deque<StepFlow>& StepFlow::all() {
    return flows();
}

const StepFlow* StepFlow::of(const std::string& food) {
    for (const StepFlow& flow : flows())
        if (flow._food == food) return &flow;
    return nullptr;
}

std::optional<StepFlow::Place> StepFlow::placeOf(const eng::Node& step) {
    return placeIn(step);
}

std::optional<StepFlow::Place> StepFlow::placeOf(const std::string& name) {
    return placeIn(name);
}

bool StepFlow::goNext(const eng::Node& step, std::function<void()> before) {
    const std::optional<Place> place = placeOf(step);
    if (!place) return false;
    const Next next = place->flow->next(*place->row);
    Navigation::go(next.change, next.step->make, std::move(before));
    return true;
}

bool StepFlow::goAgain(const eng::Node& step, const SceneChange& change, std::function<void()> before) {
    const std::optional<Place> place = placeOf(step);
    if (!place) return false;
    Navigation::go(change, place->row->make, std::move(before));
    return true;
}
