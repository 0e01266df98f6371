// A temporary folder of the running test case: named after the process and the case, so cases
// that run at the same time (ctest in parallel, two build trees) never share one.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

inline std::filesystem::path testFolder(const std::string& what) {
    return std::filesystem::temp_directory_path() /
           ("mellowmug-" + what + "-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
}
