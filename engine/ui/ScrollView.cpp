// A touch scrolls once it has travelled more than kScrollThreshold from where
// it began; from then on a child widget that began it loses its highlight, so
// its release is reported as CANCELED, not as a tap.
#include "engine/ui/ScrollView.h"

#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace eng::ui {
namespace {

// Keeps a movable panel inside the clipped view and leaves the arithmetic of its motion to a
// Scroller. The view's own touches and those of child widgets meet in interceptTouchEvent, which
// starts a drag, moves the panel past the threshold and lets go. Letting go or asking for a
// percent sets a motion in the Scroller, and startAnimating must follow, since it schedules the
// steps.
constexpr float kScrollThreshold = 7;
constexpr float kBarWidth = 4;
// drive and halt must be given the same key, or halt would leave the stepping callback scheduled.
const char* const kScrollKey = "ui.ScrollView.scroll";

} // namespace

ScrollView* ScrollView::create() {
    auto* w = new ScrollView();
    if (!w->init()) {
        delete w;
        return nullptr;
    }
    w->autorelease();
    return w;
}

bool ScrollView::init() {
    if (!Layout::init()) return false;
    _inner = Layout::create();
    _inner->setAnchorPoint({0, 0});
    // addChild would not do here: _inner is already set, so the call would be forwarded and add
    // the panel to itself.
    addProtectedChild(_inner.get(), 1);
    _scroller.setContainer(_inner.get());
    _scroller.setDirection(ScrollDirection::VERTICAL);
    setClippingEnabled(true);
    setTouchEnabled(true);
    return true;
}

void ScrollView::addChild(Node* child, int localZOrder, int tag, const std::string& name) {
    if (!_inner) {
        Layout::addChild(child, localZOrder, tag, name);
        return;
    }
    _inner->addChild(child, localZOrder, tag, name);
}

void ScrollView::removeAllChildren(bool cleanup) {
    if (_inner)
        _inner->removeAllChildren(cleanup);
    else
        Layout::removeAllChildren(cleanup);
}

const std::vector<Node*>& ScrollView::getChildren() const {
    return _inner->getChildren();
}

void ScrollView::setInnerContainerSize(const Size& size) {
    // The container is never smaller than the view; it keeps its top edge where it was.
    const Size s{std::max(size.width, _contentSize.width), std::max(size.height, _contentSize.height)};
    const Size old = _inner->getContentSize();
    const Vec2 p = _inner->getPosition();
    _inner->setContentSize(s);
    // Positions count from the bottom, so growth is taken off y to hold the top edge: from height
    // 200 at y -100 to height 300, y becomes -200 and the top stays at 100.
    _scroller.setOffset(_scroller.clamp({p.x, p.y - (s.height - old.height)}));
}

const Size& ScrollView::getInnerContainerSize() const {
    return _inner->getContentSize();
}

// The Scroller needs the new view size first, because setInnerContainerSize clamps against it.
// Passing the panel's present size enlarges it where the view has outgrown it.
void ScrollView::onSizeChanged() {
    Layout::onSizeChanged();
    if (!_inner) return;
    _scroller.setViewSize(_contentSize);
    setInnerContainerSize(_inner->getContentSize());
}

void ScrollView::scrollToPercentHorizontal(float percent, float seconds, bool attenuated) {
    const float p = std::clamp(percent, 0.0f, 100.0f) / 100.0f;
    const Vec2 target{_scroller.minOffset().x * p, _scroller.getOffset().y};
    _scroller.scrollTo(target, seconds, attenuated);
    startAnimating();
}

// The top end is the minimum y: a 300 high panel in a 100 high view runs from -200 to 0, so 25
// percent gives -150.
void ScrollView::scrollToPercentVertical(float percent, float seconds, bool attenuated) {
    const float p = std::clamp(percent, 0.0f, 100.0f) / 100.0f;
    const float top = _scroller.minOffset().y, bottom = _scroller.maxOffset().y;
    const Vec2 target{_scroller.getOffset().x, top + (bottom - top) * p};
    _scroller.scrollTo(target, seconds, attenuated);
    startAnimating();
}

void ScrollView::stopAutoScroll() {
    _scroller.halt(this, kScrollKey);
}

void ScrollView::setScrollListener(ScrollListener listener) {
    _scroller.setListener(this, std::move(listener));
}

void ScrollView::startAnimating() {
    _scroller.drive(this, kScrollKey);
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    if (!Widget::onTouchBegan(touch, event)) return false;
    interceptTouchEvent(TouchEventType::BEGAN, this, touch);
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    Widget::onTouchMoved(touch, event);
    interceptTouchEvent(TouchEventType::MOVED, this, touch);
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    Widget::onTouchEnded(touch, event);
    interceptTouchEvent(TouchEventType::ENDED, this, touch);
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    Widget::onTouchCancelled(touch, event);
    interceptTouchEvent(TouchEventType::CANCELED, this, touch);
}

// A break leaves just the switch, so the base class gets the event even when no drag is being
// followed.
void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    switch (type) {
    case TouchEventType::BEGAN:
        stopAutoScroll();
        _scroller.beginDrag();
        _dragging = true;
        _scrolled = false;
        _dragStart = touch->getLocation();
        break;
    case TouchEventType::MOVED: {
        if (!_dragging) break;
        const Vec2 d = touch->getLocation() - _dragStart;
        // Measured as a straight line from the start and kept until the next BEGAN: a shift of (3,
        // 6) is about 6.7 and waits, (3, 7) is about 7.6 and scrolls.
        if (!_scrolled && std::hypot(d.x, d.y) > kScrollThreshold) _scrolled = true;
        if (!_scrolled) break;
        if (sender != this) sender->setHighlighted(false);
        // Applies the latest finger step alone, so the travel before the threshold is not caught
        // up.
        dragTo(touch);
        break;
    }
    case TouchEventType::ENDED:
    case TouchEventType::CANCELED:
        // A plain tap lets go too: its velocity is still zero, so the Scroller reports STOPPED, or
        // bounces back a panel that was caught outside its bounds.
        if (_dragging) release();
        break;
    }
    Widget::interceptTouchEvent(type, sender, touch);
}

void ScrollView::dragTo(Touch* touch) {
    const Vec2 now =
        getParent() ? getParent()->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
    const Vec2 before = getParent() ? getParent()->convertToNodeSpace(touch->getPreviousLocation())
                                    : touch->getPreviousLocation();
    _scroller.dragBy(now - before);
}

void ScrollView::release() {
    _dragging = false;
    _scroller.endDrag();
    startAnimating();
}

void ScrollView::draw(Renderer& renderer, const DrawState& state) {
    Layout::draw(renderer, state);
    if (!_scrollBar || _scrollBarOpacity == 0) return;
    DrawState bar = state;
    bar.color = {80, 80, 80};
    bar.opacity = state.opacity * _scrollBarOpacity / 255.0f;
    const Size inner = _inner->getContentSize();
    const Vec2 off = _scroller.getOffset();
    const Direction d = getDirection();
    if ((d == Direction::VERTICAL || d == Direction::BOTH) && inner.height > _contentSize.height) {
        // With a view of 100 and a panel of 400 the bar is 25 high; offset -300, the top end, puts
        // it at y 75, touching the view's top.
        const float h = _contentSize.height * _contentSize.height / inner.height;
        const float y = (-off.y) / inner.height * _contentSize.height;
        renderer.fillRect({_contentSize.width - kBarWidth, y, kBarWidth, h}, bar);
    }
    if ((d == Direction::HORIZONTAL || d == Direction::BOTH) && inner.width > _contentSize.width) {
        const float w = _contentSize.width * _contentSize.width / inner.width;
        const float x = (-off.x) / inner.width * _contentSize.width;
        renderer.fillRect({x, 0, w, kBarWidth}, bar);
    }
}

void ScrollView::copySpecialProperties(const Widget* model) {
    Layout::copySpecialProperties(model);
    auto* m = dynamic_cast<const ScrollView*>(model);
    if (!m) return;
    _scroller.setDirection(m->getDirection());
    _scroller.setBounce(m->isBounceEnabled());
    _scrollBar = m->_scrollBar;
    _scrollBarOpacity = m->_scrollBarOpacity;
    // Set directly, since setInnerContainerSize would also shift and clamp the offset; the model's
    // offset is copied below as it is. The listener and any running motion are not copied.
    _inner->setContentSize(m->getInnerContainerSize());
    _scroller.setViewSize(_contentSize);
    _scroller.setOffset(m->getInnerContainerPosition());
}

} // namespace eng::ui
