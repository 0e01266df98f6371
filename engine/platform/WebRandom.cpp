// The browser edition's rand() and srand(): the numbers of the desktop's C library (glibc's
// additive generator, its default state of 31 words), so that a seeded run draws the same
// particles, sprinkles and questions on both and their screenshots match. Only built by emcc,
// whose own C library would give other numbers; the game calls them on its main thread alone.
#ifdef __EMSCRIPTEN__

#include <cstdint>

namespace {
constexpr int kWords = 31, kSeparation = 3;

struct AdditiveGenerator {
    std::uint32_t words[kWords];
    int front = kSeparation, rear = 0;

    void seed(unsigned seed) {
        // The state's words from the seed by the "minimal standard" generator, as glibc fills them.
        std::int32_t word = seed == 0 ? 1 : std::int32_t(seed);
        words[0] = std::uint32_t(word);
        for (int i = 1; i < kWords; ++i) {
            const std::int32_t hi = word / 127773, lo = word % 127773;
            word = 16807 * lo - 2836 * hi;
            if (word < 0) word += 2147483647;
            words[i] = std::uint32_t(word);
        }
        front = kSeparation, rear = 0;
        for (int i = 0; i < 10 * kWords; ++i)
            next();
    }

    int next() {
        words[front] += words[rear];
        const int result = int(words[front] >> 1);
        front = (front + 1) % kWords;
        rear = (rear + 1) % kWords;
        return result;
    }
};

AdditiveGenerator& generator() {
    static AdditiveGenerator g = [] {
        AdditiveGenerator fresh;
        fresh.seed(1); // rand() before any srand() is seeded with 1, as the C standard has it
        return fresh;
    }();
    return g;
}
} // namespace

extern "C" {
int rand(void) {
    return generator().next();
}

void srand(unsigned seed) {
    generator().seed(seed);
}
}

#endif
