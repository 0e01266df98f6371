// How a screen hands over to the next one, in one line: the kind of change (plain, a forward
// page turn or a fade through white, with its seconds), whether it goes through the
// advertisement loading overlay, whether the scene stack is dropped to its root first, and
// whether the new scene is pushed over the running one instead of replacing it.
#pragma once

#include <functional>
#include <string>

namespace eng {
class Scene;
}

class SceneChange {
public:
    enum class Kind { Plain, PageTurn, Fade };

    static SceneChange plain() { return SceneChange(Kind::Plain, 0); }
    static SceneChange pageTurn(float seconds) { return SceneChange(Kind::PageTurn, seconds); }
    static SceneChange fade(float seconds) { return SceneChange(Kind::Fade, seconds); }

    // The change becomes the overlay's completion action and the overlay is opened.
    SceneChange throughOverlay() const { return with(&SceneChange::_throughOverlay); }
    // Every stacked scene is dropped down to the root scene before the change.
    SceneChange fromRoot() const { return with(&SceneChange::_fromRoot); }
    // The new scene is pushed over the running one (which stays below it) instead of replacing it.
    SceneChange pushed() const { return with(&SceneChange::_pushed); }

    Kind kind() const { return _kind; }
    float seconds() const { return _seconds; }
    bool isThroughOverlay() const { return _throughOverlay; }
    bool isFromRoot() const { return _fromRoot; }
    bool isPushed() const { return _pushed; }

private:
    SceneChange(Kind kind, float seconds) : _kind(kind), _seconds(seconds) {}
    SceneChange with(bool SceneChange::*flag) const {
        SceneChange c = *this;
        c.*flag = true;
        return c;
    }

    Kind _kind;
    float _seconds;
    bool _throughOverlay = false;
    bool _fromRoot = false;
    bool _pushed = false;
};

namespace Navigation {

using SceneMaker = std::function<eng::Scene*()>;

// Changes to the scene `make` returns. Now, or, through the overlay, when the overlay finishes:
// its completion slot is emptied, `before` runs (music, a sound), then the scene is made. A maker
// that returns nothing changes nothing. Asked while a full-screen advertisement is on screen, the
// change waits in the slot and runs when the advertisement closes.
void go(const SceneChange& change, SceneMaker make, std::function<void()> before = nullptr);

// The same with a step's own scene (`Step::createScene`).
template <class Step> void go(const SceneChange& change, std::function<void()> before = nullptr) {
    go(
        change, [] { return Step::createScene(); }, std::move(before));
}

// A new scene holding a new screen made by class name through the class registry; nothing when
// the name is absent or names no screen.
eng::Scene* sceneOfClass(const std::string& className);

// The change itself, at once, to an already made scene.
void perform(const SceneChange& change, eng::Scene* scene);

// Opens the advertisement loading overlay over the running scene with no completion action of
// its own (what waits in the slot, if anything, runs when it finishes); while a full-screen
// advertisement is on screen, once it has closed.
void openOverlay();

} // namespace Navigation
