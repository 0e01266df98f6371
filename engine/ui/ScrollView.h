// The UI scroll view: a clipping panel whose children live in an inner
// container that the finger drags along the view's direction, with bounce, a
// scroll bar, scrolling to a percent in a given time, and a report of every
// scroll. Touches that begin on a child widget still scroll the view once the
// finger has travelled.
#pragma once

#include "engine/ui/Layout.h"
#include "engine/ui/Scroller.h"

namespace eng::ui {

class ScrollView : public Layout {
public:
    using Direction = ScrollDirection;

    static ScrollView* create();

    // Children added to the view go into the inner container.
    void addChild(Node* child, int localZOrder, int tag, const std::string& name) override;
    using Layout::addChild;
    void removeAllChildren(bool cleanup = true) override;
    Layout* getInnerContainer() const { return _inner.get(); }
    // The children of the inner container (what a user of the view put in it).
    const std::vector<Node*>& getChildren() const;
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    void setInnerContainerPosition(const Vec2& position) { _scroller.setOffset(position); }
    Vec2 getInnerContainerPosition() const { return _scroller.getOffset(); }

    void setDirection(Direction d) { _scroller.setDirection(d); }
    Direction getDirection() const { return _scroller.getDirection(); }
    void setBounceEnabled(bool on) { _scroller.setBounce(on); }
    bool isBounceEnabled() const { return _scroller.isBounce(); }
    void setScrollBarEnabled(bool on) { _scrollBar = on; }
    bool isScrollBarEnabled() const { return _scrollBar; }
    void setScrollBarOpacity(std::uint8_t opacity) { _scrollBarOpacity = opacity; }
    std::uint8_t getScrollBarOpacity() const { return _scrollBarOpacity; }

    // Percent 0 shows the left (top) end, 100 the right (bottom) end. Attenuated scrolls slow
    // down towards their end.
    void scrollToPercentHorizontal(float percent, float seconds, bool attenuated);
    void scrollToPercentVertical(float percent, float seconds, bool attenuated);
    void jumpToPercentHorizontal(float percent) { scrollToPercentHorizontal(percent, 0, false); }
    void jumpToPercentVertical(float percent) { scrollToPercentVertical(percent, 0, false); }
    void scrollToLeft(float seconds, bool attenuated) { scrollToPercentHorizontal(0, seconds, attenuated); }
    void scrollToRight(float seconds, bool attenuated) {
        scrollToPercentHorizontal(100, seconds, attenuated);
    }
    void scrollToTop(float seconds, bool attenuated) { scrollToPercentVertical(0, seconds, attenuated); }
    void scrollToBottom(float seconds, bool attenuated) { scrollToPercentVertical(100, seconds, attenuated); }
    void stopAutoScroll();
    bool isAutoScrolling() const { return _scroller.isAnimating(); }
    // Told of every move of the inner container and of each time it comes to rest (ScrollEvent).
    void setScrollListener(ScrollListener listener);

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;

    void draw(Renderer& renderer, const DrawState& state) override;

protected:
    ScrollView() = default;
    bool init() override;
    void onSizeChanged() override;
    Node* childrenHolder() override { return _inner.get(); }
    Widget* createCloneInstance() const override { return ScrollView::create(); }
    void copySpecialProperties(const Widget* model) override;

private:
    void startAnimating();
    void dragTo(Touch* touch);
    void release();

    RefPtr<Layout> _inner;
    Scroller _scroller;
    bool _scrollBar = true;
    std::uint8_t _scrollBarOpacity = 100;
    bool _dragging = false; // a touch is being followed
    bool _scrolled = false; // it has travelled far enough to scroll
    Vec2 _dragStart;
};

} // namespace eng::ui
