// The item strip: a horizontal or vertical scroll view laid out from an adapter's
// items. It tells a tap on an item (the adapter's click callback) from a scroll, and
// lets an item that asks to move (a MoveSprite pulled across the strip's axis) be
// dragged out onto its drag layer, drawn above the clipped items and unclipped, until
// it flies back into the strip. Positioned by its centre.
#pragma once

#include "common/decoration/EventSprite.h"
#include "common/decoration/MyBaseAdapter.h"

#include "engine/ui/ContainerScrollView.h"

#include <vector>

namespace Mip {

class MyScollView : public eng::ui::ContainerScrollView {
public:
    // Travel along the axis beyond which a touch has scrolled the strip (not a tap), and from
    // the start beyond which its angle says whether it scrolls or drags an item out.
    static constexpr float kMovedDistance = 10;
    static constexpr float kAngleDistance = 8;
    static constexpr int kDragLayerZOrder = 20;

    static MyScollView* create(float width, float height);

    void setSpace(float space) { _space = space; }
    void setMarginLeft(float m) { _marginLeft = m; }
    void setMarginRight(float m) { _marginRight = m; }
    void setMarginTop(float m) { _marginTop = m; }
    void setMarginBottom(float m) { _marginBottom = m; }

    // Lays the adapter's items out (retained; the old ones are dropped).
    virtual void setAdapter(MyBaseAdapter* adapter);
    // Stops scrolling, empties the strip and its drag layer, and lays the new adapter out.
    void changeAdapter(MyBaseAdapter* adapter);
    MyBaseAdapter* getAdapter() const { return _adapter.get(); }
    // Rebuilds the strip from the current adapter.
    void updateButton();

    // The items' began and ended callbacks.
    virtual bool touchDown(EventSprite* item, int tag, eng::Touch* touch);
    virtual void touchEnd(EventSprite* item, int tag, eng::Touch* touch);

    const std::vector<eng::RefPtr<EventSprite>>& getItems() const { return _items; }
    // The index of the item in adapter order, -1 if it is not one of this strip's.
    int indexOf(const EventSprite* item) const;
    eng::Node* getDragLayer() const { return _dragLayer; }
    bool isMoved() const { return _moved; }
    EventSprite* getTouchedItem() const { return _touched; }
    bool isVertical() const { return getDirection() == Direction::VERTICAL; }

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onTouchCancelled(eng::Touch* touch, eng::Event* event) override;

protected:
    MyScollView() = default;
    bool initWithSize(float width, float height);
    void layOutVertically(float largestWidth);
    void layOutHorizontally(float largestHeight);
    void alignDragLayer();
    // The angle of a move from the touch's start says the finger scrolls the strip.
    bool isScrollAngle(const eng::Vec2& travel) const;
    void dragOut(EventSprite* item);
    void forgetTouchedItem();

    std::vector<eng::RefPtr<EventSprite>> _items;
    bool _moved = false;
    float _space = 0;
    float _marginLeft = 0, _marginRight = 0, _marginTop = 0, _marginBottom = 0;
    eng::RefPtr<MyBaseAdapter> _adapter;
    EventSprite* _touched = nullptr; // one of _items
    eng::Node* _dragLayer = nullptr; // a child, held as the unclipped child too
};

} // namespace Mip
