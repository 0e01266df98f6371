// The record of resources asked for that no search path has, and the names allowed to be
// missing, which is what the end-to-end checks fail on.
#include "engine/platform/FileUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace eng;

namespace {

// One real file in the second of two search folders.
struct MissingFiles : ::testing::Test {
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("mm_missing_" + std::to_string(::getpid()));
    std::vector<std::string> savedPaths;
    std::string savedRoot;

    void SetUp() override {
        std::filesystem::create_directories(root / "android/sound");
        std::ofstream(root / "android/sound/pop.mp3") << "x";
        FileUtils& fu = FileUtils::getInstance();
        savedPaths = fu.getSearchPaths();
        savedRoot = fu.getResourceRoot();
        fu.setResourceRoot(root.string());
        fu.setSearchPaths({"studio/", "android/"});
        fu.clearMissingFiles();
        fu.clearAllowedMissing();
    }
    void TearDown() override {
        FileUtils& fu = FileUtils::getInstance();
        fu.setSearchPaths(savedPaths);
        fu.setResourceRoot(savedRoot);
        fu.clearMissingFiles();
        fu.clearAllowedMissing();
        std::filesystem::remove_all(root);
    }
};

} // namespace

TEST_F(MissingFiles, OnlyFilesThatNoFolderHasAreRecorded) {
    FileUtils& fu = FileUtils::getInstance();
    EXPECT_FALSE(fu.fullPathForFilename("sound/pop.mp3").empty()); // found in the second folder
    EXPECT_FALSE(fu.getDataFromFile("hand.png"));
    EXPECT_FALSE(fu.getStringFromFile("popLayer/pop_ok.csb"));
    EXPECT_FALSE(fu.isFileExist("loading_zub/bg_h.png")); // a probe is not a request
    EXPECT_EQ(fu.getMissingFiles(), (std::set<std::string>{"hand.png", "popLayer/pop_ok.csb"}));
}

TEST_F(MissingFiles, AllowedNamesMatchWholeTrailingComponents) {
    FileUtils& fu = FileUtils::getInstance();
    fu.allowMissing("fileImage.png");
    fu.allowMissing("Toast/PNG/optional.png");
    for (const char* asked : {"fileImage.png", "saved/fileImage.png", "xfileImage.png", "fileImage.png.bak",
                              "Toast/PNG/optional.png", "PNG/optional.png", "hand.png"})
        fu.fullPathForFilename(asked);
    EXPECT_EQ(
        fu.getUnexpectedMissingFiles(),
        (std::vector<std::string>{"PNG/optional.png", "fileImage.png.bak", "hand.png", "xfileImage.png"}));
    EXPECT_EQ(fu.getMissingFiles().size(), 7u); // the full record keeps the allowed ones too

    fu.clearAllowedMissing();
    EXPECT_EQ(fu.getUnexpectedMissingFiles().size(), 7u);
    fu.clearMissingFiles();
    EXPECT_TRUE(fu.getUnexpectedMissingFiles().empty());
}
