/*
 * Carries out each one-tick action in execute(), which works on the node in _target and does
 * nothing when there is none; CallFunc alone needs no target.
 */
#include "engine/actions/InstantActions.h"

#include "engine/scene/Node.h"

namespace eng {

CallFunc* CallFunc::create(std::function<void()> function) {
    return autoreleased(new CallFunc(std::move(function)));
}
void CallFunc::execute() {
    // Calling an empty std::function throws, so an action made without a function does nothing.
    if (_function) _function();
}

Show* Show::create() {
    return autoreleased(new Show());
}
// Hide is declared after Show in the header, so this body has to be here and the return type is
// the base class.
ActionInstant* Show::reverse() const {
    return Hide::create();
}
void Show::execute() {
    if (_target) _target->setVisible(true);
}

Hide* Hide::create() {
    return autoreleased(new Hide());
}
void Hide::execute() {
    if (_target) _target->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() {
    return autoreleased(new ToggleVisibility());
}
void ToggleVisibility::execute() {
    if (_target) _target->setVisible(!_target->isVisible());
}

Place* Place::create(const Vec2& position) {
    return autoreleased(new Place(position));
}
void Place::execute() {
    if (_target) _target->setPosition(_position);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    return autoreleased(new RemoveSelf(cleanup));
}
void RemoveSelf::execute() {
    if (Node* target = _target) target->removeFromParent(_cleanup);
}

} // namespace eng
