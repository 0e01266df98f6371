// The one random source: a seed replays the same numbers, every number is in its range, and each
// test starts from the same stream (the suite reseeds before every test).
#include "support/SeededTests.h"

#include "engine/base/Random.h"

#include <gtest/gtest.h>

#include <vector>

using eng::Random;

namespace {

std::vector<float> draws(int n) {
    std::vector<float> out;
    for (int i = 0; i < n; ++i)
        out.push_back(Random::unit());
    return out;
}

TEST(RandomTest, ASeedReplaysTheSameNumbers) {
    Random::seed(42);
    const std::vector<float> first = draws(20);
    Random::seed(42);
    EXPECT_EQ(draws(20), first);
    Random::seed(43);
    EXPECT_NE(draws(20), first);
    Random::seed(42ull + (1ull << 32)); // the high half of the seed counts too
    EXPECT_NE(draws(20), first);
}

TEST(RandomTest, EveryNumberIsInItsRange) {
    Random::seed(7);
    std::vector<int> seen(6, 0);
    for (int i = 0; i < 6000; ++i) {
        const int k = Random::below(6);
        ASSERT_GE(k, 0);
        ASSERT_LT(k, 6);
        ++seen[k];
        const int b = Random::between(-3, 3);
        ASSERT_GE(b, -3);
        ASSERT_LE(b, 3);
        const float f = Random::between(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LT(f, 1.0f);
    }
    for (int k = 0; k < 6; ++k)
        EXPECT_GT(seen[k], 800) << k; // each face about a thousand times
    EXPECT_EQ(Random::below(0), 0);
    EXPECT_EQ(Random::between(5, 5), 5);
    EXPECT_EQ(Random::between(2.0f, 2.0f), 2.0f);
}

// Two tests that each read the stream first: both see the same numbers, in either order.
std::vector<float> seenFirst;
void checkStartsAfresh() {
    const std::vector<float> now = draws(5);
    if (seenFirst.empty())
        seenFirst = now;
    else
        EXPECT_EQ(now, seenFirst);
}
// The same numbers on every build (the web edition's C++ library too): the standard fixes the
// Mersenne Twister's output, and what is made of it here is plain arithmetic, so a seed's first
// draws are these wherever the game runs.
TEST(RandomTest, ASeedsNumbersAreTheSameOnEveryBuild) {
    Random::seed(2027);
    EXPECT_EQ(Random::below(6), 1);
    EXPECT_EQ(Random::below(6), 1);
    EXPECT_EQ(Random::below(6), 0);
    EXPECT_EQ(Random::between(10000, 99999), 51312);
    EXPECT_FLOAT_EQ(Random::unit(), 0.215225995f);
}

TEST(RandomTest, EachTestStartsFromTheSameStreamA) {
    checkStartsAfresh();
    draws(100); // what this test leaves behind changes nothing for the next one
}
TEST(RandomTest, EachTestStartsFromTheSameStreamB) {
    checkStartsAfresh();
    draws(37);
}

} // namespace
