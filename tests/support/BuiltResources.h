// The built resource folder (build/res, holding studio/ and android/), found beside the test
// runner in build/bin as the game finds it beside its executable. Every test that needs the
// built resources reaches them this one way.
#pragma once

#include <filesystem>
#include <string>

inline std::filesystem::path builtResources() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "res";
}
