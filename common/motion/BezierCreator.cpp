/*
 * Builds one sequence from a point list. Each curve starts where the last one ended, so 7 points
 * give a placement and two curves.
 */
#include "common/motion/BezierCreator.h"

#include "engine/actions/Actions.h"

eng::ActionInterval* BezierCreator::createAction(const std::vector<eng::Vec2>& points,
                                                 float durationPerCurve) {
    if (points.empty()) return nullptr;
    std::vector<eng::FiniteTimeAction*> steps{eng::Place::create(points[0])};
    // The bound k + 2 keeps the whole group inside the list.
    for (std::size_t k = 1; k + 2 < points.size(); k += 3)
        steps.push_back(eng::BezierTo::create(durationPerCurve, {points[k], points[k + 1], points[k + 2]}));
    return eng::Sequence::create(steps);
}
