// The order of a food's steps, in one table per food (hotchocolate/HotchocolateFlow.cpp,
// toast/ToastFlow.cpp): each row is a step and the change that brings it in from the step before.
// A step that is done asks the flow for what comes next (`StepFlow::goNext`), so no step knows the
// one after it, and the food choice opens a food's first step through its food's flow. A new step
// is its own files and one row. The flows are filled by static initialisers and only read.
#pragma once

#include "common/frame/Navigation.h"

#include "engine/base/TypeName.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace eng {
class Node;
}

class StepFlow {
public:
    // One step of a food: its class, how its scene is made and the change that brings it in.
    struct Step {
        std::string name; // the class name, as --start and the monkey name the screen
        std::type_index type;
        Navigation::SceneMaker make;
        SceneChange change;
        // A picture standing for the hand-over picture the steps before would have written
        // (a resource), for the step started directly (--start); nullptr when it reads none.
        const char* handOverSample = nullptr;
    };

    // The row of step class S (made by S::createScene), brought in by `change`.
    template <class S> static Step step(SceneChange change, const char* handOverSample = nullptr) {
        return {eng::demangle(typeid(S).name()), typeid(S), [] { return S::createScene(); }, change,
                handOverSample};
    }

    // `food`: the module name (FoodData). `steps` in their order: the first one's change is the
    // change from the food choice; `again` is the change from the last step to the first again.
    StepFlow(std::string food, std::vector<Step> steps, SceneChange again);

    const std::string& food() const { return _food; }
    const std::vector<Step>& steps() const { return _steps; }
    const Step& first() const { return _steps.front(); }
    const SceneChange& again() const { return _again; }

    // The row of `step`'s class, or of the class named `name`; nullptr when it is not in this flow.
    const Step* find(const eng::Node& step) const;
    const Step* find(const std::string& name) const;
    // The row before `row` (nullptr for the first): the step a pushed step lies over.
    const Step* before(const Step& row) const;

    // What follows the step of `row`: the next row by its own change; after the last, the first by
    // `again`.
    struct Next {
        const Step* step;
        SceneChange change;
    };
    Next next(const Step& row) const;

    // ---- The game's flows: one per food, registered by a static initialiser of the food ----
    static bool add(StepFlow flow);
    static const std::deque<StepFlow>& all();
    // The flow of a food module; nullptr for a name that has none.
    static const StepFlow* of(const std::string& food);
    // The flow holding the step of `step`'s class (or named `name`), with its row; nothing when no
    // flow holds it.
    struct Place {
        const StepFlow* flow;
        const Step* row;
    };
    static std::optional<Place> placeOf(const eng::Node& step);
    static std::optional<Place> placeOf(const std::string& name);

    // The step is done: what follows it in its flow comes (Navigation::go with that change, `before`
    // just before the scene is made). False, and nothing changes, for a step in no flow.
    static bool goNext(const eng::Node& step, std::function<void()> before = nullptr);
    // The same step afresh by `change` (eat again, start the decoration over). False, and nothing
    // changes, for a step in no flow.
    static bool goAgain(const eng::Node& step, const SceneChange& change,
                        std::function<void()> before = nullptr);

private:
    std::string _food;
    std::vector<Step> _steps;
    SceneChange _again;
};
