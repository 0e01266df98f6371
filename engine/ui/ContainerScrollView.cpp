// One finger at a time scrolls; a second finger is not claimed. Moves shorter
// than kMoveThreshold from the start leave the touch a tap (isTouchMoved false).
#include "engine/ui/ContainerScrollView.h"

#include "engine/events/EventDispatcher.h"

#include <cmath>

namespace eng::ui {
namespace {

constexpr float kMoveThreshold = 7;
// Passed to both drive and halt, so that stopScrolling and a new touch reach the movement animate
// started.
const char* const kScrollKey = "ui.ContainerScrollView.scroll";

} // namespace

ContainerScrollView* ContainerScrollView::create(const Size& viewSize, Node* container) {
    auto* v = new ContainerScrollView();
    // The view joins the autorelease pool after init succeeds, so the failure path can delete it
    // directly without the pool releasing it again.
    if (!v->initWithViewSize(viewSize, container)) {
        delete v;
        return nullptr;
    }
    v->autorelease();
    return v;
}

ContainerScrollView::~ContainerScrollView() = default;

bool ContainerScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    _anchorPoint = Vec2{0, 0};
    setViewSize(viewSize);
    _scroller.setDirection(ScrollDirection::BOTH);
    // setContainer ignores null, so the empty node is made here; getContainerSize relies on a
    // container being present.
    setContainer(container ? container : Node::create());
    setTouchEnabled(true);
    return true;
}

void ContainerScrollView::setViewSize(const Size& size) {
    _scroller.setViewSize(size);
    // Qualified because this class's own setContentSize resizes the container instead of the view.
    Node::setContentSize(size);
}

void ContainerScrollView::setContainer(Node* container) {
    // Null is ignored rather than clearing the container, so once set there is always one.
    if (!container || container == _container.get()) return;
    if (_container) Node::removeChild(_container.get(), true);
    _container = container;
    // With the anchor at its lower left corner, the container's position is the content offset
    // itself.
    _container->setIgnoreAnchorPointForPosition(false);
    _container->setAnchorPoint({0, 0});
    _container->setPosition(0, 0);
    Node::addChild(_container.get());
    _scroller.setContainer(_container.get());
}

void ContainerScrollView::setContentSize(const Size& size) {
    if (_container) _container->setContentSize(size);
}

const Size& ContainerScrollView::getContainerSize() const {
    return _container->getContentSize();
}

void ContainerScrollView::setScrollListener(ScrollListener listener) {
    _scroller.setListener(this, std::move(listener));
}

void ContainerScrollView::setContentOffset(const Vec2& offset, bool animated) {
    setContentOffsetInDuration(offset, animated ? kOffsetSeconds : 0);
}

void ContainerScrollView::setContentOffsetInDuration(const Vec2& offset, float seconds) {
    _scroller.scrollTo(offset, seconds, false);
    animate();
}

void ContainerScrollView::stopScrolling() {
    _scroller.halt(this, kScrollKey);
}

void ContainerScrollView::animate() {
    _scroller.drive(this, kScrollKey);
}

void ContainerScrollView::setTouchEnabled(bool enabled) {
    // The listener doubles as the enabled flag, so enabling twice does not register a second one.
    if (enabled == isTouchEnabled()) return;
    if (!enabled) {
        eventDispatcher().removeEventListener(_listener.get());
        _listener = nullptr;
        // The removed listener will report no end for this finger; a _touch left set would make
        // onTouchBegan refuse every later one.
        _dragging = false;
        _touch = nullptr;
        return;
    }
    _listener = EventListenerTouchOneByOne::create();
    _listener->setSwallowTouches(_swallow);
    // The handlers are virtual, so a subclass's overrides are reached through these lambdas.
    _listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    _listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    _listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    _listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    eventDispatcher().addEventListenerWithSceneGraphPriority(_listener.get(), this);
}

void ContainerScrollView::setSwallowTouches(bool swallow) {
    // Remembered even while touch is off; setTouchEnabled gives it to the next listener.
    _swallow = swallow;
    if (_listener) _listener->setSwallowTouches(swallow);
}

bool ContainerScrollView::isInsideView(const Vec2& worldPoint) const {
    const Size v = getViewSize();
    return Rect(0, 0, v.width, v.height).containsPoint(convertToNodeSpace(worldPoint));
}

bool ContainerScrollView::isInsideClip(const Vec2& worldPoint) const {
    return !_clipping || isInsideView(worldPoint);
}

bool ContainerScrollView::onTouchBegan(Touch* touch, Event*) {
    if (_touch || !isVisibleInTree() || !isInsideView(touch->getLocation())) return false;
    _touch = touch;
    _touchStart = touch->getLocation();
    _dragging = true;
    _touchMoved = false;
    // A throw still running stops under the finger before the drag starts.
    _scroller.halt(this, kScrollKey);
    _scroller.beginDrag();
    return true;
}

void ContainerScrollView::onTouchMoved(Touch* touch, Event*) {
    if (touch != _touch || !_dragging) return;
    const Vec2 d = touch->getLocation() - _touchStart;
    // A straight-line distance: a move of (3, 4) is 5 and stays a tap, (6, 4) is about 7.2 and
    // scrolls. Once passed, the limit no longer applies, even if the finger returns to its start.
    if (!_touchMoved && std::hypot(d.x, d.y) <= kMoveThreshold) return;
    _touchMoved = true;
    // Both points are converted, so the content keeps up with the finger in a scaled view: at
    // scale 2, 10 world units drag by 5.
    const Vec2 now = convertToNodeSpace(touch->getLocation());
    const Vec2 before = convertToNodeSpace(touch->getPreviousLocation());
    _scroller.dragBy(now - before);
}

void ContainerScrollView::onTouchEnded(Touch* touch, Event*) {
    if (touch != _touch) return;
    // _touchMoved is left as it is, so isTouchMoved can still tell a tap from a scroll until the
    // next touch begins.
    _touch = nullptr;
    _dragging = false;
    _scroller.endDrag();
    animate();
}

void ContainerScrollView::onTouchCancelled(Touch* touch, Event* event) {
    // Goes through the virtual call, so a subclass's onTouchEnded also runs for a cancelled touch.
    onTouchEnded(touch, event);
}

void ContainerScrollView::visit(Renderer& renderer, const DrawState& parent) {
    if (!_clipping || !_visible) {
        Layer::visit(renderer, parent);
        return;
    }
    RefPtr<ContainerScrollView> keep(this);
    const DrawState self = childState(parent);
    // The unclipped child is left out of the clipped pass and drawn after it.
    RefPtr<Node> above;
    // The parent check skips a child that has since been removed or moved to another node.
    if (_unclipped && _unclipped->getParent() == this && _unclipped->isVisible()) above = _unclipped;
    if (above) above->setVisible(false);
    _clip.begin(renderer, self, {0, 0}, getViewSize());
    Layer::visit(renderer, parent);
    _clip.end(renderer);
    if (!above) return;
    // Shown again before its own visit, as a hidden node would not be drawn.
    above->setVisible(true);
    DrawState inherited = self;
    // This child is visited outside Layer::visit, so the cascade switches are applied by hand:
    // with cascading off it starts from full opacity and white.
    if (!isCascadeOpacityEnabled()) inherited.opacity = 1.0f;
    if (!isCascadeColorEnabled()) inherited.color = Color3B::WHITE;
    above->visit(renderer, inherited);
}

} // namespace eng::ui
