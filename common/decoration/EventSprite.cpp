// The listener is made once, at the first entry; leaving the screen takes it off the
// dispatcher and entering again puts the same object back, so a re-parent in the middle
// of a drag (the item strip's drag layer) keeps the touch the item claimed.
#include "common/decoration/EventSprite.h"

#include "engine/events/EventDispatcher.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"

namespace Mip {
namespace {

eng::EventDispatcher* dispatcher() {
    return eng::Director::getInstance()->getEventDispatcher();
}

} // namespace

EventSprite* EventSprite::create(const std::string& path) {
    return fromFile(new EventSprite(), path);
}

EventSprite* EventSprite::createWithSpriteFrame(eng::SpriteFrame* frame) {
    return fromFrame(new EventSprite(), frame);
}

EventSprite* EventSprite::createWithTex(eng::Texture* texture) {
    return fromTexture(new EventSprite(), texture);
}

EventSprite* EventSprite::createWithNoCache(const std::string& path) {
    return fromTexture(new EventSprite(), uncachedTexture(path));
}

eng::Texture* EventSprite::uncachedTexture(const std::string& path) {
    eng::Image* image = eng::Image::createWithImageFile(path);
    return image ? eng::Texture::createWithImage(image) : nullptr;
}

EventSprite::~EventSprite() {
    // A listener with a fixed priority is not bound to this node, so the node's own
    // clean-up does not take it off the dispatcher.
    if (_listener && _listener->isRegistered() && eng::Director::hasInstance()) removeListener();
}

void EventSprite::setEnable(bool enable) {
    _enable = enable;
    if (_listener) _listener->setEnabled(enable);
}

void EventSprite::setSwallowTouches(bool swallow) {
    _swallow = swallow;
    if (_listener) _listener->setSwallowTouches(swallow);
}

bool EventSprite::isContain(eng::Touch* touch) const {
    if (!touch) return false;
    const eng::Size& size = getContentSize();
    return eng::Rect(0, 0, size.width, size.height).containsPoint(convertToNodeSpace(touch->getLocation()));
}

void EventSprite::setTouchProtity(int priority) {
    _fixedPriority = priority;
    if (_listener && _listener->isRegistered()) {
        removeListener();
        reAddListner();
    }
}

void EventSprite::removeListener() {
    if (_listener) dispatcher()->removeEventListener(_listener.get());
}

void EventSprite::reAddListner() {
    if (!_listener) {
        _listener = eng::EventListenerTouchOneByOne::create();
        _listener->onTouchBegan = [this](eng::Touch* t, eng::Event* e) { return touchBegan(t, e); };
        _listener->onTouchMoved = [this](eng::Touch* t, eng::Event* e) { touchMoved(t, e); };
        _listener->onTouchEnded = [this](eng::Touch* t, eng::Event* e) { touchEnded(t, e); };
        _listener->onTouchCancelled = [this](eng::Touch* t, eng::Event* e) { touchCancelled(t, e); };
    }
    if (_listener->isRegistered()) return;
    _listener->setSwallowTouches(_swallow);
    _listener->setEnabled(_enable);
    if (_fixedPriority)
        dispatcher()->addEventListenerWithFixedPriority(_listener.get(), *_fixedPriority);
    else
        dispatcher()->addEventListenerWithSceneGraphPriority(_listener.get(), this);
}

void EventSprite::onEnterTransitionDidFinish() {
    eng::Sprite::onEnterTransitionDidFinish();
    reAddListner();
}

void EventSprite::onExitTransitionDidStart() {
    eng::Sprite::onExitTransitionDidStart();
    removeListener();
}

bool EventSprite::touchBegan(eng::Touch* touch, eng::Event*) {
    if (!isContain(touch) || !isVisibleInTree()) return false;
    return !_began || _began(this, getTag(), touch);
}

void EventSprite::touchMoved(eng::Touch* touch, eng::Event*) {
    if (isContain(touch) && !_lockMove) tell(_moved, touch);
}

void EventSprite::touchEnded(eng::Touch* touch, eng::Event*) {
    _lockMove = false;
    if (isContain(touch))
        tell(_ended, touch);
    else
        tell(_cancelled, touch);
}

void EventSprite::touchCancelled(eng::Touch* touch, eng::Event*) {
    _lockMove = false;
    tell(_cancelled, touch);
}

// A callback is called on a copy and with the item kept alive: it may replace itself or
// take the item out of the tree.
void EventSprite::tell(const TouchCallback& callback, eng::Touch* touch) {
    if (!callback) return;
    eng::RefPtr<EventSprite> keep(this);
    TouchCallback cb = callback;
    cb(this, getTag(), touch);
}

void EventSprite::tellBack() {
    if (!_back) return;
    eng::RefPtr<EventSprite> keep(this);
    BackCallback cb = _back;
    cb(this);
}

} // namespace Mip
