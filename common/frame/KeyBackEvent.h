// Routes the device's back key to the topmost interested node: one keyboard
// listener turns the key's release into the custom event "onBack", which the
// nodes' handlers hear in scene-graph order until one answers true.
#pragma once

#include "engine/base/Ref.h"

#include <functional>

namespace eng {
class EventDispatcher;
class EventListenerKeyboard;
class Node;
} // namespace eng

class KeyBackEvent {
public:
    // True once some handler has taken the current back press.
    static bool onBackFalag;
    static constexpr const char* kEventName = "onBack";

    // The singleton; the first call (and the first after a new director) adds the key listener
    // with fixed priority 1.
    static KeyBackEvent* getInstance();
    static void destroyInstance();

    // A listener for "onBack" attached to the node's place in the scene graph.
    void addBackEvent(std::function<bool()> handler, eng::Node* node);
    // Removes every event listener attached to the node.
    void removeEvent(eng::Node* node);

private:
    KeyBackEvent() = default;
    ~KeyBackEvent();
    void attach();

    eng::RefPtr<eng::EventDispatcher> _dispatcher; // the one our key listener is in
    eng::RefPtr<eng::EventListenerKeyboard> _listener;
};
