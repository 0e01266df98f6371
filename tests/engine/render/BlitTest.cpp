// Our blitters' four-pixels-at-a-time paths against their one-pixel paths (the
// same bytes), turned pictures landing texel for texel, and the raster pool
// running every task exactly once however the runs come.
#include "engine/render/Blit.h"
#include "engine/render/AffineBlit.h"
#include "engine/render/RasterPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <vector>

using namespace eng;

namespace {

// Premultiplied pixels of random colour; alpha random, or only 0 and 255 when `hard`.
std::vector<std::uint32_t> noise(std::size_t n, unsigned seed, bool hard = false) {
    std::mt19937 rng(seed);
    std::vector<std::uint32_t> px(n);
    for (std::uint32_t& p : px) {
        const std::uint32_t a = hard ? (rng() % 2 ? 255 : 0) : rng() % 4 == 0 ? 0 : rng() % 256;
        auto c = [&] { return a ? std::uint32_t(rng() % (a + 1)) : 0u; };
        p = a << 24 | c() << 16 | c() << 8 | c();
    }
    return px;
}

struct Canvas {
    int w, h;
    std::vector<std::uint32_t> px;
    Canvas(int w_, int h_, unsigned seed) : w(w_), h(h_), px(noise(std::size_t(w_) * h_, seed)) {
        for (std::uint32_t& p : px)
            p |= 0xff000000u; // an opaque background of any colour
    }
    PixelTarget all() { return {px.data(), w * 4, 0, 0, w, h}; }
    PixelTarget column(int x) { return {px.data(), w * 4, x, 0, x + 1, h}; }
};

// Transforms whose samples fall on exact binary fractions, so a pixel's sample is the same
// whether its row is walked from the left or started at the pixel itself (rows walked four
// pixels at a time, the picture's edges too; a pixel started alone, one at a time).
const struct {
    const char* name;
    AffineTransform toTarget;
} kExactTurns[] = {
    {"quarter turn", {0, 1, -1, 0, 40, 3}},
    {"quarter turn, twice the size", {0, 2, -2, 0, 70, 2}},
    {"half turn, half the size", {-0.5f, 0, 0, -0.5f, 30, 25}},
    {"mirrored, stretched", {-2, 0, 0, 0.5f, 75, 4}},
    // Samples between texels, so the picture's edges are filtered with weights of all kinds.
    {"sheared, twice the size", {2, 0, 0.125f, 2, 10, 5}},
    {"sheared down, four times the size, half off the target", {4, 1, 0, 4, 10, 8}},
};

TEST(BlitTest, TurnedPicturesFourAtATimeMatchOnePixelAtATime) {
    const int w = 29, h = 31;
    const std::vector<std::uint32_t> picture = noise(std::size_t(w) * h, 7);
    for (const auto& turn : kExactTurns)
        for (float opacity : {1.0f, 0.6f}) {
            Canvas rows(80, 70, 1), pixels(80, 70, 1);
            blitAffineOver(rows.all(), picture.data(), w * 4, w, h, turn.toTarget, opacity);
            for (int x = 0; x < pixels.w; ++x)
                blitAffineOver(pixels.column(x), picture.data(), w * 4, w, h, turn.toTarget, opacity);
            EXPECT_EQ(rows.px, pixels.px) << turn.name << ", opacity " << opacity;
            EXPECT_NE(rows.px, Canvas(80, 70, 1).px) << turn.name << ": nothing drawn";
        }
}

// A small picture is sampled only within its visible box: the same texels inside a picture
// too large for its box to be looked for land byte for byte the same.
TEST(BlitTest, TransparentMarginsChangeNothing) {
    const int w = 29, h = 31, left = 3, top = 5, right = 2, bottom = 4;
    std::vector<std::uint32_t> small = noise(std::size_t(w) * h, 11);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (x < left || y < top || x >= w - right || y >= h - bottom) small[std::size_t(y) * w + x] = 0;
    const int bigW = 200, bigH = 150, atX = 61, atY = 40;
    std::vector<std::uint32_t> big(std::size_t(bigW) * bigH, 0);
    for (int y = 0; y < h; ++y)
        std::copy_n(small.begin() + std::ptrdiff_t(y) * w, w,
                    big.begin() + std::ptrdiff_t(y + atY) * bigW + atX);
    for (const auto& turn : kExactTurns)
        for (float opacity : {1.0f, 0.6f}) {
            Canvas cut(80, 70, 3), whole(80, 70, 3);
            blitAffineOver(cut.all(), small.data(), w * 4, w, h, turn.toTarget, opacity);
            blitAffineOver(whole.all(), big.data(), bigW * 4, bigW, bigH,
                           turn.toTarget * AffineTransform::translation(-atX, -atY), opacity);
            EXPECT_EQ(cut.px, whole.px) << turn.name << ", opacity " << opacity;
            EXPECT_NE(cut.px, Canvas(80, 70, 3).px) << turn.name << ": nothing drawn";
        }
}

TEST(BlitTest, AQuarterTurnPutsEveryTexelOnItsPixel) {
    const int w = 23, h = 17;
    const std::vector<std::uint32_t> picture = noise(std::size_t(w) * h, 9, true);
    Canvas canvas(40, 40, 2);
    const Canvas before = canvas;
    // Source (u, v) lands on target (30 - v, u + 5), texel centres on pixel centres.
    blitAffineOver(canvas.all(), picture.data(), w * 4, w, h, {0, 1, -1, 0, 30, 5}, 1.0f);
    for (int v = 0; v < h; ++v)
        for (int u = 0; u < w; ++u) {
            const std::size_t at = std::size_t(u + 5) * canvas.w + (29 - v);
            const std::uint32_t texel = picture[std::size_t(v) * w + u];
            ASSERT_EQ(canvas.px[at], texel >> 24 ? texel : before.px[at]) << u << "," << v;
        }
}

TEST(BlitTest, UprightBlendsFourAtATimeMatchOnePixelAtATime) {
    for (int width = 1; width <= 11; ++width) {
        const std::vector<std::uint32_t> picture = noise(std::size_t(width) * 3, unsigned(width));
        for (float opacity : {1.0f, 0.35f}) {
            Canvas rows(16, 5, 3), pixels(16, 5, 3);
            blitOver(rows.all(), picture.data(), width * 4, 2, 1, width, 3, opacity);
            for (int x = 0; x < pixels.w; ++x)
                blitOver(pixels.column(x), picture.data(), width * 4, 2, 1, width, 3, opacity);
            EXPECT_EQ(rows.px, pixels.px) << width << " wide, opacity " << opacity;
        }
        // Through a mask of any values that covers part of the picture, plain and inverted.
        std::vector<unsigned char> maskBytes(std::size_t(width) * 2);
        for (std::size_t i = 0; i < maskBytes.size(); ++i)
            maskBytes[i] = std::uint8_t(i * 97 + 13);
        const MaskRef mask{maskBytes.data(), width, 3, 2, 3 + width, 4};
        for (bool inverted : {false, true}) {
            Canvas rows(16, 5, 5), pixels(16, 5, 5);
            PixelTarget under = rows.all();
            under.x0 = 2, under.y0 = 1, under.x1 = 2 + width, under.y1 = 4; // the picture's place
            blitMaskedOver(under, picture.data(), width * 4, 2, 1, mask, inverted);
            for (int x = 2; x < 2 + width; ++x) {
                PixelTarget column = pixels.column(x);
                column.y0 = 1, column.y1 = 4;
                blitMaskedOver(column, picture.data(), width * 4, 2, 1, mask, inverted);
            }
            EXPECT_EQ(rows.px, pixels.px)
                << width << " wide through a mask" << (inverted ? ", inverted" : "");
            if (!inverted) {
                EXPECT_EQ(rows.px[std::size_t(1) * 16 + 3], Canvas(16, 5, 5).px[16 + 3]) << "masked out";
            }
        }
    }
}

TEST(BlitTest, BlittersKeepToTheTargetsBox) {
    const std::vector<std::uint32_t> picture(40 * 40, 0xff336699u);
    Canvas canvas(30, 30, 4);
    const Canvas before = canvas;
    const PixelTarget box{canvas.px.data(), canvas.w * 4, 5, 7, 20, 12};
    blitCopy(box, picture.data(), 40 * 4, -5, -5, 40, 40);
    blitOver(box, picture.data(), 40 * 4, -5, -5, 40, 40, 0.5f);
    blitAffineOver(box, picture.data(), 40 * 4, 40, 40, {0.8f, 0.6f, -0.6f, 0.8f, 15, -10}, 1.0f);
    fillPixels(box, 0xff000000u);
    for (int y = 0; y < canvas.h; ++y)
        for (int x = 0; x < canvas.w; ++x) {
            const bool inside = x >= 5 && x < 20 && y >= 7 && y < 12;
            const std::size_t at = std::size_t(y) * canvas.w + x;
            ASSERT_EQ(canvas.px[at], inside ? 0xff000000u : before.px[at]) << x << "," << y;
        }
}

TEST(RasterPoolTest, EveryTaskRunsOnceInEveryRun) {
    RasterPool pool;
    for (int threads : {1, 2, 5}) {
        pool.setThreads(threads);
        for (int run = 0; run < 300; ++run) {
            const int tasks = 1 + run % 37;
            std::vector<std::atomic<int>> runs(static_cast<std::size_t>(tasks));
            pool.run(tasks, [&](int i) { runs[std::size_t(i)].fetch_add(1); });
            for (int i = 0; i < tasks; ++i)
                ASSERT_EQ(runs[std::size_t(i)].load(), 1)
                    << threads << " threads, run " << run << ", task " << i;
        }
    }
}

} // namespace
