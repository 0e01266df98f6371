// What the spooning steps share: the test of a scooping stroke, the spoon's dip into a bowl with
// its contents appearing on it, and the spoon emptied. The steps decide where and when.
#pragma once

#include "engine/base/Math.h"

#include <functional>

namespace eng {
class Node;
}

class ScoopMotion {
public:
    using Callback = std::function<void()>;

    // The angle in degrees from the stroke `d` to straight down (0, -1), positive towards the
    // left: a stroke down and to the left lies strictly between 0 and 90.
    static float angleToDown(const eng::Vec2& d);
    // Whether `d` goes down and to the left at an angle from straight down strictly between
    // `minDegrees` and `maxDegrees`.
    static bool isDownLeftStroke(const eng::Vec2& d, float minDegrees, float maxDegrees);

    // The dip from `p` (the spoon's parent space): to p + (15, 20) turning to -18 degrees in
    // 0.4 s, `atBottom` (the scrape's sound), then with an exponential ease-out to p + (-15, -45)
    // turning to 4 degrees in 0.6 s, then `done`.
    static void dip(eng::Node* spoon, eng::Vec2 p, Callback atBottom, Callback done);
    // The spoon's contents come in while it comes up: after 0.6 s visible, scaling to 1 and
    // fading in, both in 0.4 s.
    static void fill(eng::Node* inner);
    // The spoon's contents pour out: scale to 0 and fade out, both in 0.9 s.
    static void pourOut(eng::Node* inner);
};
