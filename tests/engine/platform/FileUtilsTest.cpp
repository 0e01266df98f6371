// Resource lookup along the search paths, listing merged over them, the record
// of missing resources, the writable folder and atomic writes that keep the old
// file when they fail; a file read where it lies.
#include "engine/platform/FileUtils.h"
#include "engine/platform/MappedFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace eng;

namespace {

// Gives each test its own temporary folder as resource root. FileUtils is shared by the whole
// process, so its paths and missing-file record are reset around each test.
struct FileUtilsTest : ::testing::Test {
    fs::path root;
    FileUtils& files = FileUtils::getInstance();

    void SetUp() override {
        // A writable array and not a string literal, because mkdtemp() overwrites the X characters
        // with the name it picked.
        char tmpl[] = "/tmp/mm-files-XXXXXX";
        // A fatal failure here skips the test body, so no test goes on to write under an empty
        // root.
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        root = tmpl;
        files.setResourceRoot(root.string());
        files.clearMissingFiles();
    }
    void TearDown() override {
        files.setSearchPaths({});
        files.setResourceRoot("");
        files.setWritablePath("");
        files.clearMissingFiles();
        // With an error code, remove_all() reports trouble through it instead of throwing out of
        // TearDown().
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // Makes the parent folders first. The temporary stream closes at the end of the statement, so
    // the text is on disk when this returns.
    void put(const std::string& relative, const std::string& text) {
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative, std::ios::binary) << text;
    }
    // Reads without FileUtils, so a check on written data does not depend on the code under test.
    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

TEST_F(FileUtilsTest, AMappedFileHasTheFilesBytesOrNone) {
    std::ofstream(root / "bytes.bin", std::ios::binary) << std::string("\x89PNG\0tail", 9);
    std::ofstream(root / "empty.bin", std::ios::binary);
    const MappedFile file((root / "bytes.bin").string());
    ASSERT_EQ(file.size(), 9u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.data()), file.size()),
              std::string("\x89PNG\0tail", 9));
    for (const fs::path& none : {root / "missing.bin", root / "empty.bin", root}) {
        const MappedFile nothing(none.string());
        EXPECT_EQ(nothing.size(), 0u) << none;
        EXPECT_EQ(nothing.data(), nullptr) << none;
    }
}

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrder) {
    put("studio/a.png", "studio");
    put("android/a.png", "android");
    put("android/b.png", "only android");
    // One path with a slash and one without: both come back with one. a.png exists in both folders
    // and the first wins, while b.png is found only by going on to the second.
    files.setSearchPaths({"studio", "android/"});
    EXPECT_EQ(files.getSearchPaths(), (std::vector<std::string>{"studio/", "android/"}));
    EXPECT_EQ(files.getStringFromFile("a.png"), "studio");
    EXPECT_EQ(files.getStringFromFile("b.png"), "only android");
    EXPECT_EQ(files.fullPathForFilename("b.png"), (root / "android/b.png").string());
    files.setSearchPaths({"android", "studio"});
    EXPECT_EQ(files.getStringFromFile("a.png"), "android");
    // Folders are not files; absolute paths stand on their own.
    put("android/dir/x.txt", "x");
    EXPECT_FALSE(files.isFileExist("dir"));
    EXPECT_TRUE(files.isDirectoryExist("dir"));
    EXPECT_TRUE(files.isFileExist((root / "studio/a.png").string()));
    // An absolute search path is not put under the resource root.
    files.setSearchPaths({(root / "studio").string()});
    EXPECT_EQ(files.getStringFromFile("a.png"), "studio");
}

TEST_F(FileUtilsTest, MissingResourcesAreRecordedOnlyWhenLookedUp) {
    put("res/here.png", "1");
    files.setSearchPaths({"res"});
    EXPECT_EQ(files.fullPathForFilename("gone.png"), "");
    EXPECT_FALSE(files.getDataFromFile("also/gone.plist").has_value());
    EXPECT_FALSE(files.isFileExist("probe.png")); // asking whether a file exists is not a need for it
    EXPECT_TRUE(files.getDataFromFile("here.png").has_value());
    // Names are recorded as they were asked for, without the search path, and both ways of looking
    // up count.
    EXPECT_EQ(files.getMissingFiles(), (std::set<std::string>{"also/gone.plist", "gone.png"}));
    files.clearMissingFiles();
    EXPECT_TRUE(files.getMissingFiles().empty());
}

TEST_F(FileUtilsTest, ListingMergesTheFolderOverAllSearchPaths) {
    put("studio/items/b.png", "");
    put("studio/items/a.png", "");
    put("android/items/a.png", "");
    put("android/items/c.png", "");
    put("android/items/sub/d.png", ""); // folders are not listed
    put("android/other/e.png", "");
    files.setSearchPaths({"studio", "android"});
    // a.png lies in both folders but appears once, and the result is in name order although b.png
    // was created first.
    EXPECT_EQ(files.listFiles("items"), (std::vector<std::string>{"a.png", "b.png", "c.png"}));
    EXPECT_EQ(files.listFiles("items/"), (std::vector<std::string>{"a.png", "b.png", "c.png"}));
    EXPECT_TRUE(files.listFiles("nothing").empty());
}

TEST_F(FileUtilsTest, WritableFolderFollowsXdgDataHome) {
    const std::string xdg = (root / "xdg").string();
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copied, because the later setenv() calls may invalidate what getenv() returned. The old
    // pointer is used afterwards only to tell whether the variable was set.
    const std::string keep = oldXdg ? oldXdg : "";
    ::setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    // An empty path drops the chosen folder, so the next getWritablePath() works it out from the
    // environment. It has to be repeated after each change of the variables.
    files.setWritablePath("");
    EXPECT_EQ(files.getWritablePath(), xdg + "/mellowmug/");
    EXPECT_TRUE(fs::is_directory(xdg + "/mellowmug"));
    // A relative XDG_DATA_HOME is ignored in favour of ~/.local/share.
    const char* oldHome = std::getenv("HOME");
    // HOME is about to point into the temporary folder, so the default folder is made there and
    // not in the user's real home.
    const std::string keepHome = oldHome ? oldHome : "";
    ::setenv("XDG_DATA_HOME", "relative/dir", 1);
    ::setenv("HOME", root.c_str(), 1);
    files.setWritablePath("");
    EXPECT_EQ(files.getWritablePath(), root.string() + "/.local/share/mellowmug/");
    ::setenv("HOME", keepHome.c_str(), 1);
    // A variable that was unset is removed again rather than left set to an empty string.
    if (oldXdg)
        ::setenv("XDG_DATA_HOME", keep.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    // An explicit folder wins and is made.
    files.setWritablePath((root / "w").string());
    EXPECT_EQ(files.getWritablePath(), (root / "w").string() + "/");
    EXPECT_TRUE(fs::is_directory(root / "w"));
}

// Environment variables set for one case and put back as they were afterwards.
class ScopedEnvironment {
public:
    void set(const char* name, const char* value) {
        if (!_saved.count(name)) {
            const char* old = std::getenv(name);
            _saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnvironment() {
        for (const auto& [name, value] : _saved)
            value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
    }

private:
    std::map<std::string, std::optional<std::string>> _saved;
};

// Without HOME and XDG_DATA_HOME the data folder is one of the user's alone: the runtime folder
// when it is private, else a new folder made by mkdtemp (0700), never the shared temporary
// folder's "mellowmug", whatever was planted there; with no way to make one, no folder at all.
TEST_F(FileUtilsTest, WithoutAHomeTheDataFolderIsTheUsersAlone) {
    ScopedEnvironment env;
    env.set("HOME", nullptr);
    env.set("XDG_DATA_HOME", nullptr);
    auto isPrivate = [](const std::string& folder) {
        struct stat st {};
        return ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
               (st.st_mode & 0777) == 0700;
    };
    const fs::path runtime = root / "runtime", temp = root / "tmp";
    fs::create_directories(runtime);
    fs::create_directories(temp);
    fs::create_directories(root / "elsewhere");
    fs::create_symlink(root / "elsewhere", temp / "mellowmug"); // planted by someone else
    env.set("TMPDIR", temp.c_str());

    ::chmod(runtime.c_str(), 0700);
    env.set("XDG_RUNTIME_DIR", runtime.c_str());
    files.setWritablePath("");
    EXPECT_EQ(files.getWritablePath(), (runtime / "mellowmug").string() + "/");
    EXPECT_TRUE(isPrivate((runtime / "mellowmug").string()));

    for (const char* why : {"a runtime folder open to others", "no runtime folder"}) {
        SCOPED_TRACE(why);
        ::chmod(runtime.c_str(), 0755);
        env.set("XDG_RUNTIME_DIR", why[0] == 'a' ? runtime.c_str() : nullptr);
        files.setWritablePath("");
        const std::string folder = files.getWritablePath();
        ASSERT_FALSE(folder.empty()) << files.getWritablePathError();
        EXPECT_EQ(fs::path(folder).parent_path().parent_path(), temp);
        EXPECT_EQ(fs::path(folder).parent_path().filename().string().rfind("mellowmug-", 0), 0u) << folder;
        EXPECT_TRUE(isPrivate(folder.substr(0, folder.size() - 1)));
        EXPECT_TRUE(files.writeStringToFile("x", folder + "fileImage.png"));
        EXPECT_TRUE(fs::is_empty(root / "elsewhere")) << "nothing written through the planted link";
        files.setWritablePath(""); // a folder of its own making goes when it is no longer used
        EXPECT_FALSE(fs::exists(folder));
    }

    env.set("TMPDIR", (root / "nowhere").c_str());
    files.setWritablePath("");
    EXPECT_EQ(files.getWritablePath(), "");
    EXPECT_NE(files.getWritablePathError().find("set HOME or XDG_DATA_HOME"), std::string::npos)
        << files.getWritablePathError();
}

// Synced to the disk or not (a picture handed from one screen to the next), a write is whole.
constexpr FileUtils::Durability kDurabilities[] = {FileUtils::Durability::Lasting,
                                                   FileUtils::Durability::WhileRunning};

TEST_F(FileUtilsTest, WriteReplacesTheFileWhole) {
    const fs::path target = root / "fileImage.png";
    for (FileUtils::Durability durability : kDurabilities) {
        const auto write = [&](const std::string& text) {
            return files.writeDataToFile(text.data(), text.size(), target.string(), durability);
        };
        EXPECT_TRUE(write("old picture"));
        EXPECT_TRUE(write("new"));
        EXPECT_EQ(read(target), "new");
        EXPECT_TRUE(write(""));
        EXPECT_EQ(read(target), "");
        EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 1)
            << "no temporary left";
    }
}

TEST_F(FileUtilsTest, FailedWriteKeepsTheOldFile) {
    const fs::path target = root / "fileImage.png";
    ASSERT_TRUE(files.writeStringToFile("old picture", target.string()));

    // The data does not fit: a file size limit stops the write part way, for root too.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 1024;
    const std::string big(1 << 16, 'x');
    for (FileUtils::Durability durability : kDurabilities) {
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        const bool wrote = files.writeDataToFile(big.data(), big.size(), target.string(), durability);
        ::setrlimit(RLIMIT_FSIZE, &old);
        EXPECT_FALSE(wrote);
        EXPECT_EQ(read(target), "old picture");
        EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 1)
            << "no temporary left";
    }

    // A parent that is a file, or a target that is a folder, fail for root too.
    std::ofstream(root / "plain") << "x";
    EXPECT_FALSE(files.writeStringToFile("data", (root / "plain/child.png").string()));
    fs::create_directories(root / "folder/inside");
    EXPECT_FALSE(files.writeStringToFile("data", (root / "folder").string()));
    EXPECT_TRUE(fs::is_directory(root / "folder/inside"));
    EXPECT_FALSE(files.writeStringToFile("data", (root / "missing/dir/f.png").string()));
}

// What the game makes is never writable by others, even under umask 000: files ask for 0644 and
// folders for 0755; a stricter umask still narrows them.
TEST_F(FileUtilsTest, SavedFilesAndFoldersAreNotWritableByOthers) {
    for (mode_t mask : {mode_t(0), mode_t(022), mode_t(077)}) {
        SCOPED_TRACE("umask " + std::to_string(mask));
        const mode_t keep = ::umask(mask);
        const fs::path folder = root / ("made" + std::to_string(mask)) / "deeper";
        const bool made = files.createDirectories(folder.string());
        const bool wrote = files.writeStringToFile("photo", (folder / "p.jpg").string());
        ::umask(keep);
        ASSERT_TRUE(made && wrote);
        for (const fs::path& dir : {folder.parent_path(), folder})
            EXPECT_EQ(fs::status(dir).permissions(), fs::perms(0755 & ~mask)) << dir;
        EXPECT_EQ(fs::status(folder / "p.jpg").permissions(), fs::perms(0644 & ~mask));
    }
}

// The temporary file of a write is made exclusively: a name that is already taken (here a link
// planted where a temporary file would go) is never written through or moved into place.
TEST_F(FileUtilsTest, AWriteNeverGoesThroughANameThatIsThere) {
    const fs::path victim = root / "victim.txt", target = root / "fileImage.png";
    std::ofstream(victim) << "untouched";
    for (const std::string& planted : {"fileImage.png.tmp" + std::to_string(::getpid()),
                                       ".fileImage.png.tmp-" + std::to_string(::getpid()) + "-0"})
        fs::create_symlink(victim, root / planted);
    ASSERT_TRUE(files.writeStringToFile("new picture", target.string()));
    EXPECT_EQ(read(victim), "untouched");
    EXPECT_EQ(read(target), "new picture");
    EXPECT_FALSE(fs::is_symlink(target));
}

// A write killed half way leaves its temporary file; the next run removes it when it resolves
// the writable folder, or before it first writes into another folder. A temporary file of a
// process still running is its write in progress and stays.
TEST_F(FileUtilsTest, TemporaryFilesOfKilledWritesAreRemovedAtTheNextStart) {
    const pid_t dead = ::fork();
    if (dead == 0) ::_exit(0);
    ASSERT_GT(dead, 0);
    ::waitpid(dead, nullptr, 0);
    const std::string deadName = ".fileImage.png.tmp-" + std::to_string(dead) + "-3";
    const std::string liveName = ".fileImage.png.tmp-" + std::to_string(::getppid()) + "-0";
    for (const char* folder : {"data", "album"}) {
        put(std::string(folder) + "/" + deadName, "half a picture");
        put(std::string(folder) + "/" + liveName, "being written");
        put(std::string(folder) + "/.hidden.tmp-notes", "not ours");
    }
    files.setWritablePath((root / "data").string());
    EXPECT_FALSE(fs::exists(root / "data" / deadName));
    EXPECT_TRUE(fs::exists(root / "data" / liveName));
    EXPECT_TRUE(fs::exists(root / "data/.hidden.tmp-notes"));
    EXPECT_TRUE(fs::exists(root / "album" / deadName)); // not touched yet
    ASSERT_TRUE(files.writeStringToFile("photo", (root / "album/1.jpg").string()));
    EXPECT_FALSE(fs::exists(root / "album" / deadName));
    EXPECT_TRUE(fs::exists(root / "album" / liveName));
    EXPECT_TRUE(fs::exists(root / "album/.hidden.tmp-notes"));
}

} // namespace
