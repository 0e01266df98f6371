// The base of every interaction component: a behaviour attached to one node that
// watches input or time and reports what happened as named events to listeners.
// It carries an anchor node (a child of the owner) whose transition hooks run
// and pause the component's timers and whose place gives input its priority,
// optional child components on the same owner, and the owner's "Audio" sound.
#pragma once

#include "common/components/ComponentEvents.h"
#include "common/components/OperateListner.h"
#include "common/registry/DynAny.h"
#include "common/registry/DynObject.h"

#include "engine/base/Ref.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scheduler.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class ComponentSound;
class ZoComponent;

// A timer selector: a member function of a component and the key its timer is
// filed under. Make one with zo_selector(Class::method).
struct ZoSelector {
    using Func = void (ZoComponent::*)(float);
    std::string key;
    Func func = nullptr;
};
#define zo_selector(M)                                                                                       \
    ZoSelector {                                                                                             \
#M, static_cast < ZoSelector::Func>(&M)                                                              \
    }

class ZoComponent : public eng::Component, public DynObject {
    DYN_DECLARE_CLASS(ZoComponent)

    static ZoComponent* create();
    ~ZoComponent() override;

    // Makes the anchor node with its hooks and names the component after its class.
    virtual bool init();
    void setEnabled(bool enabled) override;
    void onAdd() override;
    void onRemove() override;

    virtual void onResume();
    virtual void onPause();
    // Re-registers the input listener with a fixed priority (nothing without one).
    virtual void setTouchPorit(int priority);
    virtual void addListners(const std::string& key, OperateListner::CallBack callBack);
    virtual void addListners(OperateListner* listener);
    virtual void removeListner(OperateListner* listener, bool all = false);
    virtual void removeListner(const std::string& key, bool all = false);
    virtual void dispatcherEvent(const std::string& key);
    virtual void dispatcherEventWithData(const std::string& key, const DynAny& data);
    // Makes the input listener when the component is attached; the base makes none.
    virtual eng::EventListener* createLis() { return nullptr; }

    // ---- child components -----------------------------------------------
    // Adds a child component (a ZoComponent whose name is not taken yet); it is
    // attached to this component's owner now or when this one is attached.
    void addComponent(eng::Component* component);
    ZoComponent* getComponent(const std::string& name) const;

    void setDispatche(eng::EventDispatcher* dispatcher);
    eng::EventDispatcher* getDispatche() const { return _dispatcher.get(); }

    // ---- timers, targeting this component ----------------------------------
    void schedule(const ZoSelector& selector, float interval, unsigned repeat, float delay);
    void schedule(const ZoSelector& selector, float interval) {
        schedule(selector, interval, eng::Scheduler::kRepeatForever, 0.0f);
    }
    void scheduleOnce(const ZoSelector& selector, float delay) { schedule(selector, 0.0f, 0, delay); }
    void unSchedule(const ZoSelector& selector);
    bool isSchedule(const ZoSelector& selector) const;

    // ---- sound: all do nothing without an "Audio" sound --------------------
    void playSound();
    void pauseSound();
    void stopSound();
    void changeSound(const std::string& path);
    bool hasSound() const;
    int getSoundId() const { return _soundId; }
    bool isSoundPlaying() const { return _soundPlaying; }

    eng::Node* getAnchorNode() const { return _anchorNode.get(); }
    eng::EventListener* getListener() const { return _listener.get(); }
    bool isRunning() const { return _running; }
    bool isFixedPriority() const { return _fixedPriority; }
    // The registered listeners in order (empty when there is no list).
    std::vector<OperateListner*> getListners() const;
    bool hasListnerList() const { return _listners != nullptr; }

protected:
    ZoComponent();
    void* timerTarget() { return static_cast<void*>(this); }
    const void* timerTarget() const { return static_cast<const void*>(this); }
    // Runs `fn` with each listener of a snapshot that is enabled and keyed `key`.
    template <class Fn> void deliver(const std::string& key, Fn fn);

    eng::RefPtr<eng::EventListener> _listener;
    eng::RefPtr<eng::EventDispatcher> _dispatcher;
    eng::RefPtr<eng::Scheduler> _scheduler;
    eng::RefPtr<eng::Node> _anchorNode;
    std::unique_ptr<std::map<std::string, eng::RefPtr<ZoComponent>>> _components;
    std::unique_ptr<std::vector<eng::RefPtr<OperateListner>>> _listners;
    bool _running = false;
    bool _soundPlaying = false;
    std::unique_ptr<ComponentSound> _sound;
    int _soundId = -1;
    bool _fixedPriority = false;
};
