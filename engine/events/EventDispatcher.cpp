/*
 * Registered listeners sit in one list in order of arrival, and each dispatch copies those of the
 * event's type into a sorted vector of strong references and calls from that copy. Handlers may
 * change the list meanwhile, so isDeliverable is asked again before each listener is called.
 * Adding ends in enlist and removal in unregister, which keep the flags on the listener in step
 * with the list. Touches take a path of their own: one-by-one listeners claim them first, what is
 * not swallowed goes to the all-at-once listeners, and ended touches are then struck from the
 * claims.
 */
#include "engine/events/EventDispatcher.h"

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace eng {

namespace {

// The draw order of the listeners' nodes: every node under a root numbered as drawn (later
// drawn, higher number), each node's children sorted on the way as drawing sorts them; only the
// numbers of the nodes asked for are kept (0 for one not under the root).
class DrawOrder {
public:
    // Sorted and without duplicates, so a node with several listeners has one slot and can be
    // found by binary search. A slot the walk never reaches keeps its 0.
    explicit DrawOrder(std::vector<const Node*> nodes) : _nodes(std::move(nodes)) {
        std::sort(_nodes.begin(), _nodes.end());
        _nodes.erase(std::unique(_nodes.begin(), _nodes.end()), _nodes.end());
        _numbers.assign(_nodes.size(), 0);
    }
    // Counting starts at 1 because 0 means not reached.
    void number(Node* root) {
        std::size_t next = 1;
        walk(root, next);
    }
    std::size_t of(const Node* node) const {
        const auto it = std::lower_bound(_nodes.begin(), _nodes.end(), node);
        return it != _nodes.end() && *it == node ? _numbers[std::size_t(it - _nodes.begin())] : 0;
    }

private:
    // Children below zero in local z are numbered before their node, the others after it. A node P
    // with children A (z -1) and B (z 0) gives A 1, P 2, B 3, so B hears first. The first loop
    // stops at the first child that is not negative, which is right only because the children have
    // just been sorted.
    void walk(Node* node, std::size_t& next) {
        node->sortAllChildren();
        const auto& children = node->getChildren();
        std::size_t i = 0;
        for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
            walk(children[i], next);
        const auto it = std::lower_bound(_nodes.begin(), _nodes.end(), node);
        if (it != _nodes.end() && *it == node) _numbers[std::size_t(it - _nodes.begin())] = next;
        ++next;
        for (; i < children.size(); ++i)
            walk(children[i], next);
    }

    std::vector<const Node*> _nodes;   // by address
    std::vector<std::size_t> _numbers; // of each node in _nodes
};

// A node counts as being under itself.
bool isUnder(const Node* node, const Node* ancestor) {
    for (const Node* n = node; n; n = n->getParent())
        if (n == ancestor) return true;
    return false;
}

// A listener with a fixed priority has no node and never matches, and a null node matches no
// listener.
bool isBoundTo(const EventListener* l, const Node* node, bool recursive) {
    const Node* own = l->getAssociatedNode();
    return own && (own == node || (recursive && isUnder(own, node)));
}

} // namespace

EventDispatcher::EventDispatcher() = default;
// Removing listeners parks those that still hold touches, so the parked list is emptied
// afterwards.
EventDispatcher::~EventDispatcher() {
    removeAllEventListeners();
    _parked.clear();
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    // A registered listener is refused, which keeps it in the list at most once; to change its
    // node or priority kind, remove it first. A one-by-one listener needs its onTouchBegan set
    // before it is added.
    if (!listener || !node || listener->_registered || !listener->checkAvailable()) return;
    listener->_node = node;
    listener->_fixedPriority = 0;
    // A node that is off screen or paused must not hear anything until it runs again.
    listener->_paused = !node->isRunning() || node->isPaused();
    enlist(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!listener || listener->_registered || !listener->checkAvailable()) return;
    listener->_node = nullptr;
    listener->_fixedPriority = priority;
    // Clears what an earlier binding to a node may have left: pausing and resuming go by node and
    // would not reach this listener again.
    listener->_paused = false;
    enlist(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& name,
                                                             std::function<void(EventCustom*)> cb) {
    EventListenerCustom* l = EventListenerCustom::create(name, std::move(cb));
    // Priority 1 is heard after the scene graph and after fixed priority 0.
    addEventListenerWithFixedPriority(l, 1);
    return l;
}

void EventDispatcher::enlist(EventListener* l) {
    l->_registered = true;
    // Counts up at every registration, so a listener taken out and added again goes behind its
    // equals.
    l->_arrival = ++_arrival;
    // The list takes its reference before the parked one is dropped below, which may be the last.
    _listeners.emplace_back(l);
    // Back in while its touches are down: it carries on with them.
    std::erase_if(_parked, [&](const RefPtr<EventListenerTouchOneByOne>& p) { return p.get() == l; });
}

// Clearing _registered is what makes a dispatch already under way skip the listener, since its
// copy still holds it.
void EventDispatcher::unregister(EventListener* l) {
    l->_registered = false;
    l->_node = nullptr;
    // Claims outlive the registration until their touches end, so a listener taken out and added
    // again mid-touch (its node moved to another parent by its exit and entry hooks) keeps them.
    if (l->_type == EventListener::Type::TouchOneByOne) {
        auto* touch = static_cast<EventListenerTouchOneByOne*>(l);
        if (!touch->_claimed.empty()) _parked.emplace_back(touch);
    }
}

// The removed listeners are held until the list is whole again. Their flags change, and the last
// references to them go, only after erase_if is done, so nothing a listener's destruction sets off
// meets a half-edited list.
template <class Pred> void EventDispatcher::removeListenersIf(Pred pred) {
    std::vector<RefPtr<EventListener>> removed;
    std::erase_if(_listeners, [&](const RefPtr<EventListener>& l) {
        if (!pred(l.get())) return false;
        removed.push_back(l);
        return true;
    });
    for (auto& l : removed)
        unregister(l.get());
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener) return;
    removeListenersIf([&](const EventListener* l) { return l == listener; });
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    removeListenersIf([&](const EventListener* l) { return isBoundTo(l, node, recursive); });
}

void EventDispatcher::removeEventListenersForType(EventListener::Type type) {
    removeListenersIf([&](const EventListener* l) { return l->_type == type; });
}

void EventDispatcher::removeCustomEventListeners(const std::string& name) {
    removeListenersIf([&](const EventListener* l) {
        // The type is tested first, as the cast below holds only for custom listeners.
        return l->_type == EventListener::Type::Custom &&
               static_cast<const EventListenerCustom*>(l)->getEventName() == name;
    });
}

void EventDispatcher::removeAllEventListeners() {
    removeListenersIf([](const EventListener*) { return true; });
}

// Marks only listeners registered now; one added later takes its state from its node.
void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    for (auto& l : _listeners)
        if (isBoundTo(l.get(), node, recursive)) l->_paused = true;
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    for (auto& l : _listeners)
        if (isBoundTo(l.get(), node, recursive)) l->_paused = false;
}

void EventDispatcher::setPriority(EventListener* listener, int fixedPriority) {
    // Only a registered listener without a node has a fixed priority to change. The order is
    // worked out at each dispatch, so the new number counts from the next one.
    if (!listener || !listener->_registered || listener->_node) return;
    listener->_fixedPriority = fixedPriority;
}

bool EventDispatcher::hasEventListener(EventListener::Type type) const {
    return std::any_of(_listeners.begin(), _listeners.end(), [&](auto& l) { return l->_type == type; });
}

std::size_t EventDispatcher::listenerCount() const {
    return _listeners.size();
}

// The pointers are borrowed from the list. A null node yields the listeners with fixed priorities,
// whose _node is null.
std::vector<EventListener*> EventDispatcher::listenersForTarget(const Node* node) const {
    std::vector<EventListener*> out;
    for (auto& l : _listeners)
        if (l->_node == node) out.push_back(l.get());
    return out;
}

bool EventDispatcher::isDeliverable(const EventListener* l) const {
    return l->_registered && l->_enabled && !l->_paused;
}

// Fixed priorities -5, 0 and 1 and nodes numbered 2 and 3 come out as -5, node 3, node 2, 0, 1.
std::vector<RefPtr<EventListener>> EventDispatcher::sortedListeners(EventListener::Type type) const {
    std::vector<RefPtr<EventListener>> out;
    std::vector<const Node*> nodes;
    for (auto& l : _listeners) {
        if (l->_type != type) continue;
        out.push_back(l);
        if (l->_node) nodes.push_back(l->_node);
    }
    const bool anyNode = !nodes.empty();
    DrawOrder order(std::move(nodes));
    // Numbering walks the whole scene, so it is left out when no listener of this type has a node.
    // Without a running scene every number stays 0 and node listeners go by arrival.
    if (anyNode && Director::hasInstance())
        if (Scene* scene = Director::getInstance()->getRunningScene()) order.number(scene);
    auto band = [](const EventListener* l) { return l->_node ? 1 : (l->_fixedPriority < 0 ? 0 : 2); };
    std::stable_sort(out.begin(), out.end(),
                     [&](const RefPtr<EventListener>& a, const RefPtr<EventListener>& b) {
                         const int ba = band(a.get()), bb = band(b.get());
                         if (ba != bb) return ba < bb;
                         if (ba == 1) {
                             const std::size_t oa = order.of(a->_node), ob = order.of(b->_node);
                             if (oa != ob) return oa > ob; // drawn later hears first
                             // Reached by listeners on the same node, and by those whose nodes are
                             // outside the running scene and share number 0.
                             return a->_arrival < b->_arrival;
                         }
                         if (a->_fixedPriority != b->_fixedPriority)
                             return a->_fixedPriority < b->_fixedPriority;
                         return a->_arrival < b->_arrival;
                     });
    return out;
}

void EventDispatcher::dispatchEvent(Event* event) {
    if (!event) return;
    // A handler may drop the last outside reference to the dispatcher while it is still looping.
    RefPtr<EventDispatcher> keepSelf(this);
    if (event->getType() == Event::Type::Touch) {
        auto* touchEvent = static_cast<EventTouch*>(event);
        if (_enabled) dispatchTouchEvent(touchEvent);
        // After delivery, because dispatchTouchEvent finds the claimer of an ended touch through
        // its claims. It runs with delivery switched off too.
        forgetEndedTouches(touchEvent);
        return;
    }
    if (!_enabled) return;
    EventListener::Type type = EventListener::Type::Custom;
    switch (event->getType()) {
    case Event::Type::Keyboard:
        type = EventListener::Type::Keyboard;
        break;
    case Event::Type::Acceleration:
        type = EventListener::Type::Acceleration;
        break;
    case Event::Type::Custom:
        type = EventListener::Type::Custom;
        break;
    case Event::Type::Touch:
        break;
    }
    for (auto& l : sortedListeners(type)) {
        if (event->isStopped()) break;
        if (!isDeliverable(l.get())) continue;
        // Null for a listener with a fixed priority.
        event->setCurrentTarget(l->_node);
        switch (type) {
        case EventListener::Type::Keyboard: {
            auto* kl = static_cast<EventListenerKeyboard*>(l.get());
            auto* ke = static_cast<EventKeyboard*>(event);
            auto& cb = ke->isPressed() ? kl->onKeyPressed : kl->onKeyReleased;
            if (cb) cb(ke->getKeyCode(), event);
            break;
        }
        case EventListener::Type::Acceleration: {
            auto* al = static_cast<EventListenerAcceleration*>(l.get());
            // A fresh copy for each listener, so what one changes through the pointer does not
            // reach the next.
            Acceleration a = static_cast<EventAcceleration*>(event)->getAcceleration();
            if (al->onAccelerationEvent) al->onAccelerationEvent(&a, event);
            break;
        }
        case EventListener::Type::Custom: {
            auto* cl = static_cast<EventListenerCustom*>(l.get());
            auto* ce = static_cast<EventCustom*>(event);
            // The sorted copy holds custom listeners of every name; the name is matched only here.
            if (cl->getEventName() == ce->getEventName() && cl->onCustomEvent) cl->onCustomEvent(ce);
            break;
        }
        default:
            break;
        }
    }
}

void EventDispatcher::dispatchCustomEvent(const std::string& name, void* userData) {
    // The event lives on the stack: a handler must not keep its pointer after returning.
    EventCustom e(name);
    e.setUserData(userData);
    dispatchEvent(&e);
}

void EventDispatcher::forgetEndedTouches(EventTouch* event) {
    const auto code = event->getEventCode();
    if (code != EventTouch::EventCode::ENDED && code != EventTouch::EventCode::CANCELLED) return;
    // A touch that ended is no one's any more, also where the end was not delivered (input
    // switched off, the claimer disabled or paused): a later touch may reuse its address.
    auto forget = [&](EventListener* l) {
        auto& claimed = static_cast<EventListenerTouchOneByOne*>(l)->_claimed;
        for (Touch* t : event->getTouches())
            std::erase(claimed, t);
    };
    for (auto& l : _listeners)
        if (l->_type == EventListener::Type::TouchOneByOne) forget(l.get());
    for (auto& l : _parked)
        forget(l.get());
    // A parked listener that held two touches stays after the first ends and is let go after the
    // second.
    std::erase_if(_parked, [](const RefPtr<EventListenerTouchOneByOne>& l) { return l->_claimed.empty(); });
}

void EventDispatcher::dispatchTouchEvent(EventTouch* event) {
    const auto code = event->getEventCode();
    // Strong references keep the touches alive whatever the handlers do.
    std::vector<RefPtr<Touch>> touches(event->getTouches().begin(), event->getTouches().end());
    std::vector<Touch*> unswallowed;

    // One order serves all touches of the event, so a one-by-one listener added by a handler waits
    // for the next event.
    const auto oneByOne = sortedListeners(EventListener::Type::TouchOneByOne);
    for (auto& touch : touches) {
        bool swallowed = false;
        for (auto& base : oneByOne) {
            auto* l = static_cast<EventListenerTouchOneByOne*>(base.get());
            if (!isDeliverable(l)) continue;
            event->setCurrentTarget(l->_node);
            if (code == EventTouch::EventCode::BEGAN) {
                if (l->onTouchBegan && l->onTouchBegan(touch.get(), event)) {
                    // A handler may have removed its own listener during the call. Unregister has
                    // then already decided about parking, so no claim is recorded, though the
                    // touch can still be swallowed.
                    if (l->_registered) l->_claimed.push_back(touch.get());
                    if (l->_swallow) swallowed = true;
                }
            } else {
                auto it = std::find(l->_claimed.begin(), l->_claimed.end(), touch.get());
                // Without a claim the listener neither hears the touch nor swallows it.
                if (it == l->_claimed.end()) continue;
                if (code == EventTouch::EventCode::MOVED) {
                    if (l->onTouchMoved) l->onTouchMoved(touch.get(), event);
                } else {
                    l->_claimed.erase(it); // before the call: the handler may claim again
                    auto& cb = code == EventTouch::EventCode::ENDED ? l->onTouchEnded : l->onTouchCancelled;
                    if (cb) cb(touch.get(), event);
                }
                // Swallowing holds for moves and ends as well, so later listeners do not hear the
                // end of a touch whose beginning was kept from them.
                if (l->_swallow) swallowed = true;
            }
            if (swallowed || event->isStopped()) break;
        }
        if (!swallowed) unswallowed.push_back(touch.get());
        // A stopped event skips the remaining touches and the all-at-once listeners too.
        if (event->isStopped()) return;
    }

    if (unswallowed.empty()) return;
    // Sorted only now, so all-at-once listeners that the handlers above added already hear this
    // event.
    for (auto& base : sortedListeners(EventListener::Type::TouchAllAtOnce)) {
        auto* l = static_cast<EventListenerTouchAllAtOnce*>(base.get());
        if (!isDeliverable(l)) continue;
        event->setCurrentTarget(l->_node);
        switch (code) {
        case EventTouch::EventCode::BEGAN:
            if (l->onTouchesBegan) l->onTouchesBegan(unswallowed, event);
            break;
        case EventTouch::EventCode::MOVED:
            if (l->onTouchesMoved) l->onTouchesMoved(unswallowed, event);
            break;
        case EventTouch::EventCode::ENDED:
            if (l->onTouchesEnded) l->onTouchesEnded(unswallowed, event);
            break;
        case EventTouch::EventCode::CANCELLED:
            if (l->onTouchesCancelled) l->onTouchesCancelled(unswallowed, event);
            break;
        }
        if (event->isStopped()) break;
    }
}

} // namespace eng
