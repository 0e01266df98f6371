// Finger paths of the autoplay gestures (see AutoplayGestures.h). Sizes are measured in
// world points, so a scaled or turned node is stirred, pinched and turned inside itself.
#include "engine/hosts/AutoplayGestures.h"

#include "engine/hosts/HeadlessDriver.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace eng::gesture {

namespace {

constexpr float kPi = 3.14159265f;
constexpr double kApproachSeconds = 0.25; // the stirring finger's way onto the pot
constexpr double kStirTurnsPerSecond = 2;
constexpr float kStirStepPoints = 6;   // shortest step of a stirring finger
constexpr float kTwoFingerSpan = 0.3f; // the fingers' widest distance from the centre, of the smaller side

// The lengths of the node's content sides in world points.
Size worldSides(const Node& node) {
    const Size s = node.getContentSize();
    const Vec2 o = node.convertToWorldSpace({0, 0});
    return {node.convertToWorldSpace({s.width, 0}).distance(o),
            node.convertToWorldSpace({0, s.height}).distance(o)};
}

// Both fingers opposite each other about `centre`, the first at `centre - offsets[k]`.
FingerPaths opposite(Vec2 centre, const std::vector<Vec2>& offsets) {
    FingerPaths paths;
    for (Vec2 off : offsets) {
        paths.first.push_back(centre - off);
        paths.second.push_back(centre + off);
    }
    return paths;
}

} // namespace

std::vector<Vec2> polyline(const std::vector<Vec2>& corners, int ticks) {
    if (corners.empty()) return {};
    const std::size_t legs = corners.size() - 1;
    std::vector<Vec2> path{corners.front()};
    if (legs == 0) return path;
    float total = 0;
    for (std::size_t i = 0; i < legs; ++i)
        total += corners[i].distance(corners[i + 1]);
    const int steps = std::max(ticks, static_cast<int>(legs));
    float done = 0;
    int lastEnd = 0;
    for (std::size_t i = 0; i < legs; ++i) {
        done += corners[i].distance(corners[i + 1]);
        // Where the leg ends, by the share of the way (or of the legs, on a path of no length).
        const double share = total > 0 ? done / total : static_cast<double>(i + 1) / legs;
        const int end = std::max(lastEnd + 1, static_cast<int>(std::lround(share * steps)));
        for (int k = lastEnd + 1; k <= end; ++k)
            path.push_back(Vec2::lerp(corners[i], corners[i + 1],
                                      static_cast<float>(k - lastEnd) / static_cast<float>(end - lastEnd)));
        lastEnd = end;
    }
    return path;
}

std::vector<Vec2> stir(Vec2 from, const Node& pot, int ticks, double tickSeconds, double roundsPerSecond) {
    const Size s = pot.getContentSize();
    const Vec2 c{s.width * 0.5f, s.height * 0.5f};
    const float r = 0.25f * std::min(s.width, s.height);
    const Vec2 centre = pot.convertToWorldSpace(c);
    const float worldRadius = std::min(pot.convertToWorldSpace(c + Vec2{r, 0}).distance(centre),
                                       pot.convertToWorldSpace(c + Vec2{0, r}).distance(centre));
    if (!(worldRadius >= 1)) return {};
    const float perTick =
        roundsPerSecond > 0
            ? static_cast<float>(2 * kPi * roundsPerSecond * tickSeconds)
            : std::min(kPi / 3, std::max(static_cast<float>(2 * kPi * kStirTurnsPerSecond * tickSeconds),
                                         kStirStepPoints / worldRadius));
    const int approach = std::max(1, static_cast<int>(std::lround(kApproachSeconds / tickSeconds)));
    std::vector<Vec2> path = polyline({from, pot.convertToWorldSpace(c + Vec2{r, 0})}, approach);
    for (int k = 1; k <= ticks; ++k) {
        const float a = perTick * static_cast<float>(k);
        path.push_back(pot.convertToWorldSpace(c + Vec2{r * std::cos(a), r * std::sin(a)}));
    }
    return path;
}

FingerPaths pinch(const Node& node, double factor, int ticks) {
    const Size sides = worldSides(node);
    const float wide = kTwoFingerSpan * std::min(sides.width, sides.height);
    if (!(wide >= 1) || !(factor > 0)) return {};
    const float f = static_cast<float>(factor);
    const float from = f >= 1 ? wide / f : wide, to = from * f;
    const int steps = std::max(1, ticks);
    std::vector<Vec2> offsets;
    for (int k = 0; k <= steps; ++k)
        offsets.push_back({from + (to - from) * static_cast<float>(k) / static_cast<float>(steps), 0});
    return opposite(HeadlessDriver::centreOf(&node), offsets);
}

FingerPaths turn(const Node& node, double degrees, int ticks) {
    const Size sides = worldSides(node);
    const float r = kTwoFingerSpan * std::min(sides.width, sides.height);
    if (!(r >= 1)) return {};
    // A node's rotation turns clockwise; angles of vectors counter-clockwise.
    const float radians = -static_cast<float>(degrees) * kPi / 180;
    const int steps = std::max(1, ticks);
    std::vector<Vec2> offsets;
    for (int k = 0; k <= steps; ++k)
        offsets.push_back(Vec2{r, 0}.rotated(radians * static_cast<float>(k) / static_cast<float>(steps)));
    return opposite(HeadlessDriver::centreOf(&node), offsets);
}

} // namespace eng::gesture
