// The scene-graph node: geometry, colour, ordering, children, components, and
// the entry points to actions, timers and input. Nodes hold state; drawing is
// done by visit(), which walks the tree in draw order and hands each node the
// renderer with its transform and cascaded opacity and colour.
#pragma once

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/scene/Scheduler.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Action;
class ActionManager;
class Component;
class EventDispatcher;
class Renderer;
class Scene;
class Texture;
struct DrawState;

class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    static Node* create();
    ~Node() override;

    // ---- geometry -------------------------------------------------------
    // The transform setters are plain (not virtual) and inline: actions call them on
    // thousands of nodes every tick.
    void setPosition(const Vec2& p) {
        if (_position == p) return;
        _position = p;
        setTransformDirty();
    }
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    const Vec2& getPosition() const { return _position; }
    void setPositionX(float x) { setPosition({x, _position.y}); }
    void setPositionY(float y) { setPosition({_position.x, y}); }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }

    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    Vec2 getAnchorPointInPoints() const;
    // When set, the position places the node's bottom-left corner instead of its anchor.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchor; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return _contentSize; }

    void setScale(float s) { setScale(s, s); }
    void setScale(float sx, float sy) {
        _scaleX = sx;
        _scaleY = sy;
        setTransformDirty();
    }
    void setScaleX(float s) { setScale(s, _scaleY); }
    void setScaleY(float s) { setScale(_scaleX, s); }
    // The uniform scale; only meaningful when x and y scale are equal.
    float getScale() const { return _scaleX; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }

    // Degrees, clockwise.
    void setRotation(float degrees) {
        _rotation = degrees;
        setTransformDirty();
    }
    float getRotation() const { return _rotation; }
    void setSkew(float x, float y) {
        _skewX = x;
        _skewY = y;
        setTransformDirty();
    }
    void setSkewX(float degrees) { setSkew(degrees, _skewY); }
    void setSkewY(float degrees) { setSkew(_skewX, degrees); }
    float getSkewX() const { return _skewX; }
    float getSkewY() const { return _skewY; }

    // ---- appearance -----------------------------------------------------
    virtual void setVisible(bool visible) { _visible = visible; }
    bool isVisible() const { return _visible; }
    // The node and every node above it are visible (it can be seen at all).
    bool isVisibleInTree() const;
    virtual void setOpacity(std::uint8_t opacity) { _opacity = opacity; }
    std::uint8_t getOpacity() const { return _opacity; }
    // Opacity as drawn: own opacity times that of ancestors that cascade it.
    std::uint8_t getDisplayedOpacity() const;
    void setCascadeOpacityEnabled(bool e) { _cascadeOpacity = e; }
    bool isCascadeOpacityEnabled() const { return _cascadeOpacity; }
    virtual void setColor(const Color3B& color) { _color = color; }
    const Color3B& getColor() const { return _color; }
    Color3B getDisplayedColor() const;
    void setCascadeColorEnabled(bool e) { _cascadeColor = e; }
    bool isCascadeColorEnabled() const { return _cascadeColor; }

    // ---- identity -------------------------------------------------------
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }
    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }
    // A free-form object the node retains (for example data attached by a loader).
    void setUserObject(Ref* object) { _userObject = object; }
    Ref* getUserObject() const { return _userObject.get(); }

    // ---- children -------------------------------------------------------
    virtual void addChild(Node* child, int localZOrder, int tag, const std::string& name);
    void addChild(Node* child) { addChild(child, child ? child->_localZOrder : 0); }
    void addChild(Node* child, int localZOrder) {
        addChild(child, localZOrder, child ? child->_tag : kInvalidTag, child ? child->_name : std::string{});
    }
    void addChild(Node* child, int localZOrder, int tag) {
        addChild(child, localZOrder, tag, child ? child->_name : std::string{});
    }
    void addChild(Node* child, int localZOrder, const std::string& name) {
        addChild(child, localZOrder, child ? child->_tag : kInvalidTag, name);
    }

    Node* getParent() const { return _parent; }
    const std::vector<Node*>& getChildren() const { return _children; }
    std::size_t getChildrenCount() const { return _children.size(); }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(std::string_view name) const;
    // Depth-first, pre-order search of the whole subtree (this node excluded).
    Node* findChildByNameRecursive(std::string_view name) const;
    template <class T> T* getChildByName(std::string_view name) const {
        return dynamic_cast<T*>(getChildByName(name));
    }

    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(std::string_view name, bool cleanup = true);
    virtual void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);

    void setLocalZOrder(int z);
    int getLocalZOrder() const { return _localZOrder; }
    void reorderChild(Node* child, int localZOrder);
    // Children in draw order: by z-order, stable by the order they arrived at that z.
    void sortAllChildren();
    std::uint64_t getOrderOfArrival() const { return _orderOfArrival; }

    // ---- transforms -----------------------------------------------------
    const AffineTransform& getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The same, measured from the anchor point instead of the bottom-left corner.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    // The content rectangle in the parent's space.
    Rect getBoundingBox() const;
    // Whether a world point lies on the content rectangle (edges included). A node squashed
    // flat (a scale of 0 anywhere above it) covers nothing.
    bool containsWorldPoint(const Vec2& worldPoint) const;

    // ---- lifecycle ------------------------------------------------------
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions and timers of this node and its subtree.
    virtual void cleanup();
    bool isRunning() const { return _running; }
    // True between the end of the entry transition and the start of the exit transition.
    bool isTransitionFinished() const { return _transitionFinished; }
    void setOnEnterCallback(std::function<void()> cb) { hooks().enter = std::move(cb); }
    void setOnEnterTransitionDidFinishCallback(std::function<void()> cb) {
        hooks().enterFinished = std::move(cb);
    }
    void setOnExitTransitionDidStartCallback(std::function<void()> cb) {
        hooks().exitStarted = std::move(cb);
    }
    void setOnExitCallback(std::function<void()> cb) { hooks().exit = std::move(cb); }
    // The scene this node is part of, or nullptr.
    Scene* getScene() const;

    // ---- components -----------------------------------------------------
    bool addComponent(Component* component);
    Component* getComponent(std::string_view name) const;
    bool removeComponent(std::string_view name);
    bool removeComponent(Component* component);
    void removeAllComponents();
    const std::vector<RefPtr<Component>>& getComponents() const { return _components; }

    // ---- actions --------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // ---- timers ---------------------------------------------------------
    void scheduleUpdate(int priority = 0);
    void unscheduleUpdate();
    virtual void update(float dt) {}
    void schedule(SchedulerFunc callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void schedule(SchedulerFunc callback, float interval, const std::string& key) {
        schedule(std::move(callback), interval, Scheduler::kRepeatForever, 0.0f, key);
    }
    void scheduleOnce(SchedulerFunc callback, float delay, const std::string& key) {
        schedule(std::move(callback), 0.0f, 0, delay, key);
    }
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    // Pauses or resumes this node's timers, actions and input listeners. A node that is not
    // in a running scene stays paused until it enters one; resume() only clears the mark.
    virtual void pause();
    virtual void resume();
    // Whether pause() was called without a resume() since (leaving the scene does not count).
    bool isPaused() const { return _paused; }

    // ---- drawing --------------------------------------------------------
    // Draws this node and its subtree; `parent` carries the parent's world transform,
    // opacity and colour.
    virtual void visit(Renderer& renderer, const DrawState& parent);
    // Draws this node alone; `state` is its own world transform and cascaded colour.
    virtual void draw(Renderer& renderer, const DrawState& state) {}
    // The pictures this node and those below it show (whether drawn now or not), so that the
    // texture cache knows which pictures a scene holds; a node adds its own in addPictures.
    void collectPictures(std::vector<Texture*>& out) const;
    virtual void addPictures(std::vector<Texture*>& out) const {}
    // The state this node draws with, given its parent's.
    DrawState childState(const DrawState& parent) const;

protected:
    Node();
    virtual bool init() { return true; }
    void setTransformDirty() { _transformDirty = true; }
    Scheduler& scheduler() const;
    ActionManager& actionManager() const;
    EventDispatcher& eventDispatcher() const;

    Vec2 _position;
    // Beside the geometry it caches, so a setter writes one cache line of the node.
    mutable bool _transformDirty = true;
    Vec2 _anchorPoint;
    Size _contentSize;
    float _scaleX = 1, _scaleY = 1, _rotation = 0, _skewX = 0, _skewY = 0;
    bool _ignoreAnchor = false;
    bool _visible = true;
    bool _cascadeOpacity = false;
    bool _cascadeColor = false;
    std::uint8_t _opacity = 255;
    Color3B _color;

    int _tag = kInvalidTag;
    std::string _name;
    int _localZOrder = 0;
    std::uint64_t _orderOfArrival = 0;

    Node* _parent = nullptr;
    std::vector<Node*> _children; // each retained
    bool _reorderDirty = false;
    bool _running = false;
    bool _paused = false;
    bool _transitionFinished = false;

private:
    // Hooks sent to a child by its parent's passes and by removal, each at most once per exit.
    static void sendExitStart(Node* child);
    static void sendExit(Node* child);
    bool _detaching = false;
    bool _exitStarted = false; // exit-started sent since the last onEnter
    bool _exiting = false;     // inside onExit
    void detachChild(std::size_t index, bool cleanup);
    void updateComponents(float dt);

    mutable AffineTransform _transform;
    RefPtr<Ref> _userObject;
    std::vector<RefPtr<Component>> _components;
    // The lifecycle callbacks, made on the first one set: few nodes have any, and four
    // empty functions would double the size of a plain node.
    struct Hooks {
        std::function<void()> enter, enterFinished, exitStarted, exit;
    };
    Hooks& hooks();
    // Calls the callback `which` of the hooks, if there is one.
    void callHook(std::function<void()> Hooks::*which);
    std::unique_ptr<Hooks> _hooks;
};

} // namespace eng
