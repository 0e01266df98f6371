#include "engine/scene/Transition.h"

#include "engine/events/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"

#include <algorithm>
#include <vector>

namespace eng {

namespace {
const std::string kFinishKey = "__transition_finish";
}

bool TransitionScene::initWithDuration(float seconds, Scene* inScene) {
    if (!inScene) return false;
    _duration = std::max(0.0f, seconds);
    _inScene = inScene;
    Director* d = Director::getInstance();
    _outScene = d->getRunningScene();
    if (!_outScene) _outScene = Scene::create();
    if (_outScene == _inScene) return false;
    return true;
}

float TransitionScene::getProgress() const {
    if (_finished || _duration <= 0) return 1.0f;
    const double t = (Director::getInstance()->getClock().now() - _startTime) / _duration;
    return static_cast<float>(std::clamp(t, 0.0, 1.0));
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    Director* d = Director::getInstance();
    d->getEventDispatcher()->setEnabled(false);
    // A pushed-over scene stays on the stack and comes back as it was; any other is done.
    _cleanupOutScene = !d->isSceneInStack(_outScene);
    _startTime = d->getClock().now();
    _outScene->onExitTransitionDidStart();
    _inScene->onEnter();
    // The transition's own timer: done when the duration has passed.
    scheduleOnce([this](float) { finish(); }, _duration, kFinishKey);
}

void TransitionScene::finish() {
    _finished = true;
    Director* d = Director::getInstance();
    // The old scene is cleaned up by the flag of the change that started us (not when pushing).
    d->replaceScene(_inScene.get());
}

void TransitionScene::onExit() {
    Scene::onExit();
    Director::getInstance()->getEventDispatcher()->setEnabled(true);
    _outScene->onExit();
    if (_finished) {
        _inScene->onEnterTransitionDidFinish();
        return;
    }
    // Ended before its time (another scene change or shutdown): the incoming scene never
    // goes on screen, so it leaves again instead of finishing its entry.
    _inScene->onExitTransitionDidStart();
    _inScene->onExit();
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    if (_cleanupOutScene) _outScene->cleanup();
    if (!_finished) _inScene->cleanup();
}

void TransitionScene::visit(Renderer& renderer, const DrawState& parent) {
    drawTransition(renderer, parent, getProgress());
    // The incoming scene is drawn before the transition ends, if not in its first frames (a page
    // not yet turned, a fade's first half): its pictures count as drawn, so that the texture
    // cache keeps them for it instead of letting their pixels go after the first frame and
    // decoding them again in the middle of the transition (a background: 7 ms of one frame).
    std::vector<Texture*> pictures;
    _inScene->collectPictures(pictures);
    for (const Texture* t : pictures)
        t->noteUse();
}

void TransitionScene::drawTransition(Renderer& renderer, const DrawState& parent, float) {
    _inScene->visit(renderer, parent);
}

TransitionFade* TransitionFade::create(float seconds, Scene* scene, const Color3B& color) {
    auto* t = new TransitionFade();
    t->autorelease();
    if (!t->initWithDuration(seconds, scene)) return nullptr;
    t->_fadeColor = color;
    return t;
}

void TransitionFade::drawTransition(Renderer& renderer, const DrawState& parent, float progress) {
    // First half: the old scene under a growing veil; second half: the new one under a fading veil.
    const bool firstHalf = progress < 0.5f;
    (firstHalf ? _outScene : _inScene)->visit(renderer, parent);
    const float veil = firstHalf ? progress * 2.0f : (1.0f - progress) * 2.0f;
    DrawState s = parent;
    s.color = _fadeColor;
    s.opacity = veil;
    const Director* d = Director::getInstance();
    const Vec2 origin = d->getVisibleOrigin();
    const Size vis = d->getVisibleSize();
    renderer.fillRect({origin.x, origin.y, vis.width, vis.height}, s);
}

TransitionPageTurn* TransitionPageTurn::create(float seconds, Scene* scene, bool backwards) {
    auto* t = new TransitionPageTurn();
    t->autorelease();
    if (!t->initWithDuration(seconds, scene)) return nullptr;
    t->_backwards = backwards;
    return t;
}

void TransitionPageTurn::drawTransition(Renderer& renderer, const DrawState& parent, float progress) {
    // Forward the outgoing scene turns away over the incoming one; backwards the incoming one
    // turns back in over the outgoing one.
    Scene& page = _backwards ? *_inScene : *_outScene;
    Scene& beneath = _backwards ? *_outScene : *_inScene;
    float t = std::clamp(_backwards ? 1.0f - progress : progress, 0.0f, 1.0f);
    t = t * t * (3 - 2 * t); // eases in and out like a hand turning the page
    renderer.drawPageTurn([&](Renderer& r) { page.visit(r, parent); },
                          [&](Renderer& r) { beneath.visit(r, parent); }, t);
}

} // namespace eng
