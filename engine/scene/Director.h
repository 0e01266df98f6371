// Drives the game at a fixed step and owns the scene stack. One tick runs the
// scheduler (actions first), swaps in a scene asked for during the tick, and
// drains the autorelease pool. Hosts call tick() and, when they want a
// picture, drawScene(); tests advance the same way, so time is exact.
#pragma once

#include "engine/base/Clock.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/platform/View.h"

#include <memory>
#include <vector>

namespace eng {

class ActionManager;
class EventDispatcher;
class Node;
class Renderer;
class Scene;
class Scheduler;

class Director {
public:
    static Director* getInstance();
    static bool hasInstance();
    // Ends every scene and drops the director with its services; the next
    // getInstance() makes a fresh one. Tests call it between cases.
    static void destroyInstance();

    Scheduler* getScheduler() const { return _scheduler.get(); }
    ActionManager* getActionManager() const { return _actionManager.get(); }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher.get(); }
    Clock& getClock() { return _clock; }
    View& getOpenGLView() { return _view; }
    const View& getOpenGLView() const { return _view; }

    // The design resolution; visible size and origin follow the view's policy.
    Size getWinSize() const { return _view.getDesignResolutionSize(); }
    Size getVisibleSize() const { return _view.getVisibleSize(); }
    Vec2 getVisibleOrigin() const { return _view.getVisibleOrigin(); }

    // ---- scene stack ----------------------------------------------------
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    void popToRootScene();
    // Ends the scenes below the one on screen, when nothing else is about to come on: for a change
    // that replaces the whole stack, so that what they hold goes before the next scene is made.
    void dropScenesBelowRunning();
    Scene* getRunningScene() const { return _runningScene.get(); }
    // The scene that will run from the end of this tick, if a change is pending.
    Scene* getNextScene() const { return _nextScene.get(); }
    std::size_t getSceneStackSize() const { return _stack.size(); }
    // Whether the scene being replaced gets cleaned up (false while pushing).
    bool isSendCleanupToScene() const { return _sendCleanupToScene; }
    // Whether `scene` is on the stack; a scene that leaves the screen is cleaned up
    // (its actions and timers stopped) exactly when it is no longer on it.
    bool isSceneInStack(const Scene* scene) const;

    // ---- the loop -------------------------------------------------------
    double getAnimationInterval() const { return _animationInterval; }
    void setAnimationInterval(double seconds) { _animationInterval = seconds; }
    // Stopping the frame loop makes tick() do nothing until it is started again.
    void stopAnimation() { _animating = false; }
    void startAnimation() { _animating = true; }
    bool isAnimating() const { return _animating; }
    // Pausing keeps the loop and drawing but stops game time for the scheduler.
    void pause() { _paused = true; }
    void resume() { _paused = false; }
    bool isPaused() const { return _paused; }
    // Asks the host to end the app after this tick.
    void end() { _endRequested = true; }
    bool isEndRequested() const { return _endRequested; }

    // One fixed step of the animation interval.
    void tick();
    // Draws the running scene (and a transition's scenes) into the renderer.
    void drawScene(Renderer& renderer);
    std::uint64_t getTotalFrames() const { return _frames; }
    // Whether the frame counter display was asked for; the hosts draw nothing for it.
    void setDisplayStats(bool on) { _displayStats = on; }
    bool isDisplayStats() const { return _displayStats; }

private:
    Director();
    ~Director();
    void setNextScene();
    void shutdownScenes();
    // Ends a scene that never comes back: it leaves the screen if it is on it, then lets go.
    static void endScene(Scene& scene);

    RefPtr<Scheduler> _scheduler;
    RefPtr<ActionManager> _actionManager;
    RefPtr<EventDispatcher> _eventDispatcher;
    Clock _clock;
    View _view;

    std::vector<RefPtr<Scene>> _stack;
    RefPtr<Scene> _runningScene;
    RefPtr<Scene> _nextScene;
    bool _sendCleanupToScene = false;

    double _animationInterval = 1.0 / 60.0;
    bool _animating = true;
    bool _paused = false;
    bool _endRequested = false;
    bool _displayStats = false;
    std::uint64_t _frames = 0;
};

} // namespace eng
