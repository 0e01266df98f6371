#include "engine/base/Random.h"

#include <cmath>
#include <random>

namespace eng {

namespace {
std::mt19937& generator() {
    static std::mt19937 generator(1);
    return generator;
}
} // namespace

std::uint32_t Random::next() {
    return generator()();
}

void Random::seed(std::uint64_t seed) {
    // Both halves of a 64-bit seed count.
    std::seed_seq sequence{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32)};
    generator().seed(sequence);
}

int Random::below(int n) {
    return n > 0 ? between(0, n - 1) : 0;
}

int Random::between(int low, int high) {
    if (high <= low) return low;
    // The 32 random bits scaled onto the range (multiply and shift): no division, no library.
    const std::uint64_t range = static_cast<std::uint64_t>(static_cast<std::int64_t>(high) - low) + 1;
    return low + static_cast<int>((static_cast<std::uint64_t>(next()) * range) >> 32);
}

float Random::unit() {
    // The top 24 bits: every float of [0, 1) that has a step of 2^-24, evenly.
    return static_cast<float>(next() >> 8) * (1.0f / 16777216.0f);
}

float Random::between(float low, float high) {
    if (!(high > low)) return low;
    const float v = low + (high - low) * unit();
    return v < high ? v : std::nextafter(high, low); // rounding must not reach the end
}

} // namespace eng
