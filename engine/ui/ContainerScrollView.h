// The plainer scroll view that item strips build on: a view rectangle, a
// container node moved inside it by the finger (with a throw that slows down
// and a bounce at the edges), a content offset set with or without animation,
// clipping to the view on or off, and a report of every scroll. The node's own
// size is the view's; one child may be drawn above the clipped content,
// unclipped. Subclasses override the touch handlers and call these to keep
// the scrolling.
#pragma once

#include "engine/events/EventListener.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectClip.h"
#include "engine/ui/Scroller.h"
#include "engine/ui/Widget.h"

namespace eng::ui {

class ContainerScrollView : public Layer, public ClippingArea {
public:
    using Direction = ScrollDirection;

    // A view of `viewSize`; without a container an empty node is made.
    static ContainerScrollView* create(const Size& viewSize, Node* container = nullptr);
    ~ContainerScrollView() override;

    // The view is also the node's own size (what its anchor point and touches refer to).
    void setViewSize(const Size& size);
    const Size& getViewSize() const { return _scroller.getViewSize(); }
    Node* getContainer() const { return _container.get(); }
    void setContainer(Node* container);
    // The size of the content: the container's size, as the strip lays its items out. The
    // node's own size stays the view size.
    void setContentSize(const Size& size) override;
    const Size& getContainerSize() const;
    void setDirection(Direction d) { _scroller.setDirection(d); }
    Direction getDirection() const { return _scroller.getDirection(); }
    void setBounceable(bool on) { _scroller.setBounce(on); }
    bool isBounceable() const { return _scroller.isBounce(); }
    void setClippingToBounds(bool on) { _clipping = on; }
    bool isClippingToBounds() const { return _clipping; }

    // The container's position. Animated moves take kOffsetSeconds.
    void setContentOffset(const Vec2& offset, bool animated = false);
    void setContentOffsetInDuration(const Vec2& offset, float seconds);
    Vec2 getContentOffset() const { return _scroller.getOffset(); }
    Vec2 minContainerOffset() const { return _scroller.minOffset(); }
    Vec2 maxContainerOffset() const { return _scroller.maxOffset(); }
    bool isDragging() const { return _dragging; }
    bool isTouchMoved() const { return _touchMoved; }
    bool isScrolling() const { return _scroller.isAnimating(); }
    // Stops a throw or an animated move where it is.
    void stopScrolling();
    // Told of every move of the container and of each time it comes to rest (ScrollEvent).
    void setScrollListener(ScrollListener listener);

    // A child of the view drawn after the clipped content and outside the clip (what is
    // dragged out of the content). It is drawn in its own z place when nothing clips.
    void setUnclippedChild(Node* child) { _unclipped = child; }
    Node* getUnclippedChild() const { return _unclipped.get(); }

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _listener != nullptr; }
    void setSwallowTouches(bool swallow);

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    bool isInsideClip(const Vec2& worldPoint) const override;
    // The view rectangle in world space contains the point.
    bool isInsideView(const Vec2& worldPoint) const;
    void visit(Renderer& renderer, const DrawState& parent) override;

    static constexpr float kOffsetSeconds = 0.15f;

protected:
    ContainerScrollView() = default;
    bool initWithViewSize(const Size& viewSize, Node* container);

private:
    void animate();

    RefPtr<Node> _container;
    Scroller _scroller;
    RefPtr<EventListenerTouchOneByOne> _listener;
    bool _swallow = true;
    bool _clipping = true;
    bool _dragging = false, _touchMoved = false;
    Touch* _touch = nullptr; // the one finger followed (the dispatcher keeps it alive until its end)
    Vec2 _touchStart;
    RectClip _clip;
    RefPtr<Node> _unclipped;
};

} // namespace eng::ui
