// Touch rules of widgets: a touch is claimed only when it begins on the content
// rectangle of a visible, enabled widget whose clipping ancestors show that point;
// it ends as a tap (ENDED + click) when released over the widget, else CANCELED.
#include "engine/ui/Widget.h"

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"

#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"

#include <algorithm>
#include <map>
#include <typeinfo>

namespace eng::ui {

// The widget comes back autoreleased, so a caller must add it to a parent or hold a reference to
// keep it. A failed init() deletes the object and gives null.
Widget* Widget::create() {
    auto* w = new Widget();
    if (!w->init()) {
        delete w;
        return nullptr;
    }
    w->autorelease();
    return w;
}

Widget::Widget() {
    // Cascading is on so that fading or tinting the widget carries over to its picture children.
    _anchorPoint = Vec2::ANCHOR_MIDDLE;
    _cascadeOpacity = true;
    _cascadeColor = true;
}

Widget::~Widget() = default;

bool Widget::init() {
    return true;
}

// The listener exists only while touch is enabled: it is made on enabling and dropped on
// disabling. The early return matters, since enabling twice would register a second listener and
// lose hold of the first.
void Widget::setTouchEnabled(bool enabled) {
    if (enabled == _touchEnabled) return;
    _touchEnabled = enabled;
    if (enabled) {
        _listener = EventListenerTouchOneByOne::create();
        // A new listener knows nothing of earlier calls to setSwallowTouches, so the remembered
        // flag is handed over here.
        _listener->setSwallowTouches(_swallowTouches);
        _listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        _listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        _listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        _listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
        eventDispatcher().addEventListenerWithSceneGraphPriority(_listener.get(), this);
    } else if (_listener) {
        eventDispatcher().removeEventListener(_listener.get());
        _listener = nullptr;
    }
}

void Widget::setSwallowTouches(bool swallow) {
    _swallowTouches = swallow;
    if (_listener) _listener->setSwallowTouches(swallow);
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    return containsWorldPoint(worldPoint);
}

// The walk starts at the parent, so a widget that clips its children is not tested against its own
// area. One refusing ancestor is enough for false; with no clipping ancestor the answer is true.
bool Widget::isClippingParentContainsPoint(const Vec2& worldPoint) const {
    for (Node* n = getParent(); n; n = n->getParent())
        if (auto* clip = dynamic_cast<const ClippingArea*>(n); clip && !clip->isInsideClip(worldPoint))
            return false;
    return true;
}

// Steps from widget to widget; plain nodes in between have no enabled state and are skipped.
bool Widget::isAncestorsEnabled() const {
    for (Widget* w = ancestorWidget(); w; w = w->ancestorWidget())
        if (!w->isEnabled()) return false;
    return true;
}

Widget* Widget::ancestorWidget() const {
    for (Node* n = getParent(); n; n = n->getParent())
        if (auto* w = dynamic_cast<Widget*>(n)) return w;
    return nullptr;
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
    const Vec2 p = touch->getLocation();
    // Returning false leaves the touch unclaimed. The state is checked before the geometry, and
    // nothing has been changed or reported by then.
    if (!takesTouches() || !hitTest(p) || !isClippingParentContainsPoint(p)) return false;
    // A callback further down may remove this widget from its parent; the reference keeps it alive
    // until the method returns.
    RefPtr<Widget> keep(this);
    _touchBegan = p;
    setHighlighted(true);
    propagate(TouchEventType::BEGAN, touch);
    fire(TouchEventType::BEGAN);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    RefPtr<Widget> keep(this);
    _touchMoved = touch->getLocation();
    // The highlight follows the finger: sliding off clears it and sliding back sets it again.
    // onTouchEnded reads it to tell a tap from a cancel.
    setHighlighted(hitTest(_touchMoved));
    propagate(TouchEventType::MOVED, touch);
    fire(TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    RefPtr<Widget> keep(this);
    _touchEnded = touch->getLocation();
    propagate(TouchEventType::ENDED, touch);
    // An ancestor (a scroll view that started scrolling) may have taken the highlight away.
    const bool tap = _highlighted;
    // The flag has been saved in tap, so clearing it here, before the callbacks, lets them see the
    // widget already released.
    setHighlighted(false);
    if (!tap) {
        fire(TouchEventType::CANCELED);
        return;
    }
    fire(TouchEventType::ENDED);
    if (_clickCallback) {
        auto click = _clickCallback;
        click(this);
    }
    // Comes after both callbacks, so they still see the state from before whatever a subclass
    // changes here.
    onTapped();
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    RefPtr<Widget> keep(this);
    setHighlighted(false);
    propagate(TouchEventType::CANCELED, touch);
    fire(TouchEventType::CANCELED);
}

// The default just relays upward, and each widget's own _propagateTouches decides whether the
// touch goes further. The sender stays the widget that was touched, however many levels the event
// climbs.
void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    if (Widget* up = ancestorWidget(); up && _propagateTouches) up->interceptTouchEvent(type, sender, touch);
}

void Widget::propagate(TouchEventType type, Touch* touch) {
    if (!_propagateTouches) return;
    if (Widget* up = ancestorWidget()) up->interceptTouchEvent(type, this, touch);
}

void Widget::fire(TouchEventType type) {
    if (!_touchCallback) return;
    // The callback may replace itself or remove this widget: call a copy.
    auto callback = _touchCallback;
    callback(this, type);
}

void Widget::setEnabled(bool enabled) {
    if (enabled == _enabled) return;
    _enabled = enabled;
    // Set directly instead of through setHighlighted, so that onPressStateChanged runs once for
    // both changes.
    if (!enabled) _highlighted = false;
    onPressStateChanged();
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted == _highlighted) return;
    _highlighted = highlighted;
    onPressStateChanged();
}

// There is no test for an unchanged value: onSizeChanged runs on each call, so a subclass can use
// it to lay itself out again.
void Widget::ignoreContentAdaptWithSize(bool ignore) {
    _ignoreSize = ignore;
    onSizeChanged();
}

void Widget::setContentSize(const Size& size) {
    Node::setContentSize(size);
    onSizeChanged();
}

void Widget::addProtectedChild(Node* child, int z) {
    if (!child) return;
    // The list holds bare pointers and owns nothing; the child lives through the node's child
    // list. An entry must therefore leave no later than the child does, which removeChild sees to.
    _protected.push_back(child);
    // Straight to the node's own children, past overrides that redirect user children.
    Node::addChild(child, z, child->getTag(), child->getName());
}

void Widget::removeChild(Node* child, bool cleanup) {
    std::erase(_protected, child);
    Node::removeChild(child, cleanup);
}

void Widget::removeAllChildren(bool cleanup) {
    // Works on a copy of the list, because removing a child changes the original during the loop.
    const std::vector<Node*> children = getChildren();
    for (Node* child : children)
        if (!isProtectedChild(child)) Node::removeChild(child, cleanup);
}

bool Widget::isProtectedChild(const Node* child) const {
    return std::find(_protected.begin(), _protected.end(), child) != _protected.end();
}

// A subclass overrides this to return its own type; otherwise clone() would fill in a plain
// Widget.
Widget* Widget::createCloneInstance() const {
    return Widget::create();
}

// Builds the copy in a fixed order: node properties, widget state, the subclass's own properties,
// components and finally children. The highlight is not carried over, so a copy made during a
// press starts released.
Widget* Widget::clone() const {
    Widget* copy = createCloneInstance();
    if (!copy) return nullptr;
    copyNodeProperties(this, copy);
    copy->_ignoreSize = _ignoreSize;
    // copyNodeProperties has already set the size, but before _ignoreSize was copied. Setting it
    // again lets onSizeChanged run with the right flag.
    copy->setContentSize(getContentSize());
    copy->setEnabled(_enabled);
    copy->setTouchEnabled(_touchEnabled);
    copy->setSwallowTouches(_swallowTouches);
    copy->_propagateTouches = _propagateTouches;
    copy->copySpecialProperties(this);
    copyComponents(this, copy);
    copy->copyClonedWidgetChildren(this);
    return copy;
}

void Widget::copyClonedWidgetChildren(const Widget* model) {
    // The cast is needed because childrenHolder() is not const; the model is only read.
    auto* from = const_cast<Widget*>(model)->childrenHolder();
    for (Node* child : from->getChildren()) {
        // Protected children are direct children of the widget, so the test applies only when the
        // widget is its own holder. The copy's own set-up has to supply its pictures.
        if (from == model && model->isProtectedChild(child)) continue;
        if (Node* c = cloneNode(child)) childrenHolder()->addChild(c, child->getLocalZOrder());
    }
}

namespace {

Node* cloneSprite(const Node* node) {
    // The cast holds because cloneNode looks cloners up by exact type. A cloner copies the node
    // alone; cloneNode adds components and children afterwards.
    const auto* from = static_cast<const Sprite*>(node);
    Sprite* s = Sprite::createWithTexture(from->getTexture(), from->getTextureRect());
    if (!s) return nullptr;
    copyNodeProperties(from, s);
    s->setFlippedX(from->isFlippedX());
    s->setFlippedY(from->isFlippedY());
    s->setBlendFunc(from->getBlendFunc());
    return s;
}

// The node classes documents make besides widgets and plain nodes; others register theirs.
std::map<std::type_index, NodeCloner>& cloners() {
    // Built on first use, so registration works even from another file's static initialiser.
    static std::map<std::type_index, NodeCloner> map = {
        {std::type_index(typeid(Sprite)), cloneSprite},
    };
    return map;
}

} // namespace

void copyComponents(const Node* from, Node* to) {
    for (const auto& c : from->getComponents())
        if (Component* copy = c->clone()) to->addComponent(copy);
}

void copyNodeProperties(const Node* from, Node* to) {
    to->setName(from->getName());
    to->setTag(from->getTag());
    to->setAnchorPoint(from->getAnchorPoint());
    to->setIgnoreAnchorPointForPosition(from->isIgnoreAnchorPointForPosition());
    // The call is virtual: when the target is a widget, it also triggers onSizeChanged.
    to->setContentSize(from->getContentSize());
    to->setPosition(from->getPosition());
    to->setScaleX(from->getScaleX());
    to->setScaleY(from->getScaleY());
    to->setRotation(from->getRotation());
    to->setSkewX(from->getSkewX());
    to->setSkewY(from->getSkewY());
    to->setVisible(from->isVisible());
    to->setOpacity(from->getOpacity());
    to->setColor(from->getColor());
    to->setCascadeOpacityEnabled(from->isCascadeOpacityEnabled());
    to->setCascadeColorEnabled(from->isCascadeColorEnabled());
    to->setLocalZOrder(from->getLocalZOrder());
}

void registerNodeCloner(std::type_index type, NodeCloner cloner) {
    // A second registration for a type replaces the first, the built-in one for Sprite included.
    cloners()[type] = std::move(cloner);
}

// Widgets are tried first and by dynamic_cast, so subclasses reach their own clone(). The other
// branches need the exact type: a class derived from Sprite without its own cloner is logged and
// left out with its whole subtree.
Node* cloneNode(const Node* node) {
    if (!node) return nullptr;
    if (auto* w = dynamic_cast<const Widget*>(node)) return w->clone();
    Node* copy = nullptr;
    if (typeid(*node) == typeid(Node)) {
        copy = Node::create();
        copyNodeProperties(node, copy);
    } else if (auto it = cloners().find(std::type_index(typeid(*node))); it != cloners().end()) {
        copy = it->second(node);
    } else {
        logWarning(std::string("clone: no cloner for a node of type ") + typeid(*node).name() + " (\"" +
                   node->getName() + "\"); left out");
        return nullptr;
    }
    if (!copy) return nullptr;
    copyComponents(node, copy);
    // A child that cannot be cloned is skipped while its siblings are still copied.
    for (Node* child : node->getChildren())
        if (Node* c = cloneNode(child)) copy->addChild(c, child->getLocalZOrder());
    return copy;
}

} // namespace eng::ui
