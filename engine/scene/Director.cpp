#include "engine/scene/Director.h"

#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/Transition.h"

#include <algorithm>
#include <climits>

namespace eng {

namespace {
Director* g_director = nullptr;
const std::string kActionManagerKey = "__actions";
} // namespace

Director* Director::getInstance() {
    if (!g_director) g_director = new Director();
    return g_director;
}

bool Director::hasInstance() {
    return g_director != nullptr;
}

void Director::destroyInstance() {
    if (!g_director) return;
    g_director->shutdownScenes();
    delete g_director;
    g_director = nullptr;
}

Director::Director() {
    // Director lives outside the pool: the services are owned here from the start.
    _scheduler = adopt(new Scheduler());
    _actionManager = adopt(new ActionManager());
    _eventDispatcher = adopt(new EventDispatcher());
    // Actions step before every other per-tick update.
    ActionManager* am = _actionManager.get();
    _scheduler->scheduleUpdate([am](float dt) { am->update(dt); }, am, INT_MIN, false);
}

Director::~Director() {
    // Let go of what the services hold while all of them are still there: freeing an action
    // or a timer's callback may free nodes, and a freed node unregisters from every service.
    _actionManager->removeAllActions();
    _scheduler->unscheduleAll();
    _eventDispatcher->removeAllEventListeners();
    AutoreleasePool::current().drain();
}

void Director::endScene(Scene& scene) {
    if (scene.isRunning()) {
        scene.onExitTransitionDidStart();
        scene.onExit();
    }
    scene.cleanup();
}

void Director::shutdownScenes() {
    if (_runningScene) {
        _runningScene->onExitTransitionDidStart();
        _runningScene->onExit();
        _runningScene->cleanup();
    }
    _runningScene.reset();
    _nextScene.reset();
    for (auto& s : _stack)
        s->cleanup();
    _stack.clear();
    AutoreleasePool::current().drain();
    _eventDispatcher->removeAllEventListeners();
    AutoreleasePool::current().drain();
}

bool Director::isSceneInStack(const Scene* scene) const {
    return std::any_of(_stack.begin(), _stack.end(),
                       [&](const RefPtr<Scene>& s) { return s.get() == scene; });
}

// The first scene goes on the empty stack like any pushed scene; later calls push too.
void Director::runWithScene(Scene* scene) {
    pushScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    if (_stack.empty()) {
        runWithScene(scene);
        return;
    }
    if (scene == _nextScene.get()) return;
    if (_nextScene && _nextScene != _runningScene) {
        // A scene asked for earlier in this tick never ran: drop it. (When the pending
        // scene is the running one, the swap at the end of the tick ends it once.)
        endScene(*_nextScene);
    }
    _nextScene.reset();
    _sendCleanupToScene = true;
    _stack.back() = scene;
    _nextScene = scene;
}

void Director::pushScene(Scene* scene) {
    if (!scene) return;
    _sendCleanupToScene = false;
    _stack.emplace_back(scene);
    _nextScene = scene;
}

void Director::popScene() {
    if (_stack.empty()) return;
    _stack.pop_back();
    if (_stack.empty()) {
        end();
        return;
    }
    _sendCleanupToScene = true;
    _nextScene = _stack.back();
}

void Director::dropScenesBelowRunning() {
    if (_stack.size() <= 1 || !_runningScene || _stack.back() != _runningScene) return;
    if (_nextScene && _nextScene != _runningScene) return;
    while (_stack.size() > 1) {
        RefPtr<Scene> s = _stack.front();
        _stack.erase(_stack.begin());
        endScene(*s);
    }
}

void Director::popToRootScene() {
    if (_stack.size() <= 1) return;
    // Scenes above the root never come back: end them. The running one leaves
    // through setNextScene like any replaced scene.
    while (_stack.size() > 1) {
        RefPtr<Scene> s = _stack.back();
        _stack.pop_back();
        if (s == _runningScene) continue;
        endScene(*s);
    }
    _sendCleanupToScene = true;
    _nextScene = _stack.back();
}

void Director::setNextScene() {
    if (_nextScene == _runningScene) {
        // The stack came back to the scene on screen (for example a push and a pop in one
        // tick): it simply stays, without leaving, being cleaned up and entering again.
        _nextScene.reset();
        return;
    }
    const bool newIsTransition = dynamic_cast<TransitionScene*>(_nextScene.get()) != nullptr;
    // A transition ends the old scene itself, at its own end.
    if (!newIsTransition && _runningScene) {
        _runningScene->onExitTransitionDidStart();
        _runningScene->onExit();
        if (!isSceneInStack(_runningScene)) _runningScene->cleanup();
    }
    _runningScene = std::move(_nextScene);
    _nextScene.reset();
    // The incoming scene of a finished transition is on screen already; any other enters now
    // (also the one that replaces a transition before its end).
    if (_runningScene && !_runningScene->isRunning()) {
        _runningScene->onEnter();
        _runningScene->onEnterTransitionDidFinish();
    }
    // The pictures of the scene that left go, and those of the scenes below the one on screen,
    // not drawn until they come back (as far as the texture cache needs the room).
    if (!newIsTransition && _runningScene) {
        TextureCache* cache = TextureCache::getInstance();
        cache->fitBudget();
        if (cache->isOverBudget() && _stack.size() > 1) {
            std::vector<Texture*> shown, hidden;
            _runningScene->collectPictures(shown);
            for (const RefPtr<Scene>& s : _stack)
                if (s != _runningScene) s->collectPictures(hidden);
            cache->releaseHidden(std::move(shown), std::move(hidden));
        }
    }
}

void Director::tick() {
    if (!_animating) return;
    if (!_paused) {
        _clock.advance(_animationInterval);
        _scheduler->update(static_cast<float>(_animationInterval));
    }
    if (_nextScene) setNextScene();
    ++_frames;
    AutoreleasePool::current().drain();
}

void Director::drawScene(Renderer& renderer) {
    if (_runningScene) _runningScene->visit(renderer, DrawState{});
    TextureCache::getInstance()->frameDrawn();
}

} // namespace eng
