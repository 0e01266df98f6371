/*
 * Turns the release of the back key into a custom event that nodes listen for at their place in
 * the scene graph. The keyboard listener belongs to one director's dispatcher, so the entry points
 * call attach() first, which moves to the current dispatcher when the director has been replaced.
 */
#include "common/frame/KeyBackEvent.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

bool KeyBackEvent::onBackFalag = false;

namespace {
KeyBackEvent* s_instance = nullptr;
}

KeyBackEvent* KeyBackEvent::getInstance() {
    if (!s_instance) s_instance = new KeyBackEvent();
    s_instance->attach();
    return s_instance;
}

void KeyBackEvent::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

KeyBackEvent::~KeyBackEvent() {
    if (_dispatcher && _listener) _dispatcher->removeEventListener(_listener.get());
}

void KeyBackEvent::attach() {
    eng::EventDispatcher* current = eng::Director::getInstance()->getEventDispatcher();
    // The held reference keeps the old dispatcher alive, so a new one can't have the same address
    // and be mistaken for it.
    if (_dispatcher.get() == current) return;
    _dispatcher = current;
    _listener = eng::EventListenerKeyboard::create();
    _listener->onKeyReleased = [](eng::KeyCode code, eng::Event*) {
        if (code != eng::KeyCode::KEY_BACK) return;
        // Each press starts unclaimed; without this, one handled press would block all later ones.
        onBackFalag = false;
        eng::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kEventName);
    };
    current->addEventListenerWithFixedPriority(_listener.get(), 1);
}

void KeyBackEvent::addBackEvent(std::function<bool()> handler, eng::Node* node) {
    if (!node) return;
    attach();
    auto* listener =
        eng::EventListenerCustom::create(kEventName, [handler = std::move(handler)](eng::EventCustom*) {
            // With handlers answering false, true, true in turn, the third is not called.
            if (onBackFalag || !handler) return;
            onBackFalag = handler();
        });
    _dispatcher->addEventListenerWithSceneGraphPriority(listener, node);
}

void KeyBackEvent::removeEvent(eng::Node* node) {
    if (!node) return;
    attach();
    _dispatcher->removeEventListenersForTarget(node, false);
}
