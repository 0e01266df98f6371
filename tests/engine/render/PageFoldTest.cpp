// The page turn's fold drawn by our raster: any cut of the frame (bands, boxes, single columns)
// draws the same bytes as one go, at every stage of the turn; a fold's damage holds every pixel it
// draws otherwise than the fold before it; what lies beneath shows only where it is drawn.
#include "engine/render/PageFold.h"
#include "engine/render/Damage.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace eng;

namespace {

std::vector<std::uint32_t> opaqueNoise(int w, int h, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<std::uint32_t> px(std::size_t(w) * h);
    for (std::uint32_t& p : px)
        p = 0xff000000u | (rng() & 0xffffffu);
    return px;
}

// The fold at `fold` over what lies beneath, drawn box by box.
std::vector<std::uint32_t> folded(float fold, int w, int h, const std::vector<PixelBox>& boxes,
                                  unsigned beneath = 2) {
    const std::vector<std::uint32_t> page = opaqueNoise(w, h, 1);
    std::vector<std::uint32_t> frame = opaqueNoise(w, h, beneath);
    const PageFold f(fold, w, h, 1.5f);
    for (const PixelBox& b : boxes)
        f.draw({frame.data(), w * 4, b.x0, b.y0, b.x1, b.y1}, 0, 0, page.data(), w * 4);
    return frame;
}

} // namespace

TEST(PageFoldTest, AnyCutOfTheFrameDrawsTheBytesOfOneGo) {
    const int w = 160, h = 240;
    std::mt19937 rng(7);
    for (float fold : {0.05f, 0.3f, 0.5f, 0.8f, 0.97f}) {
        const std::vector<std::uint32_t> whole = folded(fold, w, h, {{0, 0, w, h}});
        EXPECT_NE(whole, folded(0.0f, w, h, {{0, 0, w, h}})) << fold << ": nothing drawn";
        std::vector<PixelBox> columns, boxes;
        for (int x = 0; x < w; ++x)
            columns.push_back({x, 0, x + 1, h});
        for (int y = 0; y < h;) {
            const int y1 = std::min(h, y + 1 + int(rng() % 40));
            for (int x = 0; x < w;) {
                const int x1 = std::min(w, x + 1 + int(rng() % 50));
                boxes.push_back({x, y, x1, y1});
                x = x1;
            }
            y = y1;
        }
        EXPECT_EQ(folded(fold, w, h, columns), whole) << fold << ", column by column";
        EXPECT_EQ(folded(fold, w, h, boxes), whole) << fold << ", in boxes";
    }
}

TEST(PageFoldTest, ATurnsDamageHoldsEveryPixelThatChanged) {
    const int w = 160, h = 240;
    const float folds[] = {0.0f, 0.02f, 0.2f, 0.21f, 0.5f, 0.65f, 0.9f, 1.0f};
    for (std::size_t i = 0; i + 1 < std::size(folds); ++i) {
        const float from = folds[i], to = folds[i + 1];
        // Beneath and the page as the frame shows them at a fold of 0 and 1.
        auto at = [&](float fold) {
            if (fold <= 0) return opaqueNoise(w, h, 1);
            if (fold >= 1) return opaqueNoise(w, h, 2);
            return folded(fold, w, h, {{0, 0, w, h}});
        };
        const std::vector<std::uint32_t> a = at(from), b = at(to);
        Damage damage;
        PageFold::addChange(from, to, w, h, 1.5f, false, {0, 0, w, h}, damage);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (a[std::size_t(y) * w + x] == b[std::size_t(y) * w + x]) continue;
                bool held = false;
                for (const PixelBox& box : damage.boxes())
                    held = held || box.contains({x, y, x + 1, y + 1});
                ASSERT_TRUE(held) << "from " << from << " to " << to << ": pixel " << x << "," << y;
            }
    }
}

// What lies beneath shows only where the page has turned away (so only there is it drawn).
TEST(PageFoldTest, WhatLiesBeneathShowsOnlyWhereThePageTurnedAway) {
    const int w = 160, h = 240;
    for (float fold : {0.05f, 0.3f, 0.5f, 0.8f, 0.97f}) {
        const std::vector<std::uint32_t> a = folded(fold, w, h, {{0, 0, w, h}}, 2),
                                         b = folded(fold, w, h, {{0, 0, w, h}}, 3);
        const PixelBox away = PageFold(fold, w, h, 1.5f).turnedAway();
        int shown = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (a[std::size_t(y) * w + x] != b[std::size_t(y) * w + x]) {
                    ++shown;
                    ASSERT_TRUE(away.contains({x, y, x + 1, y + 1})) << fold << ": pixel " << x << "," << y;
                }
        EXPECT_GT(shown, 0) << fold;
    }
}
