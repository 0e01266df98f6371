// The drag layer is kept at the container's position, so an item has the same
// coordinates in both and can change parents in the middle of a drag without a jump.
#include "common/decoration/MyScollView.h"

#include "common/motion/NodeHelper.h"

#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>

namespace Mip {

MyScollView* MyScollView::create(float width, float height) {
    auto* strip = new MyScollView();
    if (!strip->initWithSize(width, height)) {
        delete strip;
        return nullptr;
    }
    strip->autorelease();
    return strip;
}

// A false return makes create() delete the half-built strip. The drag layer is exempted from
// clipping, and the scroll listener keeps it in step with the container.
bool MyScollView::initWithSize(float width, float height) {
    if (!initWithViewSize({width, height}, nullptr)) return false;
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint({0.5f, 0.5f});
    eng::Layer* dragLayer = eng::Layer::create();
    addChild(dragLayer, kDragLayerZOrder);
    _dragLayer = dragLayer;
    setUnclippedChild(dragLayer);
    setScrollListener([this](eng::ui::ScrollEvent) { alignDragLayer(); });
    return true;
}

void MyScollView::alignDragLayer() {
    _dragLayer->setPosition(getContainer()->getPosition());
}

int MyScollView::indexOf(const EventSprite* item) const {
    for (std::size_t i = 0; i < _items.size(); ++i)
        if (_items[i].get() == item) return static_cast<int>(i);
    return -1;
}

// ---- laying out ---------------------------------------------------------------

void MyScollView::setAdapter(MyBaseAdapter* adapter) {
    eng::RefPtr<MyBaseAdapter> keep(adapter);
    _adapter = adapter;
    if (adapter) adapter->setMyScollView(this);
    for (auto& item : _items)
        item->removeFromParent();
    _items.clear();
    // `_touched` is a bare pointer to one of `_items`, so it must be cleared together with the
    // list.
    _touched = nullptr;
    const int n = adapter ? adapter->getCount() : 0;
    // The items show the adapter's pictures: decoded side by side before the items are made.
    if (adapter) eng::TextureCache::getInstance()->preload(adapter->getFilePath());
    float largestWidth = 0, largestHeight = 0;
    for (int i = 0; i < n; ++i) {
        EventSprite* item = adapter->getItem(i);
        if (!item) continue; // a picture that cannot be loaded makes no item
        _items.emplace_back(item);
        largestWidth = std::max(largestWidth, item->getContentSize().width * item->getScaleX());
        largestHeight = std::max(largestHeight, item->getContentSize().height * item->getScaleY());
    }
    if (isVertical())
        layOutVertically(largestWidth);
    else
        layOutHorizontally(largestHeight);
    for (auto& item : _items) {
        item->setBeganCallback(
            [this](EventSprite* it, int tag, eng::Touch* t) { return touchDown(it, tag, t); });
        item->setEndedCallback([this](EventSprite* it, int tag, eng::Touch* t) { touchEnd(it, tag, t); });
        getContainer()->addChild(item.get());
        item->savePosition();
    }
}

// The first item on top; neighbours `space` apart.
void MyScollView::layOutVertically(float largestWidth) {
    const eng::Size view = getViewSize();
    const float column = std::max(view.width, largestWidth);
    const float x = _marginLeft + column / 2;
    float y = _marginBottom;
    // Heights grow upwards, so the items are placed from the last to the first. With a bottom
    // margin of 5, a space of 10 and two items 40 high, the last is centred at 25 and the first at
    // 75.
    for (auto it = _items.rbegin(); it != _items.rend(); ++it) {
        const float h = (*it)->getContentSize().height * (*it)->getScaleY();
        y += h / 2;
        (*it)->setPosition(x, y);
        y += _space + h / 2;
    }
    // The loop leaves one trailing space in y, which is taken off here: in that example y is 105
    // and the content is 95 high plus the top margin.
    const eng::Size content{x + largestWidth / 2 + _marginRight, y + _marginTop - _space};
    setContentSize(content);
    // Shows the top of the list first: a view 300 high over content 500 high starts at offset
    // -200.
    setContentOffset({0, view.height - content.height});
}

// Neighbours twice `space` apart, and one `space` left after the last item.
void MyScollView::layOutHorizontally(float largestHeight) {
    const eng::Size view = getViewSize();
    const float row = std::max(view.height, largestHeight);
    const float y = _marginBottom + row / 2;
    float x = _marginLeft;
    for (auto& item : _items) {
        const float w = item->getContentSize().width * item->getScaleX();
        x += w / 2;
        item->setPosition(x, y);
        // With a left margin of 5, a space of 10 and two items 40 wide, the centres fall at 25 and
        // 85, and x ends at 125.
        x += w / 2 + 2 * _space;
    }
    setContentSize({x + _marginRight - _space, y + largestHeight / 2 + _marginTop});
    setContentOffset({0, 0});
}

// An item dragged out is a child of the drag layer, not of the container, so both are emptied, and
// both return to (0, 0) to keep their coordinates equal before the new layout.
void MyScollView::changeAdapter(MyBaseAdapter* adapter) {
    eng::RefPtr<MyBaseAdapter> keep(adapter);
    stopScrolling();
    getContainer()->removeAllChildren();
    getContainer()->stopAllActions();
    getContainer()->setPosition(0, 0);
    _dragLayer->removeAllChildren();
    _dragLayer->setPosition(0, 0);
    setAdapter(adapter);
}

void MyScollView::updateButton() {
    changeAdapter(_adapter.get());
}

// ---- touches --------------------------------------------------------------------

bool MyScollView::touchDown(EventSprite* item, int, eng::Touch* touch) {
    if (!_dragLayer->getChildren().empty()) return item->getParent() == _dragLayer;
    if (!isVisibleInTree()) return false;
    if (isClippingToBounds() && !isInsideView(touch->getLocation())) return false;
    _touched = item;
    return true;
}

// A touch counts as a click if it never went beyond kMovedDistance along the axis, or if the item
// asks to move; otherwise the item's touch is cancelled. The click callback may drop the strip or
// change its adapter, so strip and item are held, and the callback is copied before it runs.
void MyScollView::touchEnd(EventSprite* item, int, eng::Touch* touch) {
    eng::RefPtr<MyScollView> keepStrip(this);
    eng::RefPtr<EventSprite> keepItem(item);
    if (!_moved || item->isRequsetMove()) {
        if (_adapter && _adapter->getItemClick()) {
            MyBaseAdapter::ItemClick click = _adapter->getItemClick();
            click(item, indexOf(item), this);
        }
    } else {
        item->cancelTouch(touch);
    }
    forgetTouchedItem();
}

void MyScollView::forgetTouchedItem() {
    if (_touched) _touched->setLockMove(false);
    _touched = nullptr;
}

// Relies on touchDown() having run first for the same touch, since that sets the `_touched` item
// to be locked. No new touch is taken while an item is on the drag layer.
bool MyScollView::onTouchBegan(eng::Touch* touch, eng::Event* event) {
    if (!_dragLayer->getChildren().empty()) return false;
    _moved = false;
    const bool claimed = ContainerScrollView::onTouchBegan(touch, event);
    if (_touched) _touched->setLockMove(claimed); // locked while the strip may scroll
    alignDragLayer();
    return claimed && isVisibleInTree();
}

bool MyScollView::isScrollAngle(const eng::Vec2& travel) const {
    // Up and down fold into 0 to 180 degrees. In a horizontal strip a travel of (-20, 5) gives
    // about 166 and scrolls, while (5, 20) gives about 76 and does not.
    const float degrees = std::fabs(std::atan2(travel.y, travel.x)) * 180.0f / 3.14159265f;
    if (isVertical()) return degrees >= 60 && degrees <= 150;
    return degrees <= 30 || degrees >= 150;
}

void MyScollView::onTouchMoved(eng::Touch* touch, eng::Event* event) {
    alignDragLayer();
    // An item that asks to move holds the strip still: the base class is not given this move, so
    // the container does not slide beneath it.
    if (_touched && _touched->isRequsetMove()) {
        stopScrolling();
        getContainer()->stopAllActions();
        return;
    }
    ContainerScrollView::onTouchMoved(touch, event);
    const eng::Vec2 travel = touch->getLocation() - touch->getStartLocation();
    // Travel is measured from the start of the touch, and the flag stays set until a later touch
    // begins, so going back to the start does not make it a tap again.
    if (std::fabs(isVertical() ? travel.y : travel.x) > kMovedDistance) _moved = true;
    if (!_touched || std::hypot(travel.x, travel.y) <= kAngleDistance) return;
    if (isScrollAngle(travel)) {
        _touched = nullptr; // the finger scrolls: this touch is no item's any more
        return;
    }
    _touched->setLockMove(false);
    if (_touched->isRequsetMove()) dragOut(_touched);
}

// The item leaves the container for the drag layer at the same place and comes back the
// same way once it has flown back.
void MyScollView::dragOut(EventSprite* item) {
    eng::RefPtr<EventSprite> keep(item);
    // The layer holds one item at a time. Until the back callback returns it to the container, the
    // occupied layer makes onTouchBegan() refuse new touches.
    _dragLayer->removeAllChildren();
    NodeHelper::reAddNode(item, _dragLayer);
    item->resume();
    item->setBackCallback([this](EventSprite* back) {
        back->setBackCallback(nullptr);
        NodeHelper::reAddNode(back, getContainer());
        back->resume();
    });
}

// The item is let go here as well as in touchEnd(); whichever comes second finds `_touched` null
// and does nothing.
void MyScollView::onTouchEnded(eng::Touch* touch, eng::Event* event) {
    ContainerScrollView::onTouchEnded(touch, event);
    forgetTouchedItem();
}

void MyScollView::onTouchCancelled(eng::Touch* touch, eng::Event* event) {
    ContainerScrollView::onTouchCancelled(touch, event);
    forgetTouchedItem();
}

} // namespace Mip
