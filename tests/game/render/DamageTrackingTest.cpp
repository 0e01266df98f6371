// Every frame of the foods' autoplay scripts (the players' and the child-like runs) drawn twice
// after each tick: by a renderer that tracks damage (it draws only what changed since its last
// frame, into the frame it kept) and by one that draws every frame whole. Byte for byte the same,
// on a tall phone's frame at half its size (pictures scaled, the large ones sampled where they are
// drawn, page turns, fades, the eat steps' clips).
#include "support/ScriptRun.h"

#include "engine/hosts/Monkey.h"
#include "engine/hosts/Screenshot.h"
#include "engine/render/CairoRenderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

struct DamageTrackingTest : ::testing::TestWithParam<const char*> {};

TEST_P(DamageTrackingTest, EveryFrameHasTheBytesOfAWholeDrawing) {
    const std::string script =
        std::string(std::getenv("MM_SOURCE_DIR")) + "/tests/e2e/" + GetParam() + ".play";
    eng::CairoRenderer tracked, whole;
    whole.setDamageTracking(false);
    int frames = 0, differing = 0;
    double drawnShare = 0; // of the frames' pixels, what was drawn
    const ScriptRun run = runScript(script, {540, 1170}, [&] {
        eng::Director& director = *eng::Director::getInstance();
        eng::renderScene(tracked, director);
        eng::renderScene(whole, director);
        ++frames;
        const int w = whole.getWidth(), h = whole.getHeight();
        ASSERT_EQ(tracked.getWidth(), w);
        ASSERT_EQ(tracked.getHeight(), h);
        for (const eng::PixelBox& b : tracked.lastDamage())
            drawnShare += double(b.area()) / (double(w) * h);
        int bytes = 0, most = 0;
        for (int y = 0; y < h; ++y) {
            const unsigned char* a = tracked.getData() + std::size_t(y) * tracked.getStride();
            const unsigned char* b = whole.getData() + std::size_t(y) * whole.getStride();
            if (std::memcmp(a, b, std::size_t(w) * 4) == 0) continue;
            for (int x = 0; x < w * 4; ++x)
                if (a[x] != b[x]) ++bytes, most = std::max(most, std::abs(int(a[x]) - int(b[x])));
        }
        if (bytes && ++differing <= 5)
            ADD_FAILURE() << "frame " << frames << " on "
                          << eng::Monkey::screenName(director.getRunningScene()) << ": " << bytes
                          << " bytes differ, by up to " << most;
    });
    ASSERT_TRUE(run.ok) << run.failure;
    EXPECT_EQ(differing, 0) << "of " << frames << " frames";
    // Most frames change little: the test would prove nothing if every frame were drawn whole.
    EXPECT_LT(drawnShare, 0.5 * frames) << "of the pixels drawn again";
}

INSTANTIATE_TEST_SUITE_P(Scripts, DamageTrackingTest,
                         ::testing::Values("hotchocolate", "toast", "hotchocolate-child", "toast-child"),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

} // namespace
