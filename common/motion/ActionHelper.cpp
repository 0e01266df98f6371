/*
 * Moves nodes on and off the screen by building engine actions and running them on the node
 * itself. The plain slides go through slideIn, which first puts the node outside the visible area,
 * then runs an eased move to the target with the callback chained behind it. Targets are in the
 * space of the node's parent while the visible edges are in world space, so a point is taken to
 * the world, pushed out and brought back. The title adds an idle bob and a touch listener that
 * leads to the exit.
 */
#include "common/motion/ActionHelper.h"

#include "engine/actions/Actions.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <vector>

using namespace eng;

namespace {
// A sequence of the given steps, then the callback if there is one.
FiniteTimeAction* thenCall(std::vector<FiniteTimeAction*> steps, const ActionHelper::Callback& callback) {
    if (callback) steps.push_back(CallFunc::create(callback));
    // With one step and no callback the step itself is returned, so a slide without a callback
    // runs the bare eased move.
    return steps.size() == 1 ? steps[0] : Sequence::create(steps);
}

// Positions are in the parent's space; for a node without a parent they count as world points
// already.
Vec2 toWorld(Node* node, Vec2 p) {
    return node->getParent() ? node->getParent()->convertToWorldSpace(p) : p;
}
Vec2 toParent(Node* node, Vec2 p) {
    return node->getParent() ? node->getParent()->convertToNodeSpace(p) : p;
}

// With both control points at the same place the curve stays below `top`: halfway, y is 1/8 start
// + 3/4 top + 1/8 end. From -100 to 300 with top 450 that gives 362.5.
BezierConfig arc(Vec2 start, Vec2 end, float top) {
    const Vec2 control{(start.x + end.x) / 2, top};
    return {control, control, end};
}
} // namespace

// The anchor decides how far the position must lie beyond the edge for the node's near side to
// touch it. With origin 0, visible height 640, node height 100 and anchor y 0.5, SHOW_TOP gives y
// = 690, so the bottom side is at 640. An unknown direction returns the point unchanged.
Vec2 ActionHelper::outside(Node* node, Vec2 world, int direction) {
    Director* director = Director::getInstance();
    const Vec2 o = director->getVisibleOrigin();
    const Size v = director->getVisibleSize();
    const Size s = node->getContentSize();
    const Vec2 a = node->getAnchorPoint();
    switch (direction) {
    case SHOW_TOP:
        world.y = o.y + v.height + a.y * s.height;
        break;
    case SHOW_BOTTOM:
        world.y = o.y - (1 - a.y) * s.height;
        break;
    case SHOW_LEFT:
        world.x = o.x - (1 - a.x) * s.width;
        break;
    case SHOW_RIGHT:
        world.x = o.x + v.width + a.x * s.width;
        break;
    default:
        break;
    }
    return world;
}

// Without a node nothing is scheduled and the callback is not called.
void ActionHelper::delayFunc(float delay, Node* node, Callback callback) {
    if (!node) return;
    node->runAction(thenCall({DelayTime::create(delay)}, callback));
}

void ActionHelper::setStartPostion(Node* node, Vec2 target, int direction) {
    // Relies on the enum running from SHOW_TOP to SHOW_RIGHT without gaps. Another value puts the
    // node on the target at once, so a slide then only takes its time before the callback.
    if (direction < SHOW_TOP || direction > SHOW_RIGHT) {
        node->setPosition(target);
        return;
    }
    node->setPosition(toParent(node, outside(node, toWorld(node, target), direction)));
}

// The node jumps outside at once, before the action's first step. Only the move is eased; the
// callback comes after it has ended.
void ActionHelper::slideIn(Node* node, Vec2 target, int direction, const Callback& callback, float duration,
                           const std::function<ActionInterval*(ActionInterval*)>& ease) {
    setStartPostion(node, target, direction);
    node->runAction(thenCall({ease(MoveTo::create(duration, target))}, callback));
}

void ActionHelper::showBackInOut(Node* node, Vec2 target, int direction, Callback callback, float duration) {
    slideIn(node, target, direction, callback, duration,
            [](ActionInterval* a) { return EaseBackInOut::create(a); });
}

void ActionHelper::showBackOut(Node* node, Vec2 target, int direction, Callback callback, float duration) {
    slideIn(node, target, direction, callback, duration,
            [](ActionInterval* a) { return EaseBackOut::create(a); });
}

void ActionHelper::showBouce(Node* node, Vec2 target, int direction, Callback callback, float duration) {
    slideIn(node, target, direction, callback, duration,
            [](ActionInterval* a) { return EaseBounceOut::create(a); });
}

void ActionHelper::showEaseElastic(Node* node, Vec2 target, int direction, Callback callback,
                                   float duration) {
    slideIn(node, target, direction, callback, duration,
            [](ActionInterval* a) { return EaseElasticOut::create(a, 1.0f); });
}

void ActionHelper::show(Node* node, Vec2 target, int direction, Callback callback, float duration,
                        float period) {
    slideIn(node, target, direction, callback, duration,
            [period](ActionInterval* a) { return EaseElasticInOut::create(a, period); });
}

// Any direction but SHOW_LEFT enters from the right.
void ActionHelper::showBezier(Node* node, Vec2 target, int direction, Callback callback, float duration) {
    const Size v = Director::getInstance()->getVisibleSize();
    const Size s = node->getContentSize();
    const Vec2 a = node->getAnchorPoint();
    Vec2 start;
    // A node that ignores its anchor is positioned by its lower left corner, so whole sizes are
    // used. Otherwise the anchor's share counts: 200 x 100 with anchor (0.5, 0.5) starts from the
    // left at (-100, -50), its upper right corner at (0, 0).
    if (node->isIgnoreAnchorPointForPosition())
        start = direction == SHOW_LEFT ? Vec2{-s.width, -s.height} : Vec2{v.width + s.width, -s.height};
    else
        start = direction == SHOW_LEFT ? Vec2{-s.width * (1 - a.x), -s.height * (1 - a.y)}
                                       : Vec2{v.width + a.x * s.width, -s.height * (1 - a.y)};
    node->setPosition(start);
    node->runAction(thenCall({BezierTo::create(duration, arc(start, target, target.y + 150))}, callback));
}

// The slide lands where the node stands at the time of the call; finalPosition is only set at the
// very end. The two must describe the same place, or the node jumps when it settles.
void ActionHelper::showRote(Node* node, Vec2 finalPosition, int direction, Callback callback,
                            float duration) {
    const Vec2 anchor = node->getAnchorPoint();
    const Size s = node->getContentSize();
    // Taken before the anchor changes: the world point at the bottom of the node, below its
    // anchor. With the anchor moved there the node rocks about its foot, and that point becomes
    // the landing position.
    const Vec2 bottomWorld = node->convertToWorldSpace({s.width * anchor.x, 0});
    node->setAnchorPoint({anchor.x, 0});
    const Vec2 landing = toParent(node, bottomWorld);
    // Must follow the anchor change, since the distance outside is worked out from the current
    // anchor.
    setStartPostion(node, landing, direction);
    node->setVisible(true);
    const float sign = direction == SHOW_LEFT ? 1.0f : -1.0f;
    // Two rocks of 0.58 make 1.16 times the duration, so settling comes after the slide has ended.
    // Were it earlier, the running move would overwrite the final position.
    const float rock = 0.58f * duration;
    auto* rocking = Sequence::create(EaseBackInOut::create(RotateBy::create(rock, 10 * sign)),
                                     EaseBackInOut::create(RotateBy::create(rock, -10 * sign)));
    // Restoring the anchor alone would shift the node, so the position that belongs to the old
    // anchor is set with it.
    auto* settle = CallFunc::create([node, anchor, finalPosition, callback] {
        node->setAnchorPoint(anchor);
        node->setPosition(finalPosition);
        if (callback) callback();
    });
    node->runAction(Spawn::create(EaseBackOut::create(MoveTo::create(duration, landing)),
                                  Sequence::create(rocking, settle)));
}

// Leaves from the node's present position. With an unknown direction the node stays in place, but
// the removal and the callback still follow after the duration.
void ActionHelper::hide(Node* node, int direction, Callback callback, bool remove, float duration) {
    const Vec2 target = toParent(node, outside(node, toWorld(node, node->getPosition()), direction));
    auto* finish = CallFunc::create([node, callback, remove] {
        RefPtr<Node> keep(node); // the removal stops this very action
        if (remove) node->removeFromParent();
        // Runs after the removal, so with `remove` set the callback finds the node already without
        // its parent.
        if (callback) callback();
    });
    node->runAction(Sequence::create(EaseExponentialIn::create(MoveTo::create(duration, target)), finish));
}

void ActionHelper::showTitle(Node* node, int direction) {
    // Ends the bob of an earlier call, so that two do not add up on one node.
    node->stopAllActionsByTag(titleActionTag);
    showBackInOut(
        node, node->getPosition(), direction,
        [node] {
            // The offsets -5, +10, -10 and +5 add up to 0, so the title does not drift. One bob
            // takes 0.6 s, a whole round with the pause and two bobs 6.2 s.
            auto bob = [] {
                return Sequence::create(MoveBy::create(0.1, {0, -5}), MoveBy::create(0.2, {0, 10}),
                                        MoveBy::create(0.2, {0, -10}), MoveBy::create(0.1, {0, 5}));
            };
            Action* idle = RepeatForever::create(Sequence::create(DelayTime::create(5), bob(), bob()));
            idle->setTag(titleActionTag);
            node->runAction(idle);

            // Added only once the slide has ended, so a touch during the entry does not send the
            // title away. The touch is not tested against the node's area: one anywhere will do.
            auto* listener = EventListenerTouchOneByOne::create();
            listener->setSwallowTouches(false);
            listener->onTouchBegan = [node, listener](Touch*, Event*) {
                // Further touches during the 0.8 s exit must not start a second one.
                listener->setEnabled(false);
                // The bob changes the position too and would disturb the exit move.
                node->stopAllActionsByTag(titleActionTag);
                hide(node, SHOW_RIGHT, nullptr, true, 0.8f);
                return false;
            };
            Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  node);
        },
        1.1f);
    node->setVisible(true);
}

void ActionHelper::runMoveHideAction(Node* node, Vec2 start, Vec2 end, float duration) {
    node->setPosition(start);
    // Each round has to undo the last one, which left the node hidden at `end`; hence Place and
    // Show come first.
    node->runAction(RepeatForever::create(Sequence::create(Place::create(start), Show::create(),
                                                           MoveTo::create(duration, end), Hide::create(),
                                                           DelayTime::create(2.7))));
}

void ActionHelper::runBezierMoveHideAction(Node* node, Vec2 start, Vec2 control, Vec2 end, float duration) {
    node->setPosition(start);
    node->setVisible(true);
    // Hiding here goes through the opacity, so the node is made visible just once, before the
    // loop.
    auto opacity = [node](std::uint8_t value) {
        return CallFunc::create([node, value] { node->setOpacity(value); });
    };
    node->runAction(RepeatForever::create(Sequence::create(
        Place::create(start), opacity(255), BezierTo::create(duration, BezierConfig{control, control, end}),
        opacity(0), DelayTime::create(2.7))));
}

// Squeezes width and height in turn, less each time, over 0.58 s. The scales are absolute, so it
// suits a node whose resting scale is 1.
ActionInterval* ActionHelper::getScaleBtnAction() {
    return Sequence::create(ScaleTo::create(0.13, 1.0f, 0.9f), ScaleTo::create(0.11, 0.92f, 1.0f),
                            ScaleTo::create(0.1, 1.0f, 0.96f), ScaleTo::create(0.09, 0.98f, 1.0f),
                            ScaleTo::create(0.08, 1.0f, 0.99f), ScaleTo::create(0.07, 0.99f, 1.0f));
}

Action* ActionHelper::createUpDownPrompt() {
    return RepeatForever::create(
        Sequence::create(MoveBy::create(0.35, {0, 10}), MoveBy::create(0.35, {0, -10})));
}

ActionInterval* ActionHelper::createRoteAction(float angle, float duration) {
    // The middle leg covers twice the angle and so gets twice the time, which keeps the speed
    // even. Both rounds together take 8 times `duration`.
    return Repeat::create(Sequence::create(RotateTo::create(duration, angle),
                                           RotateTo::create(2 * duration, -angle),
                                           RotateTo::create(duration, 0)),
                          2);
}
