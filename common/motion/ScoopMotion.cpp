/*
 * Judges a stroke by its angle and animates a spoon and its contents. Started together, dip and
 * fill both end after 1.0 s.
 */
#include "common/motion/ScoopMotion.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Node.h"

#include <cmath>

using namespace eng;

// A stroke of (-1, -1) gives 45, one of (1, -1) gives -45.
float ScoopMotion::angleToDown(const Vec2& d) {
    // Signed angle from d to (0, -1): atan2 of their cross and dot products.
    return std::atan2(-d.x, -d.y) * 180.0f / 3.14159265358979f;
}

bool ScoopMotion::isDownLeftStroke(const Vec2& d, float minDegrees, float maxDegrees) {
    const float angle = angleToDown(d);
    return angle > minDegrees && angle < maxDegrees;
}

// The spoon sets off from wherever it is, not from `p`. Without a spoon neither callback is
// called.
void ScoopMotion::dip(Node* spoon, Vec2 p, Callback atBottom, Callback done) {
    if (!spoon) return;
    spoon->runAction(
        Sequence::create({Spawn::create(MoveTo::create(0.4, p + Vec2{15, 20}), RotateTo::create(0.4, -18)),
                          CallFunc::create([atBottom = std::move(atBottom)] {
                              if (atBottom) atBottom();
                          }),
                          EaseExponentialOut::create(Spawn::create(MoveTo::create(0.6, p + Vec2{-15, -45}),
                                                                   RotateTo::create(0.6, 4))),
                          CallFunc::create([done = std::move(done)] {
                              if (done) done();
                          })}));
}

void ScoopMotion::fill(Node* inner) {
    if (!inner) return;
    // Scaling and fading run as two parallel actions with the same delay. Neither sets a starting
    // value: the contents grow from their current scale and opacity, such as the 0 that pourOut
    // leaves.
    inner->runAction(Sequence::create(DelayTime::create(0.6), Show::create(), ScaleTo::create(0.4, 1)));
    inner->runAction(Sequence::create(DelayTime::create(0.6), FadeIn::create(0.4)));
}

void ScoopMotion::pourOut(Node* inner) {
    if (!inner) return;
    inner->runAction(Spawn::create(ScaleTo::create(0.9, 0), FadeOut::create(0.9)));
}
