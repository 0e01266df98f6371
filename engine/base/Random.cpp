#include "engine/base/Random.h"

namespace eng {

std::mt19937& Random::generator() {
    static std::mt19937 generator(1);
    return generator;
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
    return std::uniform_int_distribution<int>(low, high)(generator());
}

float Random::between(float low, float high) {
    if (!(high > low)) return low;
    return std::uniform_real_distribution<float>(low, high)(generator());
}

} // namespace eng
