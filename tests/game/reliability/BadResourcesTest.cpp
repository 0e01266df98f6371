// The game with one resource broken at a time: each fault gives one clear log
// line naming the file, nothing crashes, that feature stays inert and the rest
// of the game goes on (the loading screen still hands over to the home screen,
// whose play button still works).
#include "../frame/FrameFixture.h"

#include "app/AppDelegate.h"

#include "engine/base/Log.h"
#include "engine/documents/SceneReader.h"
#include "engine/hosts/Monkey.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sys/resource.h>

namespace fs = std::filesystem;

namespace {

struct Fault {
    const char* name;
    const char* file; // under the resource root
    enum { Remove, Garble, Truncate } how;
    const char* logged; // what the one line must name
};

std::ostream& operator<<(std::ostream& os, const Fault& f) {
    return os << f.name;
}

class BadResourcesTest : public FrameFixture, public ::testing::WithParamInterface<Fault> {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        checkLookups = false; // the cases break resources on purpose
        root = temp / "res";
        fs::copy(builtResources(), root, fs::copy_options::recursive);
        eng::FileUtils::getInstance().setResourceRoot(root.string());
        eng::FileUtils::getInstance().setWritablePath((temp / "data").string());
        eng::setLogSink([this](eng::LogLevel level, const std::string& line) {
            if (level != eng::LogLevel::Info) lines.push_back(line);
        });
    }
    void TearDown() override {
        eng::setLogSink(nullptr);
        eng::doc::SceneReader::purgeCache();
        eng::TextureCache::destroyInstance();
        eng::FileUtils::getInstance().setResourceRoot("");
        eng::FileUtils::getInstance().setWritablePath("");
        FrameFixture::TearDown();
    }
    void breakFile(const Fault& f) {
        const fs::path p = root / f.file;
        ASSERT_TRUE(fs::exists(p)) << p;
        if (f.how == Fault::Remove) {
            fs::remove(p);
            return;
        }
        if (f.how == Fault::Truncate) {
            const auto size = fs::file_size(p);
            fs::resize_file(p, size / 2);
            return;
        }
        std::ofstream(p, std::ios::binary | std::ios::trunc) << "\x89PNG\r\n\x1a\n not a picture at all";
    }
    std::size_t linesNaming(const std::string& what) const {
        std::size_t n = 0;
        for (const std::string& l : lines)
            n += l.find(what) != std::string::npos;
        return n;
    }
    std::string screen() const { return eng::Monkey::screenName(driver.runningScene()); }

    fs::path root;
    std::vector<std::string> lines;
};

} // namespace

TEST_P(BadResourcesTest, OneLineNoCrashAndTheGameGoesOn) {
    const Fault& f = GetParam();
    breakFile(f);
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    driver.step();
    driver.advance(8.5); // loading screen, page turn, home intro
    EXPECT_EQ(screen(), "HomeLayer");
    driver.backKey(); // the exit dialog (inert when its document is broken)
    driver.advance(1.0);
    driver.backKey();
    driver.advance(1.0);
    if (eng::Node* play = driver.find("btn_play")) {
        driver.tap(play);
        driver.advance(4.0);
    }
    EXPECT_FALSE(eng::Director::getInstance()->isEndRequested());
    EXPECT_NE(driver.runningScene(), nullptr);
    EXPECT_EQ(linesNaming(f.logged), 1u) << [&] {
        std::string all;
        for (auto& l : lines)
            all += "\n  " + l;
        return "lines:" + all;
    }();
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BadResourcesTest,
    ::testing::Values(
        Fault{"MissingSceneDocument", "studio/popLayer/pop_yesno.csb", Fault::Remove, "pop_yesno.csb"},
        Fault{"MalformedSceneDocument", "studio/popLayer/pop_yesno.csb", Fault::Truncate, "pop_yesno.csb"},
        Fault{"MissingPicture", "studio/HomeLayer/food0.png", Fault::Remove, "food0.png"},
        Fault{"CorruptPng", "studio/HomeLayer/logo.png", Fault::Garble, "logo.png"},
        Fault{"MissingSound", "android/sound/start page.mp3", Fault::Remove, "start page.mp3"}),
    [](const auto& info) { return std::string(info.param.name); });

// A save that cannot be written (the disk fills up part way): it reports failure with one line,
// and a picture saved earlier under that name stays as it was.
TEST_F(FrameFixture, AnUnwritableFolderFailsTheSaveAndKeepsThePreviousPicture) {
    std::vector<std::string> lines;
    eng::setLogSink([&](eng::LogLevel level, const std::string& l) {
        if (level != eng::LogLevel::Info) lines.push_back(l);
    });
    const fs::path data = temp / "data";
    eng::FileUtils::getInstance().setWritablePath(data.string());
    eng::RefPtr<eng::RenderTexture> rt = eng::RenderTexture::create(8, 8);
    rt->beginWithClear(1, 0, 0, 1);
    rt->end();
    ASSERT_TRUE(rt->saveToFile("fileImage.png"));
    const auto before = fs::file_size(data / "fileImage.png");

    // Root writes anywhere, so a file size limit stands in for the full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 16; // less than any picture
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    lines.clear();
    const bool saved = rt->saveToFile("fileImage.png");
    ::setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_FALSE(saved);
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_EQ(fs::file_size(data / "fileImage.png"), before);
    eng::setLogSink(nullptr);
    eng::FileUtils::getInstance().setWritablePath("");
}
