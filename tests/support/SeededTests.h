// Every test of a suite starts from the same random stream, whatever ran before it, so that a
// shuffled order gives the same results. Included by one file of each test executable.
#pragma once

#include "engine/base/Random.h"

#include <gtest/gtest.h>

namespace seeded_tests {
// The seed each test starts from.
constexpr std::uint64_t kSeed = 1;

struct Reseed : ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { eng::Random::seed(kSeed); }
};

inline const bool installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new Reseed);
    return true;
}();
} // namespace seeded_tests
