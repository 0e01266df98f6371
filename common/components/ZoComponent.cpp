/*
 * Ties a component to its node's life and passes its events on. init must succeed first, since it
 * makes the anchor node that onAdd and onRemove use unchecked. onAdd hangs that node under the
 * owner, makes the input listener and attaches the children; from then on the anchor's transition
 * hooks switch _running and the timers. The dispatch methods call the listeners filed under a key.
 * onRemove drops those, while the input listener and the children stay held for a later onAdd.
 */
#include "common/components/ZoComponent.h"

#include "common/components/ComponentSound.h"

#include "engine/scene/Director.h"

#include <algorithm>

DYN_IMPLEMENT_CLASS(ZoComponent)

ZoComponent* ZoComponent::create() {
    return dynCreateWithInit<ZoComponent>();
}

// Both are kept in counted references, so the destructor can still reach them to take out its
// timers and input listener.
ZoComponent::ZoComponent() {
    eng::Director* director = eng::Director::getInstance();
    _dispatcher = director->getEventDispatcher();
    _scheduler = director->getScheduler();
}

ZoComponent::~ZoComponent() {
    // Each timer's lambda holds a bare pointer to this component, so none may stay in the
    // scheduler.
    _scheduler->unscheduleAllForTarget(timerTarget());
    // The listener's handlers point at this component: it must not outlive it in the dispatcher.
    if (_listener && _listener->isRegistered()) _dispatcher->removeEventListener(_listener);
    // The anchor can outlive the component while something else still holds it, and its hooks
    // capture this.
    if (_anchorNode) {
        _anchorNode->setOnEnterTransitionDidFinishCallback(nullptr);
        _anchorNode->setOnExitTransitionDidStartCallback(nullptr);
    }
}

bool ZoComponent::init() {
    _anchorNode = eng::Node::create();
    if (!_anchorNode) return false;
    _anchorNode->setOnEnterTransitionDidFinishCallback([this] { onResume(); });
    _anchorNode->setOnExitTransitionDidStartCallback([this] { onPause(); });
    // The name is the key in a parent's child map, so two children of one class collide unless one
    // is renamed.
    setName(getClassInfo()->name);
    return true;
}

void ZoComponent::setEnabled(bool enabled) {
    eng::Component::setEnabled(enabled);
    if (_listener) _listener->setEnabled(enabled);
    if (_components)
        for (auto& [name, child] : *_components)
            child->setEnabled(enabled);
}

void ZoComponent::onAdd() {
    eng::Component::onAdd();
    eng::Node* owner = getOwner();
    _sound = ComponentSound::find(owner);
    if (!_anchorNode->getParent()) owner->addChild(_anchorNode);
    if (!_listener) {
        if (eng::EventListener* l = createLis()) {
            l->setEnabled(isEnabled());
            _listener = l;
        }
    }
    if (_components)
        for (auto& [name, child] : *_components)
            if (!child->getOwner()) owner->addComponent(child);
}

void ZoComponent::onRemove() {
    eng::Node* owner = getOwner();
    _listners.reset();
    if (_sound && _soundId != -1) {
        _sound->stop(_soundId);
        _soundId = -1;
    }
    eng::Component::onRemove();
    _dispatcher->pauseEventListenersForTarget(_anchorNode, false);
    _anchorNode->removeFromParent();
    // An owner being destroyed notifies each of its components itself and must not
    // have its component list changed while it does.
    const bool ownerDying = owner && owner->getReferenceCount() == 0;
    if (_components && !ownerDying)
        for (auto& [name, child] : *_components)
            if (eng::Node* childOwner = child->getOwner()) childOwner->removeComponent(child.get());
}

void ZoComponent::onResume() {
    _running = true;
    _scheduler->resumeTarget(timerTarget());
}

void ZoComponent::onPause() {
    _running = false;
    _scheduler->pauseTarget(timerTarget());
    // A looping sound does not go on while its scene is leaving.
    if (_soundPlaying) stopSound();
}

// Has an effect only once onAdd has made the listener; called earlier, it leaves _fixedPriority
// unset too. The listener is taken out first because it may already be registered with another
// priority.
void ZoComponent::setTouchPorit(int priority) {
    if (!_listener) return;
    _fixedPriority = true;
    _dispatcher->removeEventListener(_listener);
    _dispatcher->addEventListenerWithFixedPriority(_listener, priority);
}

// ---- listeners -------------------------------------------------------------

void ZoComponent::addListners(const std::string& key, OperateListner::CallBack callBack) {
    addListners(OperateListner::create(key, std::move(callBack)));
}

void ZoComponent::addListners(OperateListner* listener) {
    if (!listener) return;
    if (!_listners) _listners = std::make_unique<std::vector<eng::RefPtr<OperateListner>>>();
    _listners->emplace_back(listener);
}

// Without all, only the first match goes, so a listener added twice stays registered once. An
// emptied list is released, which makes hasListnerList false again.
void ZoComponent::removeListner(OperateListner* listener, bool all) {
    if (!_listners) return;
    auto& list = *_listners;
    if (all) {
        std::erase_if(list, [&](const auto& l) { return l.get() == listener; });
    } else {
        auto it = std::find_if(list.begin(), list.end(), [&](const auto& l) { return l.get() == listener; });
        if (it != list.end()) list.erase(it);
    }
    if (list.empty()) _listners.reset();
}

void ZoComponent::removeListner(const std::string& key, bool all) {
    if (!_listners) return;
    auto& list = *_listners;
    if (all) {
        std::erase_if(list, [&](const auto& l) { return l->getKey() == key; });
    } else {
        auto it = std::find_if(list.begin(), list.end(), [&](const auto& l) { return l->getKey() == key; });
        if (it != list.end()) list.erase(it);
    }
    if (list.empty()) _listners.reset();
}

std::vector<OperateListner*> ZoComponent::getListners() const {
    std::vector<OperateListner*> out;
    if (_listners)
        for (auto& l : *_listners)
            out.push_back(l.get());
    return out;
}

template <class Fn> void ZoComponent::deliver(const std::string& key, Fn fn) {
    if (!isEnabled() || !_listners) return;
    // A callback may remove this component from its node, or change the list.
    eng::RefPtr<ZoComponent> keepSelf(this);
    // The copy holds its own references. If listener A removes B under the same key, B is still
    // called in this pass unless it has been disabled, and a listener added by A first hears the
    // next event. Disabling the component midway does not stop the pass.
    const std::vector<eng::RefPtr<OperateListner>> snapshot = *_listners;
    for (const auto& l : snapshot)
        if (l->getEnable() && l->getKey() == key) fn(l.get());
}

// Leaves data on each listener as it was, so a callback here may see the value of an earlier
// event.
void ZoComponent::dispatcherEvent(const std::string& key) {
    deliver(key, [this](OperateListner* l) {
        if (const auto& cb = l->getCallBack()) cb(this, l);
    });
}

void ZoComponent::dispatcherEventWithData(const std::string& key, const DynAny& data) {
    deliver(key, [this, &data](OperateListner* l) {
        l->data = data;
        if (const auto& cb = l->getCallBack()) cb(this, l);
    });
}

// ---- child components ------------------------------------------------------

void ZoComponent::addComponent(eng::Component* component) {
    // A component of another kind and one whose name is taken are both ignored without any sign to
    // the caller; getComponent shows whether it went in.
    auto* child = dynamic_cast<ZoComponent*>(component);
    if (!child) return;
    if (!_components) _components = std::make_unique<std::map<std::string, eng::RefPtr<ZoComponent>>>();
    if (_components->count(child->getName())) return;
    (*_components)[child->getName()] = child;
    if (eng::Node* owner = getOwner()) owner->addComponent(child);
}

ZoComponent* ZoComponent::getComponent(const std::string& name) const {
    if (!_components) return nullptr;
    auto it = _components->find(name);
    return it == _components->end() ? nullptr : it->second.get();
}

void ZoComponent::setDispatche(eng::EventDispatcher* dispatcher) {
    if (!dispatcher || dispatcher == _dispatcher.get()) return;
    _dispatcher = dispatcher;
}

// ---- timers ----------------------------------------------------------------

void ZoComponent::schedule(const ZoSelector& selector, float interval, unsigned repeat, float delay) {
    if (!selector.func) return;
    const ZoSelector::Func func = selector.func;
    // A timer made while the component is not running starts paused, and onResume sets it going.
    // The key identifies it for unSchedule and isSchedule.
    _scheduler->schedule([this, func](float dt) { (this->*func)(dt); }, timerTarget(), interval, repeat,
                         delay, !_running, selector.key);
}

void ZoComponent::unSchedule(const ZoSelector& selector) {
    _scheduler->unschedule(selector.key, timerTarget());
}

bool ZoComponent::isSchedule(const ZoSelector& selector) const {
    return _scheduler->isScheduled(selector.key, timerTarget());
}

// ---- sound -----------------------------------------------------------------

bool ZoComponent::hasSound() const {
    return _sound != nullptr;
}

// For a looping sound the first call sets _soundPlaying and stores the id from play. pauseSound
// clears the flag but keeps the id, so the next call resumes that playback, whereas stopSound
// resets the id to -1 and the next call starts afresh. For other sounds the flag stays false, so
// each call plays again and replaces the id, and pauseSound does nothing.
void ZoComponent::playSound() {
    if (!_sound || _soundPlaying) return;
    if (_sound->isLoop()) {
        _soundPlaying = true;
        if (_soundId != -1) {
            _sound->resume(_soundId);
            return;
        }
    }
    _soundId = _sound->play();
}

void ZoComponent::pauseSound() {
    if (!_sound || !_soundPlaying || _soundId == -1) return;
    _soundPlaying = false;
    _sound->pause(_soundId);
}

void ZoComponent::stopSound() {
    if (!_sound) return;
    _soundPlaying = false;
    _sound->stop(_soundId);
    _soundId = -1;
}

void ZoComponent::changeSound(const std::string& path) {
    if (_sound) _sound->setFile(path);
}
