/*
 * Supplies the pieces of a scoop that a step chains together: the stroke test, the set-up of one
 * drag for its two phases, and the timed actions. The timings are matched by hand: dig and fill
 * both end 1.0 s after a common start, and empty and land both last 0.9 s, so a change to one
 * needs the same change in its partner.
 */
#include "common/spoon/SpoonScoop.h"

#include "common/components/TouchMoveComponent.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Node.h"

#include <cmath>

using namespace eng;

namespace SpoonScoop {

bool isScoopStroke(Vec2 move) {
    return move.x < 0 && move.y < 0;
}

bool isScoopStroke(Vec2 move, float minDegrees, float maxDegrees) {
    if (!isScoopStroke(move)) return false;
    // The signed angle from the move to (0, -1): atan2 of their cross and dot products.
    const float degrees = std::atan2(-move.x, -move.y) * 180.0f / 3.14159265f;
    // A move of (-1, -1) measures 45 degrees and (-1, -2) about 27; a move exactly on a limit is
    // refused.
    return degrees > minDegrees && degrees < maxDegrees;
}

TouchMoveComponent* scoopingDrag() {
    TouchMoveComponent* drag = TouchMoveComponent::create();
    drag->setMoveType(MOVE_FREE);
    drag->setBrintTop(false);
    drag->setCheckPoint(kCheckPoint);
    return drag;
}

void carryOn(TouchMoveComponent* drag, const std::vector<ZoPolygon*>& targets) {
    // The scoop's move listener comes off first, so that carrying the spoon is not taken for
    // another stroke.
    drag->removeListner(ComponentTouchMove, true);
    drag->setBrintTop(true);
    drag->setMoveType(MOVE_TO_TARGET);
    drag->setTargets(targets);
    drag->setCheckPoint(kCheckPoint);
    // The return place is read at the moment of the call, so the spoon must have finished digging
    // by then.
    if (drag->getOwner()) drag->setOrnagnalPos(drag->getOwner()->getPosition());
    drag->setFollowing(true);
}

void dig(Node* spoon, Vec2 p, std::function<void()> dipped, std::function<void()> done) {
    std::vector<FiniteTimeAction*> steps{
        Spawn::create(MoveTo::create(0.4, p + Vec2{15, 20}), RotateTo::create(0.4, -18))};
    // An empty callback gets no step, since calling an empty std::function throws.
    if (dipped) steps.push_back(CallFunc::create(std::move(dipped)));
    steps.push_back(EaseExponentialOut::create(
        Spawn::create(MoveTo::create(0.6, p + Vec2{-15, -45}), RotateTo::create(0.6, 4))));
    if (done) steps.push_back(CallFunc::create(std::move(done)));
    spoon->runAction(Sequence::create(steps));
}

void fill(Node* spoonful) {
    // The 0.6 s wait ends 0.2 s into the downward dig. No starting scale or opacity is set here;
    // empty leaves the spoonful at 0 for both, ready for the next fill.
    spoonful->runAction(Sequence::create(DelayTime::create(0.6), Show::create(), ScaleTo::create(0.4, 1.0f)));
    spoonful->runAction(Sequence::create(DelayTime::create(0.6), FadeIn::create(0.4)));
}

void empty(Node* spoonful) {
    spoonful->runAction(ScaleTo::create(0.9, 0.0f));
    spoonful->runAction(FadeOut::create(0.9));
}

void land(Node* portion, Vec2 to, std::function<void()> done) {
    portion->setVisible(true);
    portion->setOpacity(0);
    portion->setScale(0.6f);
    portion->runAction(ScaleTo::create(0.9, 1.0f));
    portion->runAction(FadeIn::create(0.9));
    FiniteTimeAction* move = MoveTo::create(0.9, to);
    portion->runAction(done ? Sequence::create(move, CallFunc::create(std::move(done))) : move);
}

} // namespace SpoonScoop
