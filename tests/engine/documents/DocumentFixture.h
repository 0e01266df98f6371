// A temporary resource folder for scene documents, with the search paths
// pointing at it and the log captured, restored after each case.
#pragma once

#include "engine/base/Log.h"
#include "engine/documents/SceneReader.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace eng::test {

struct DocumentFixture : ::testing::Test {
    std::filesystem::path root = testFolder("documents");
    std::vector<std::string> savedPaths;
    std::string savedRoot;
    std::vector<std::string> errors;

    void SetUp() override {
        std::filesystem::create_directories(root);
        FileUtils& fu = FileUtils::getInstance();
        savedPaths = fu.getSearchPaths();
        savedRoot = fu.getResourceRoot();
        fu.setResourceRoot(root.string());
        fu.setSearchPaths({""});
        // The sink captures this fixture, so TearDown has to remove it before the fixture is
        // destroyed.
        setLogSink([this](LogLevel level, const std::string& line) {
            if (level == LogLevel::Error) errors.push_back(line);
        });
        // The cache outlives a case, and a document of the same name from an earlier one must not
        // be served again.
        doc::SceneReader::purgeCache();
    }
    void TearDown() override {
        setLogSink({});
        doc::SceneReader::purgeCache();
        FileUtils& fu = FileUtils::getInstance();
        fu.setSearchPaths(savedPaths);
        fu.setResourceRoot(savedRoot);
        std::error_code ec;
        // The error code keeps a failed removal from throwing out of the teardown.
        std::filesystem::remove_all(root, ec);
        Director::destroyInstance();
    }
    void write(const std::string& name, const std::string& text) {
        // Opening a file does not create its folders, so a name such as "pics/a.png" needs them
        // made first.
        std::filesystem::create_directories((root / name).parent_path());
        std::ofstream(root / name, std::ios::binary) << text;
    }
};

// A document around one root node description (JSON text) and an optional timeline.
inline std::string document(const std::string& rootNode, const std::string& timeline = "") {
    // Both arguments are pasted in as they are, so they must be valid JSON themselves; an empty
    // timeline leaves the key out altogether.
    return R"({"format": "mellowmug-scene", "version": 1, "root": )" + rootNode +
           (timeline.empty() ? "" : R"(, "timeline": )" + timeline) + "}";
}

} // namespace eng::test
