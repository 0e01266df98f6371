/*
 * Creates touches and listeners on the heap and calls autorelease on each before returning it, so
 * callers get a raw pointer they must not delete and should retain if they keep it.
 */
#include "engine/events/EventListener.h"

namespace eng {

Touch* Touch::create(int id, Vec2 location) {
    auto* t = new Touch();
    t->_id = id;
    // All three positions start equal, so a new touch shows no movement from either its previous
    // or its start point.
    t->_location = t->_previous = t->_start = location;
    t->autorelease();
    return t;
}

template <class T> static T* autoreleased(T* p) {
    p->autorelease();
    return p;
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return autoreleased(new EventListenerTouchOneByOne());
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    return autoreleased(new EventListenerTouchAllAtOnce());
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    return autoreleased(new EventListenerKeyboard());
}

EventListenerAcceleration* EventListenerAcceleration::create(std::function<void(Acceleration*, Event*)> cb) {
    auto* l = new EventListenerAcceleration();
    // The callback is taken by value and moved in, which avoids a second copy.
    l->onAccelerationEvent = std::move(cb);
    return autoreleased(l);
}

EventListenerCustom* EventListenerCustom::create(const std::string& name,
                                                 std::function<void(EventCustom*)> cb) {
    auto* l = new EventListenerCustom();
    l->_name = name;
    l->onCustomEvent = std::move(cb);
    return autoreleased(l);
}

} // namespace eng
