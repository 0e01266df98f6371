// The base of the UI widgets: touch handling (claim, swallow, highlight while the
// finger is over it), enabled state, a touch callback with began / moved / ended /
// canceled and a click callback for completed taps, and deep cloning.
// Drawing is left to the subclasses and their picture children.
#pragma once

#include "engine/events/EventListener.h"
#include "engine/scene/Node.h"

#include <functional>
#include <typeindex>

namespace eng::ui {

// Something that clips what its descendants show (and so where they can be touched).
class ClippingArea {
public:
    virtual ~ClippingArea() = default;
    // Whether a world point lies where this area lets its descendants be seen.
    virtual bool isInsideClip(const Vec2& worldPoint) const = 0;
};

class Widget : public Node {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    // Where a picture comes from: a file (LOCAL) or a frame of a loaded sheet (PLIST).
    enum class TextureResType { LOCAL, PLIST };
    using ccWidgetTouchCallback = std::function<void(Ref*, TouchEventType)>;
    using ccWidgetClickCallback = std::function<void(Ref*)>;

    static Widget* create();
    ~Widget() override;

    // ---- touch ----------------------------------------------------------
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchEnabled; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return _swallowTouches; }
    // Whether touches are also shown to the nearest ancestor widget (scroll views use it).
    void setPropagateTouchEvents(bool propagate) { _propagateTouches = propagate; }
    bool isPropagateTouchEvents() const { return _propagateTouches; }
    void addTouchEventListener(ccWidgetTouchCallback callback) { _touchCallback = std::move(callback); }
    void addClickEventListener(ccWidgetClickCallback callback) { _clickCallback = std::move(callback); }

    // Whether a touch on it would be taken now: touch and the widget enabled, shown, and no
    // ancestor widget switched off (where the touch lands is hitTest's).
    bool takesTouches() const {
        return _touchEnabled && _enabled && isVisibleInTree() && isAncestorsEnabled();
    }
    // Whether the world point lies on the content rectangle.
    virtual bool hitTest(const Vec2& worldPoint) const;
    // Whether every clipping ancestor shows the world point.
    bool isClippingParentContainsPoint(const Vec2& worldPoint) const;

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    // A descendant widget's touch, shown to its ancestors when it propagates touches.
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);

    Vec2 getTouchBeganPosition() const { return _touchBegan; }
    Vec2 getTouchMovePosition() const { return _touchMoved; }
    Vec2 getTouchEndPosition() const { return _touchEnded; }

    // ---- state ----------------------------------------------------------
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    virtual void setHighlighted(bool highlighted);
    bool isHighlighted() const { return _highlighted; }
    // True: the content size follows the picture. False: the content size set is kept.
    virtual void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return _ignoreSize; }
    void setContentSize(const Size& size) override;

    void removeChild(Node* child, bool cleanup = true) override;
    // Removes the user's children; the widget's own pictures stay.
    void removeAllChildren(bool cleanup = true) override;

    // ---- cloning --------------------------------------------------------
    // A deep copy: properties, callbacks excluded, and every child (widgets and plain nodes).
    Widget* clone() const;

protected:
    Widget();
    bool init() override;
    virtual Widget* createCloneInstance() const;
    virtual void copySpecialProperties(const Widget* model) {}
    virtual void copyClonedWidgetChildren(const Widget* model);
    // The node that holds this widget's children (scroll views put them in their container).
    virtual Node* childrenHolder() { return this; }
    // Called after a completed tap has been reported (check boxes toggle here).
    virtual void onTapped() {}
    // Called when enabled or highlighted changed; pictures switch here.
    virtual void onPressStateChanged() {}
    // Called after the content size changed.
    virtual void onSizeChanged() {}
    // Pictures and other helpers that belong to the widget, not to its user: not cloned.
    void addProtectedChild(Node* child, int z = -1);
    bool isProtectedChild(const Node* child) const;

    Widget* ancestorWidget() const;
    bool isAncestorsEnabled() const;

    bool _ignoreSize = false;

private:
    void propagate(TouchEventType type, Touch* touch);
    void fire(TouchEventType type);

    bool _touchEnabled = false;
    bool _swallowTouches = true;
    bool _propagateTouches = true;
    bool _enabled = true;
    bool _highlighted = false;
    Vec2 _touchBegan, _touchMoved, _touchEnded;
    RefPtr<EventListenerTouchOneByOne> _listener;
    ccWidgetTouchCallback _touchCallback;
    ccWidgetClickCallback _clickCallback;
    std::vector<Node*> _protected; // children that are the widget's own parts (owned as children)
};

// Copies the plain node properties (geometry, appearance, identity) from one node to another.
void copyNodeProperties(const Node* from, Node* to);
// Copies the components that can be copied (their clone() gives one), such as a sound.
void copyComponents(const Node* from, Node* to);
// A deep copy of any node: widgets clone themselves; plain nodes are copied with their
// children; other node classes need a cloner registered for their exact type name.
Node* cloneNode(const Node* node);
using NodeCloner = std::function<Node*(const Node*)>;
void registerNodeCloner(std::type_index type, NodeCloner cloner);

} // namespace eng::ui
