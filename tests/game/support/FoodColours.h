// Which of the five food colours a picture shows: the share of its visible pixels whose hue lies
// near each colour's (light and blended forms included), so that a test can say a picture shows
// green, red and purple and no blue or yellow. The white hot chocolate's beige and the cream's
// white count as none of them.
#pragma once

#include "engine/render/Image.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace FoodColours {

// In the order of the food records' colour names: green, blue, yellow, red, purple.
constexpr std::array<float, 5> kHues{119, 211, 47, 358, 265};
constexpr float kHueWindow = 8;
constexpr float kLeastSaturation = 0.25f;

// The food colour a pixel shows, or -1.
inline int colourOf(const unsigned char* rgba) {
    if (rgba[3] < 128) return -1;
    const float r = rgba[0], g = rgba[1], b = rgba[2];
    const float hi = std::max({r, g, b}), lo = std::min({r, g, b});
    if (hi <= 0 || (hi - lo) / hi < kLeastSaturation) return -1;
    float hue = hi == r   ? 60 * (g - b) / (hi - lo)
                : hi == g ? 60 * (2 + (b - r) / (hi - lo))
                          : 60 * (4 + (r - g) / (hi - lo));
    if (hue < 0) hue += 360;
    for (std::size_t c = 0; c < kHues.size(); ++c) {
        const float away = std::fabs(hue - kHues[c]);
        if (std::min(away, 360 - away) <= kHueWindow) return static_cast<int>(c);
    }
    return -1;
}

// Each food colour's share of the picture's visible pixels.
inline std::array<double, 5> shares(const eng::Image& picture) {
    std::array<double, 5> counts{};
    double visible = 0;
    const unsigned char* px = picture.getData();
    for (std::size_t i = 0; i + 3 < picture.getDataLen(); i += 4) {
        if (px[i + 3] < 128) continue;
        ++visible;
        if (const int c = colourOf(px + i); c >= 0) ++counts[static_cast<std::size_t>(c)];
    }
    for (double& count : counts)
        count = visible > 0 ? count / visible : 0;
    return counts;
}

inline std::array<double, 5> shares(const eng::Texture* texture) {
    eng::RefPtr<eng::Image> picture = texture ? texture->newImage() : nullptr;
    return picture ? shares(*picture) : std::array<double, 5>{};
}

// The colours a picture shows plainly (over `least` of it), as indexes in the records' order.
inline std::vector<int> shown(const std::array<double, 5>& shares, double least = 0.01) {
    std::vector<int> colours;
    for (std::size_t c = 0; c < shares.size(); ++c)
        if (shares[c] > least) colours.push_back(static_cast<int>(c));
    return colours;
}

} // namespace FoodColours
