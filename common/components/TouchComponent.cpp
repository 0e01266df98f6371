/*
 * Passes engine touches to four overridable operations and works out where a node can be touched.
 * The picture tests walk the node and its visible descendants, falling back to the content box
 * when the node has no texture of its own. The stand watch shares one timer and a start point:
 * watchStand arms it, standCheck reports, stopWatchingStand cancels.
 */
#include "common/components/TouchComponent.h"

#include "common/motion/NodeHelper.h"

#include "engine/events/EventListener.h"
#include "engine/render/Sprite.h"

DYN_IMPLEMENT_CLASS(TouchComponent)

TouchComponent* TouchComponent::create() {
    return dynCreateWithInit<TouchComponent>();
}

void TouchComponent::setSwallowTouches(bool swallow) {
    // The flag is kept for createLis too, so the setting holds whether or not a listener exists
    // yet.
    _swallowTouches = swallow;
    if (auto* l = dynamic_cast<eng::EventListenerTouchOneByOne*>(_listener.get()))
        l->setSwallowTouches(swallow);
}

bool TouchComponent::isPointInNode(const eng::Node* node, const eng::Vec2& point) {
    return node && node->containsWorldPoint(point);
}

namespace {
// Opacity is judged for each picture alone, so children of a transparent node are still searched,
// while an invisible child drops out with its whole subtree.
bool drawnNear(const eng::Node* node, const eng::Vec2& point) {
    auto* sprite = dynamic_cast<const eng::Sprite*>(node);
    if (sprite && node->getOpacity() > 0 &&
        sprite->isDrawnNear(node->convertToNodeSpace(point), TouchComponent::kFingertip))
        return true;
    for (const eng::Node* child : node->getChildren())
        if (child->isVisible() && drawnNear(child, point)) return true;
    return false;
}

// Applies the same visibility and opacity rules as drawnNear, so both agree on which pictures
// count.
void collectDrawn(const eng::Node* node, std::vector<eng::Rect>& out) {
    auto* sprite = dynamic_cast<const eng::Sprite*>(node);
    if (sprite && node->getOpacity() > 0)
        for (const eng::Rect& cell : sprite->drawnBoxes(TouchComponent::kDrawnCell))
            out.push_back(NodeHelper::boxInWorld(node, cell));
    for (const eng::Node* child : node->getChildren())
        if (child->isVisible()) collectDrawn(child, out);
}
} // namespace

bool TouchComponent::isPointOnPicture(const eng::Node* node, const eng::Vec2& point) {
    auto* sprite = dynamic_cast<const eng::Sprite*>(node);
    // A null node also fails the cast and comes out false from isPointInNode.
    if (!sprite || !sprite->getTexture()) return isPointInNode(node, point);
    return drawnNear(node, point);
}

std::vector<eng::Rect> TouchComponent::drawnPartsInWorld(const eng::Node* node) {
    std::vector<eng::Rect> out;
    if (!node) return out;
    auto* sprite = dynamic_cast<const eng::Sprite*>(node);
    if (!sprite || !sprite->getTexture()) {
        const eng::Size& size = node->getContentSize();
        out.push_back(NodeHelper::boxInWorld(node, {0, 0, size.width, size.height}));
        return out;
    }
    collectDrawn(node, out);
    return out;
}

eng::EventListener* TouchComponent::createLis() {
    auto* l = eng::EventListenerTouchOneByOne::create();
    // Each handler keeps the component alive: an event callback may detach it.
    l->onTouchBegan = [this](eng::Touch* t, eng::Event* e) {
        eng::RefPtr<ZoComponent> keep(this);
        return touchBeganLis(t, e);
    };
    l->onTouchMoved = [this](eng::Touch* t, eng::Event* e) {
        eng::RefPtr<ZoComponent> keep(this);
        touchMoveLis(t, e);
    };
    l->onTouchEnded = [this](eng::Touch* t, eng::Event* e) {
        eng::RefPtr<ZoComponent> keep(this);
        touchEndLis(t, e);
    };
    l->onTouchCancelled = [this](eng::Touch* t, eng::Event* e) {
        eng::RefPtr<ZoComponent> keep(this);
        touchCanceLis(t, e);
    };
    l->setSwallowTouches(_swallowTouches);
    _dispatcher->addEventListenerWithSceneGraphPriority(l, _anchorNode);
    return l;
}

void TouchComponent::watchStand(const eng::Vec2& location) {
    // With a limit of 4, two moves of 3 points the same way end 6 from _standFrom and restart the
    // wait; 3 out and 3 back leave it running.
    if (_standWatched && location.distance(_standFrom) <= kStandDistance) return;
    _standFrom = location;
    _standWatched = true;
    unSchedule(zo_selector(TouchComponent::standCheck)); // the wait starts again from here
    scheduleOnce(zo_selector(TouchComponent::standCheck), kStandDelay);
}

void TouchComponent::stopWatchingStand() {
    // With the flag down, the next watchStand starts a fresh wait even if the finger is still near
    // the old place.
    _standWatched = false;
    unSchedule(zo_selector(TouchComponent::standCheck));
}

void TouchComponent::standCheck(float) {
    // Cleared before the event, so a later move, however small, begins a new wait and the same
    // touch can report another stand.
    _standWatched = false;
    dispatcherEvent(ComponentTouchMoveStand);
}
