// Delivers input and custom events to listeners in priority order: fixed
// priorities below zero first, then listeners bound to nodes (the node drawn on
// top first), then fixed priorities from zero up. Dispatch walks a snapshot, so a
// listener may add or remove listeners, or remove its own node, while called.
#pragma once

#include "engine/events/EventListener.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {

class EventDispatcher : public Ref {
public:
    EventDispatcher();
    ~EventDispatcher() override;

    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // Any priority: 0 is the first of the fixed priorities heard after the scene graph.
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    EventListenerCustom* addCustomEventListener(const std::string& name,
                                                std::function<void(EventCustom*)> cb);

    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node, bool recursive);
    void removeEventListenersForType(EventListener::Type type);
    void removeCustomEventListeners(const std::string& name);
    void removeAllEventListeners();

    void pauseEventListenersForTarget(Node* node, bool recursive);
    void resumeEventListenersForTarget(Node* node, bool recursive);
    void setPriority(EventListener* listener, int fixedPriority);

    // One switch for all delivery (transitions turn it off while they run).
    void setEnabled(bool enabled) {
        if (enabled && !_enabled) ++_timesSwitchedOn;
        _enabled = enabled;
    }
    bool isEnabled() const { return _enabled; }
    // How often delivery was switched back on, so that a watcher sees it came back even when it
    // was switched off again before the watcher looked.
    std::uint64_t timesSwitchedOn() const { return _timesSwitchedOn; }

    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& name, void* userData = nullptr);

    bool hasEventListener(EventListener::Type type) const;
    std::size_t listenerCount() const;
    // Listeners bound to `node` (for tests and tools).
    std::vector<EventListener*> listenersForTarget(const Node* node) const;

private:
    std::vector<RefPtr<EventListener>> sortedListeners(EventListener::Type type) const;
    void dispatchTouchEvent(EventTouch* event);
    void forgetEndedTouches(EventTouch* event);
    bool isDeliverable(const EventListener* l) const;
    void enlist(EventListener* l);
    void unregister(EventListener* l);
    template <class Pred> void removeListenersIf(Pred pred);

    std::vector<RefPtr<EventListener>> _listeners;
    // Listeners taken out while they held touches, kept until those touches end (see unregister).
    std::vector<RefPtr<EventListenerTouchOneByOne>> _parked;
    std::uint64_t _arrival = 0;
    bool _enabled = true;
    std::uint64_t _timesSwitchedOn = 0;
};

} // namespace eng
