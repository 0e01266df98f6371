// Scene changes that take time. A transition is itself a scene holding the
// outgoing and the incoming scene; the director runs it like any scene and it
// replaces itself with the incoming scene when its time is up. Input is off
// while it runs. Hook order: old exit-started, new enter, ..., old exit, new
// entry-finished.
#pragma once

#include "engine/scene/Scene.h"

namespace eng {

class TransitionScene : public Scene {
public:
    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& renderer, const DrawState& parent) override;

    Scene* getInScene() const { return _inScene.get(); }
    Scene* getOutScene() const { return _outScene.get(); }
    float getDuration() const { return _duration; }
    // 0 at the start, 1 at the end.
    float getProgress() const;

protected:
    TransitionScene() = default;
    bool initWithDuration(float seconds, Scene* inScene);
    // Draws both scenes at the current progress; the default shows the incoming one.
    virtual void drawTransition(Renderer& renderer, const DrawState& parent, float progress);
    void finish();

    RefPtr<Scene> _inScene;
    RefPtr<Scene> _outScene;
    float _duration = 0;
    double _startTime = 0;
    bool _cleanupOutScene = true;
    bool _finished = false;
};

// The outgoing scene fades to a colour, then the incoming one fades in from it.
class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float seconds, Scene* scene, const Color3B& color = Color3B::BLACK);
    const Color3B& getFadeColor() const { return _fadeColor; }

protected:
    void drawTransition(Renderer& renderer, const DrawState& parent, float progress) override;
    Color3B _fadeColor;
};

// The outgoing scene turns away like a page over the incoming one; backwards,
// the incoming scene turns back in over the outgoing one.
class TransitionPageTurn : public TransitionScene {
public:
    static TransitionPageTurn* create(float seconds, Scene* scene, bool backwards);
    bool isBackwards() const { return _backwards; }

protected:
    void drawTransition(Renderer& renderer, const DrawState& parent, float progress) override;
    bool _backwards = false;
};

} // namespace eng
