// The one random source of the engine and the game: particles, sprinkles, the loading screen's
// drift, the grown-up's question. Seeded from the clock at launch (so --seed fixes it) and by test
// fixtures; nothing else draws random numbers, so a seed replays a run exactly. The numbers are
// made from the standard Mersenne Twister by plain arithmetic (no library distribution), so every
// build of the game, on every C++ library, draws the same ones.
#pragma once

#include <cstdint>

namespace eng {

class Random {
public:
    static void seed(std::uint64_t seed);
    // A whole number from 0 to n - 1 (0 when n is 0 or less).
    static int below(int n);
    // A whole number from low to high, both included.
    static int between(int low, int high);
    // A number in [low, high).
    static float between(float low, float high);
    // A number in [0, 1).
    static float unit();

private:
    static std::uint32_t next();
};

} // namespace eng
