/*
 * Keeps a tree of reference-counted nodes and turns it into transforms, lifecycle hooks and draw
 * calls. A parent holds one reference per child, taken in addChild and given back in detachChild
 * or the destructor. Entering, exiting and drawing run foreign hooks that may change the tree, so
 * those passes work on retained snapshots and recheck the parent or state flags after a hook.
 * Timers, actions and input listeners live in the director's services, keyed by the node, and
 * follow its running and paused flags. Transforms and child order are marked dirty by setters and
 * recomputed on demand.
 */
#include "engine/scene/Node.h"

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace eng {

namespace {
// One counter serves the children of all parents, so the numbers within one list may have gaps but
// still rise with each add or reorder. The first stamp is 1; 0 means the node was never added.
std::uint64_t g_arrival = 0;
// Names the single timer that drives a node's components. Unscheduling this key from outside would
// stop their updates.
const std::string kComponentsKey = "__components";

// Runs `fn` on a snapshot of the children, each kept alive for its call, so a
// hook may add or remove siblings. A child that an earlier call removed is skipped:
// it must not enter, leave or draw as part of a tree it no longer belongs to.
template <class Fn> void forEachChildSafely(const Node* parent, Fn fn) {
    std::vector<RefPtr<Node>> snapshot(parent->getChildren().begin(), parent->getChildren().end());
    for (auto& c : snapshot)
        if (c->getParent() == parent) fn(c.get());
}
} // namespace

// The caller gets no reference of its own: retain the node or add it to a parent to keep it.
Node* Node::create() {
    Node* n = new Node();
    n->autorelease();
    return n;
}

Node::Node() = default;

// Children that others still reference survive as parentless nodes, so their back pointer must be
// cleared before the release. No exit hooks are sent from here. The service calls are guarded by
// hasInstance because a node can be destroyed when there is no director.
Node::~Node() {
    for (Node* c : _children) {
        c->_parent = nullptr;
        c->release();
    }
    _children.clear();
    // Remove everything that refers to this node from the engine's services.
    if (Director::hasInstance()) {
        const Director* d = Director::getInstance();
        if (ActionManager* am = d->getActionManager()) am->removeAllActionsFromTarget(this);
        if (Scheduler* s = d->getScheduler()) s->unscheduleAllForTarget(this);
        if (EventDispatcher* ed = d->getEventDispatcher()) ed->removeEventListenersForTarget(this, false);
    }
    for (auto& c : _components) {
        c->onRemove();
        c->setOwner(nullptr);
    }
}

// Dereferences without a check, as do the two accessors below, so a director with its services
// must exist before anything that schedules, runs actions or pauses is called.
Scheduler& Node::scheduler() const {
    return *Director::getInstance()->getScheduler();
}
ActionManager& Node::actionManager() const {
    return *Director::getInstance()->getActionManager();
}
EventDispatcher& Node::eventDispatcher() const {
    return *Director::getInstance()->getEventDispatcher();
}

// ---- geometry -------------------------------------------------------------

void Node::setAnchorPoint(const Vec2& anchor) {
    if (_anchorPoint == anchor) return;
    _anchorPoint = anchor;
    setTransformDirty();
}

// An anchor of (0.5, 0.5) on a 200 x 100 node gives (100, 50). Position, rotation and scale all
// act about this point.
Vec2 Node::getAnchorPointInPoints() const {
    return {_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height};
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    if (_ignoreAnchor == ignore) return;
    _ignoreAnchor = ignore;
    setTransformDirty();
}

// The anchor offset is a fraction of the size, so a resize shifts the transform even when position
// and scale stay the same.
void Node::setContentSize(const Size& size) {
    if (_contentSize == size) return;
    _contentSize = size;
    setTransformDirty();
}

// Returns a reference to the cached matrix, which a later call may overwrite after a setter has
// run; copy it to keep an old value.
const AffineTransform& Node::getNodeToParentTransform() const {
    if (!_transformDirty) return _transform;
    // parent <- translate(position) * rotate * skew * scale * translate(-anchor)
    const Vec2 ap = getAnchorPointInPoints();
    float x = _position.x, y = _position.y;
    // Cancels the final translate(-anchor) for an unrotated, unscaled node. With position (10,
    // 20), size 100 x 50 and anchor (0.5, 0.5), the translation becomes (60, 45) and the corner
    // lands on (10, 20). Rotation and scale still pivot about the anchor.
    if (_ignoreAnchor) x += ap.x, y += ap.y;
    const float r = -degToRad(_rotation); // clockwise
    const float cr = std::cos(r), sr = std::sin(r);
    // The product of rotation and scale written out, which spares unskewed nodes two tangents and
    // two matrix products. It must stay equal to the skew branch below with both skews at 0.
    AffineTransform rs{cr * _scaleX, sr * _scaleX, -sr * _scaleY, cr * _scaleY, 0, 0};
    if (_skewX != 0 || _skewY != 0) {
        const AffineTransform skew{1, std::tan(degToRad(_skewY)), std::tan(degToRad(_skewX)), 1, 0, 0};
        const AffineTransform rot{cr, sr, -sr, cr, 0, 0};
        rs = rot * skew * AffineTransform::scale(_scaleX, _scaleY);
    }
    _transform = AffineTransform::translation(x, y) * rs * AffineTransform::translation(-ap.x, -ap.y);
    _transformDirty = false;
    return _transform;
}

AffineTransform Node::getParentToNodeTransform() const {
    return getNodeToParentTransform().inverse();
}

AffineTransform Node::getNodeToWorldTransform() const {
    // Each ancestor is multiplied on the left while walking up to the root. The result is not
    // cached, so moving a parent needs no invalidation of its subtree, but the cost grows with
    // depth.
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = _parent; p; p = p->_parent)
        t = p->getNodeToParentTransform() * t;
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

bool Node::containsWorldPoint(const Vec2& worldPoint) const {
    const AffineTransform toWorld = getNodeToWorldTransform();
    // A flattened matrix has no usable inverse. For scale alone the determinant is x scale times y
    // scale, so a uniform world scale below about one millionth counts as flat.
    if (std::fabs(toWorld.determinant()) < 1e-12f) return false;
    const Vec2 p = toWorld.inverse().apply(worldPoint);
    return Rect(0, 0, _contentSize.width, _contentSize.height).containsPoint(p);
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyRect({0, 0, _contentSize.width, _contentSize.height});
}

// ---- appearance -----------------------------------------------------------

std::uint8_t Node::getDisplayedOpacity() const {
    // The walk stops at the first ancestor that does not cascade, even if nodes above it do, which
    // matches the shielding in visit(). Opacity 128 under a cascading parent of 128 gives 64.25,
    // returned as 64.
    float o = _opacity / 255.0f;
    for (const Node* p = _parent; p && p->_cascadeOpacity; p = p->_parent)
        o *= p->_opacity / 255.0f;
    return static_cast<std::uint8_t>(o * 255.0f + 0.5f);
}

Color3B Node::getDisplayedColor() const {
    // Works in floats and rounds once at the end, while childState() rounds at every level, so
    // deep chains may differ slightly from the drawn colour.
    float r = _color.r, g = _color.g, b = _color.b;
    for (const Node* p = _parent; p && p->_cascadeColor; p = p->_parent)
        r *= p->_color.r / 255.0f, g *= p->_color.g / 255.0f, b *= p->_color.b / 255.0f;
    auto c = [](float v) { return static_cast<std::uint8_t>(v + 0.5f); };
    return {c(r), c(g), c(b)};
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->_parent)
        if (!n->_visible) return false;
    return true;
}

// ---- children -------------------------------------------------------------

void Node::addChild(Node* child, int localZOrder, int tag, const std::string& name) {
    if (!child || child == this) return;
    if (child->_parent) {
        logWarning("addChild: node \"" + child->_name + "\" already has a parent");
        return;
    }
    // Balanced by the release in detachChild() or in the parent's destructor.
    child->retain();
    _children.push_back(child);
    child->_parent = this;
    child->_tag = tag;
    child->_name = name;
    child->_localZOrder = localZOrder;
    // The newest stamp places the child in front of siblings with the same z-order.
    child->_orderOfArrival = ++g_arrival;
    _reorderDirty = true;
    // Under a parent that is not running the child just waits, since the parent's own onEnter will
    // reach it. All its fields are set by now, so its hooks see a complete node.
    if (_running) {
        child->onEnter();
        // A child added after the entry transition ended must not wait for another one,
        // unless its own onEnter took it out of the tree again.
        if (_transitionFinished && child->_parent == this && child->_running)
            child->onEnterTransitionDidFinish();
    }
}

// With duplicate tags the first in list order wins, and that order can change when the children
// are sorted.
Node* Node::getChildByTag(int tag) const {
    for (Node* c : _children)
        if (c->_tag == tag) return c;
    return nullptr;
}

Node* Node::getChildByName(std::string_view name) const {
    for (Node* c : _children)
        if (c->_name == name) return c;
    return nullptr;
}

Node* Node::findChildByNameRecursive(std::string_view name) const {
    for (Node* c : _children) {
        if (c->_name == name) return c;
        if (Node* found = c->findChildByNameRecursive(name)) return found;
    }
    return nullptr;
}

// Runs the exit hooks while the child is still listed and still has its parent, so they can reach
// both. The list's reference keeps the child alive meanwhile, because a nested removal returns
// early on _detaching.
void Node::detachChild(std::size_t index, bool cleanup) {
    Node* child = _children[index];
    // A child that removes itself from inside its own exit hooks is already on its way out.
    if (child->_detaching) return;
    child->_detaching = true;
    if (child->_running) sendExit(child);
    // Without cleanup, actions and timers stay registered, paused by onExit, and go on when the
    // node is added to a running parent again.
    if (cleanup) child->cleanup();
    child->_detaching = false;
    // The hooks may have moved the child; find it again.
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it == _children.end()) return;
    _children.erase(it);
    // The parent is cleared before the release, which may destroy the child; nothing may touch the
    // child after that.
    child->_parent = nullptr;
    child->release();
}

// Null and nodes that are not direct children are ignored. The removals by tag and by name rely on
// this when their lookup finds nothing.
void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it == _children.end()) return;
    detachChild(static_cast<std::size_t>(it - _children.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    removeChild(getChildByTag(tag), cleanup);
}

void Node::removeChildByName(std::string_view name, bool cleanup) {
    removeChild(getChildByName(name), cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    // Last first, over a snapshot: a child's exit hooks may remove other children, and a
    // child already on its way out (removed from inside its own hooks) stays for its remover.
    const std::vector<RefPtr<Node>> children(_children.begin(), _children.end());
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        removeChild(it->get(), cleanup);
}

// The parent's reference may be the last one, so treat this node as possibly destroyed once the
// call returns.
void Node::removeFromParent(bool cleanup) {
    if (_parent) _parent->removeChild(this, cleanup);
}

void Node::setLocalZOrder(int z) {
    // Setting the same order again must not move the node in front of its equals.
    if (z == _localZOrder) return;
    // Without a parent there is nothing to sort; addChild stamps the arrival later.
    if (_parent)
        _parent->reorderChild(this, z);
    else
        _localZOrder = z;
}

// Unlike setLocalZOrder(), passing the current z-order here does move the child in front of its
// equals. Sorting waits for the next sortAllChildren(), so many reorders cost one sort.
void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->_parent != this) return;
    child->_localZOrder = localZOrder;
    child->_orderOfArrival = ++g_arrival;
    _reorderDirty = true;
}

// Pairs of z-order and arrival (0, 5), (-1, 7), (0, 2) end up as (-1, 7), (0, 2), (0, 5). Removing
// a child keeps the rest in order, so it does not set the dirty flag.
void Node::sortAllChildren() {
    if (!_reorderDirty) return;
    std::stable_sort(_children.begin(), _children.end(), [](const Node* a, const Node* b) {
        return a->_localZOrder < b->_localZOrder ||
               (a->_localZOrder == b->_localZOrder && a->_orderOfArrival < b->_orderOfArrival);
    });
    _reorderDirty = false;
}

// ---- lifecycle ------------------------------------------------------------

Node::Hooks& Node::hooks() {
    if (!_hooks) _hooks = std::make_unique<Hooks>();
    return *_hooks;
}

// Tests both the hooks block and the chosen function, since calling an empty std::function throws.
void Node::callHook(std::function<void()> Hooks::*which) {
    if (_hooks && _hooks.get()->*which) (_hooks.get()->*which)();
}

void Node::onEnter() {
    // Set before any hook runs, so actions and timers started from the hook are not created
    // paused.
    _running = true;
    _exitStarted = false;
    RefPtr<Node> keepSelf(this);
    // A hook that removes this node runs its onExit; entering must then stop there.
    callHook(&Hooks::enter);
    if (!_running) return;
    // Iterates over a copy because a component's onEnter may add or remove components.
    for (auto& c : std::vector<RefPtr<Component>>(_components))
        c->onEnter();
    if (!_running) return;
    forEachChildSafely(this, [](Node* c) { c->onEnter(); });
    if (!_running) return;
    // A node the user paused stays paused on entry; its children decide for themselves in their
    // own onEnter.
    if (!_paused) resume();
}

void Node::onEnterTransitionDidFinish() {
    _transitionFinished = true;
    callHook(&Hooks::enterFinished);
    forEachChildSafely(this, [](Node* c) { c->onEnterTransitionDidFinish(); });
}

// The flag is raised before the call, so a removal from inside the hook does not send it a second
// time.
void Node::sendExitStart(Node* child) {
    if (!child->_running || child->_exitStarted) return;
    child->_exitStarted = true;
    child->onExitTransitionDidStart();
}

void Node::sendExit(Node* child) {
    // A node removed from inside its own exit hooks, or in the middle of its parent's exit
    // pass, gets each hook once and exit-started before exit.
    if (!child->_running || child->_exiting) return;
    RefPtr<Node> keep(child);
    sendExitStart(child);
    // The exit-started hook may itself have taken the node through its exit.
    if (!child->_running) return;
    child->_exiting = true;
    child->onExit();
    child->_exiting = false;
}

void Node::onExitTransitionDidStart() {
    _transitionFinished = false;
    // Set here as well as in sendExitStart(), so a node on which this method is called directly is
    // also marked.
    _exitStarted = true;
    callHook(&Hooks::exitStarted);
    forEachChildSafely(this, [](Node* c) { sendExitStart(c); });
}

void Node::onExit() {
    callHook(&Hooks::exit);
    // Keep the user's pause state: leaving the scene pauses without marking it.
    const bool wasPaused = _paused;
    // pause() sets _paused, hence the save and restore. A node that was playing leaves with the
    // flag false and is resumed by its next onEnter.
    pause();
    _paused = wasPaused;
    // Cleared before the components exit, so a component removed from within another's onExit is
    // not sent a second onExit by removeComponent().
    _running = false;
    for (auto& c : std::vector<RefPtr<Component>>(_components))
        c->onExit();
    forEachChildSafely(this, [](Node* c) { sendExit(c); });
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    forEachChildSafely(this, [](Node* c) { c->cleanup(); });
}

// Climbs to the root and casts it, so a detached subtree yields nullptr, while a scene that is not
// running is still found.
Scene* Node::getScene() const {
    const Node* n = this;
    while (n->_parent)
        n = n->_parent;
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

// ---- components -----------------------------------------------------------

bool Node::addComponent(Component* component) {
    if (!component || component->getOwner()) return false;
    for (auto& c : _components)
        if (c->getName() == component->getName() && !component->getName().empty()) return false;
    _components.emplace_back(component);
    component->setOwner(this);
    // The first component starts one timer that serves them all; it begins paused if the node is
    // off screen or paused.
    if (_components.size() == 1)
        scheduler().schedule([this](float dt) { updateComponents(dt); }, this, 0.0f, !_running || _paused,
                             kComponentsKey);
    component->onAdd();
    if (_running) component->onEnter();
    return true;
}

Component* Node::getComponent(std::string_view name) const {
    for (auto& c : _components)
        if (c->getName() == name) return c.get();
    return nullptr;
}

bool Node::removeComponent(Component* component) {
    auto it = std::find(_components.begin(), _components.end(), component);
    if (it == _components.end()) return false;
    // Erasing drops the list's reference, so this one keeps the component alive through its last
    // hooks. The owner is cleared after them, so they can still reach the node.
    RefPtr<Component> keep = *it;
    _components.erase(it);
    if (_running) keep->onExit();
    keep->onRemove();
    keep->setOwner(nullptr);
    if (_components.empty()) scheduler().unschedule(kComponentsKey, this);
    return true;
}

bool Node::removeComponent(std::string_view name) {
    return removeComponent(getComponent(name));
}

// Rereads the list on each turn, so components added by a removal hook are removed as well.
void Node::removeAllComponents() {
    while (!_components.empty())
        removeComponent(_components.back().get());
}

void Node::updateComponents(float dt) {
    // The owner check skips a component that an earlier one removed during the same tick.
    for (auto& c : std::vector<RefPtr<Component>>(_components))
        if (c->isEnabled() && c->getOwner() == this) c->update(dt);
}

// ---- actions --------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // An action started off screen is added paused and begins when onEnter resumes the node.
    actionManager().addAction(action, this, !_running || _paused);
    return action;
}

void Node::stopAllActions() {
    actionManager().removeAllActionsFromTarget(this);
}
void Node::stopAction(Action* action) {
    actionManager().removeAction(action);
}
void Node::stopActionByTag(int tag) {
    actionManager().removeActionByTag(tag, this);
}
void Node::stopAllActionsByTag(int tag) {
    actionManager().removeAllActionsByTag(tag, this);
}
Action* Node::getActionByTag(int tag) const {
    return actionManager().getActionByTag(tag, this);
}
std::size_t Node::getNumberOfRunningActions() const {
    return actionManager().getNumberOfRunningActionsInTarget(this);
}

// ---- timers ---------------------------------------------------------------

void Node::scheduleUpdate(int priority) {
    // The callback captures a bare pointer and holds no reference. The destructor's
    // unscheduleAllForTarget() keeps it from firing on a destroyed node.
    scheduler().scheduleUpdate([this](float dt) { update(dt); }, this, priority, !_running || _paused);
}

void Node::unscheduleUpdate() {
    scheduler().unscheduleUpdate(this);
}

void Node::schedule(SchedulerFunc callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    scheduler().schedule(std::move(callback), this, interval, repeat, delay, !_running || _paused, key);
}

void Node::unschedule(const std::string& key) {
    scheduler().unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return scheduler().isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() {
    // Dropping everything for this target also drops the component timer, so it is scheduled anew.
    // Components therefore keep updating after cleanup().
    const bool hadComponents = !_components.empty();
    scheduler().unscheduleAllForTarget(this);
    if (hadComponents)
        scheduler().schedule([this](float dt) { updateComponents(dt); }, this, 0.0f, !_running || _paused,
                             kComponentsKey);
}

// Acts on this node's own registrations and does not walk the children.
void Node::pause() {
    _paused = true;
    scheduler().pauseTarget(this);
    actionManager().pauseTarget(this);
    eventDispatcher().pauseEventListenersForTarget(this, false);
}

void Node::resume() {
    _paused = false;
    // Off screen everything stays paused; entering the running scene resumes it.
    if (!_running) return;
    scheduler().resumeTarget(this);
    actionManager().resumeTarget(this);
    eventDispatcher().resumeEventListenersForTarget(this, false);
}

// ---- drawing --------------------------------------------------------------

DrawState Node::childState(const DrawState& parent) const {
    DrawState s;
    s.transform = parent.transform * getNodeToParentTransform();
    s.opacity = parent.opacity * (_opacity / 255.0f);
    const float f = 1.0f / 255.0f;
    s.color = {static_cast<std::uint8_t>(parent.color.r * _color.r * f + 0.5f),
               static_cast<std::uint8_t>(parent.color.g * _color.g * f + 0.5f),
               static_cast<std::uint8_t>(parent.color.b * _color.b * f + 0.5f)};
    return s;
}

void Node::visit(Renderer& renderer, const DrawState& parent) {
    // Returning here skips the whole subtree, whatever the children's own visibility.
    if (!_visible) return;
    const DrawState self = childState(parent);
    // Children inherit opacity and colour only where this node cascades them; a node
    // that does not cascade shields its subtree from everything above it too.
    DrawState inherited = self;
    if (!_cascadeOpacity) inherited.opacity = 1.0f;
    if (!_cascadeColor) inherited.color = Color3B::WHITE;

    // Must come before the snapshot, because the loops below split the list at the first z-order
    // that is not negative.
    sortAllChildren();
    RefPtr<Node> keepSelf(this); // drawing may remove this node from its parent
    // Walk a snapshot: a draw may remove any node; removed ones are not drawn any more.
    const std::vector<RefPtr<Node>> children(_children.begin(), _children.end());
    std::size_t i = 0;
    // Children with negative z-order are drawn behind this node, and the second loop continues
    // from the same index. With z-orders -2, 0 and 3, the order is -2, this node, 0, 3.
    for (; i < children.size() && children[i]->_localZOrder < 0; ++i)
        if (children[i]->_parent == this) children[i]->visit(renderer, inherited);
    // Draws with its own state, not the inherited one, so switching off cascading affects only the
    // children.
    draw(renderer, self);
    for (; i < children.size(); ++i)
        if (children[i]->_parent == this) children[i]->visit(renderer, inherited);
}

// Hidden nodes are included and duplicates are not filtered. It walks the live list, so
// addPictures() must not add or remove children.
void Node::collectPictures(std::vector<Texture*>& out) const {
    addPictures(out);
    for (const Node* child : _children)
        child->collectPictures(out);
}

} // namespace eng
