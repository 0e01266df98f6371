// The motions every screen shares: slides in from a side of the visible area
// with an easing, an arc in from a lower corner, a rocking entry, the exit,
// the bobbing title, endless hand hints and a few ready-made actions. All are
// the engine's actions run on the node they move, so they stop with it.
#pragma once

#include "engine/base/Math.h"

#include <functional>

namespace eng {
class Action;
class ActionInterval;
class Node;
} // namespace eng

class ActionHelper {
public:
    enum ShowDirection { SHOW_TOP = 0, SHOW_BOTTOM = 1, SHOW_LEFT = 2, SHOW_RIGHT = 3 };
    static constexpr int titleActionTag = 9112;
    using Callback = std::function<void()>;

    static void delayFunc(float delay, eng::Node* node, Callback callback);
    // Places the node just outside the visible area on that side, keeping the target's other coordinate.
    static void setStartPostion(eng::Node* node, eng::Vec2 target, int direction);

    static void showBackInOut(eng::Node* node, eng::Vec2 target, int direction, Callback callback = nullptr,
                              float duration = 1.0f);
    static void showBackOut(eng::Node* node, eng::Vec2 target, int direction, Callback callback = nullptr,
                            float duration = 1.0f);
    static void showBouce(eng::Node* node, eng::Vec2 target, int direction, Callback callback = nullptr,
                          float duration = 1.0f);
    static void showEaseElastic(eng::Node* node, eng::Vec2 target, int direction, Callback callback = nullptr,
                                float duration = 1.0f);
    static void show(eng::Node* node, eng::Vec2 target, int direction, Callback callback = nullptr,
                     float duration = 1.0f, float period = 0.3f);
    static void showBezier(eng::Node* node, eng::Vec2 target, int direction, Callback callback = nullptr,
                           float duration = 1.0f);
    static void showRote(eng::Node* node, eng::Vec2 finalPosition, int direction, Callback callback = nullptr,
                         float duration = 1.0f);
    static void hide(eng::Node* node, int direction, Callback callback = nullptr, bool remove = false,
                     float duration = 1.0f);
    static void showTitle(eng::Node* node, int direction);

    static void runMoveHideAction(eng::Node* node, eng::Vec2 start, eng::Vec2 end, float duration);
    // Over and over: from `start` along the curve drawn towards `control` to `end` in `duration`, then
    // hidden for 2.7 s.
    static void runBezierMoveHideAction(eng::Node* node, eng::Vec2 start, eng::Vec2 control, eng::Vec2 end,
                                        float duration);

    // Not run: the wobble of a pressed button.
    static eng::ActionInterval* getScaleBtnAction();
    // Not run: up 10 in 0.35 s and down again, for ever.
    static eng::Action* createUpDownPrompt();
    // Not run: twice rotate to a in d, to -a in 2d, to 0 in d.
    static eng::ActionInterval* createRoteAction(float angle, float duration);

private:
    // Positions are taken by value: callers pass a node's own position, which these calls change.
    // Moves from outside the given side to the target with `ease` applied, then the callback.
    static void slideIn(eng::Node* node, eng::Vec2 target, int direction, const Callback& callback,
                        float duration,
                        const std::function<eng::ActionInterval*(eng::ActionInterval*)>& ease);
    // The world point just outside the visible rectangle on that side, from a world point.
    static eng::Vec2 outside(eng::Node* node, eng::Vec2 world, int direction);
};
