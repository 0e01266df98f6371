// The built resource folder (build/res, holding studio/ and android/), found beside the test
// runner in build/bin as the game finds it beside its executable. Every test that needs the
// built resources reaches them this one way.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

inline std::filesystem::path builtResources() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "res";
}

// Every picture file of the built resources' search folders (studio/ and android/); none when
// the resources are not built.
inline std::vector<std::filesystem::path> builtPictures() {
    std::vector<std::filesystem::path> pictures;
    for (const char* folder : {"studio", "android"}) {
        const std::filesystem::path dir = builtResources() / folder;
        if (!std::filesystem::is_directory(dir)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
            if (entry.path().extension() == ".png") pictures.push_back(entry.path());
    }
    return pictures;
}
