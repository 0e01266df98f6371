/*
 * Feeds argument lists and small config files to the options parser and checks the fields, the
 * stored settings and the error text that come out. The parse calls share one helper, which
 * supplies the program name. Config cases write a file under /tmp named with the process id, pass
 * it with --config and remove it at the end. The last case fills the options by hand, applies them
 * and destroys the engine singletons it used.
 */
#include "engine/hosts/HostOptions.h"

#include "engine/audio/AudioEngine.h"
#include "engine/scene/Director.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <unistd.h>

using namespace eng;

namespace {

// The pointers in args are only borrowed, so a string passed through c_str() must outlive the
// call. The list itself is taken by value, so adding to it leaves the caller's list unchanged.
bool parse(std::vector<const char*> args, HostOptions& out, std::string& error,
           const std::vector<HostOptions::Flag>& extra = {}) {
    args.insert(args.begin(), "mellowmug");
    return HostOptions::parse(static_cast<int>(args.size()), args.data(), out, error, extra);
}

TEST(HostOptionsTest, FlagsSetTheirFields) {
    HostOptions o;
    std::string error;
    // Covers both spellings of a value: as the next argument (--frame) and joined with an equals
    // sign (--seed=42).
    ASSERT_TRUE(parse({"--frame", "1080x2340", "--headless", "--mute", "--seed=42"}, o, error)) << error;
    EXPECT_FLOAT_EQ(o.frame.width, 1080);
    EXPECT_FLOAT_EQ(o.frame.height, 2340);
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.mute);
    EXPECT_EQ(o.seed, 42u);

    HostOptions defaults;
    ASSERT_TRUE(parse({}, defaults, error));
    EXPECT_FLOAT_EQ(defaults.frame.width, 640);
    EXPECT_FLOAT_EQ(defaults.frame.height, 960);
    EXPECT_FALSE(defaults.headless || defaults.mute || defaults.seed);
}

TEST(HostOptionsTest, BadArgumentsAreRefusedWithAReason) {
    const std::vector<std::vector<const char*>> bad = {
        {"--fullscreen"},
        {"--frame"},
        {"--frame", "1080"},
        {"--frame", "0x960"},
        {"--frame", "10x20x3"},
        {"--frame", "-5x10"},
        {"--frame", "99999x10"},
        {"--seed", "abc"},
        {"--seed", "-1"},
        {"--mute=yes"},
        {"play.txt"},
        {"--config", "/nonexistent/cfg"},
    };
    for (const auto& args : bad) {
        HostOptions o;
        std::string error;
        EXPECT_FALSE(parse(args, o, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
    EXPECT_NE(HostOptions::usage("mellowmug").find("usage: mellowmug"), std::string::npos);
}

TEST(HostOptionsTest, ConfigFileIsReadAndFlagsWinOverIt) {
    const std::string path = "/tmp/mm_hostoptions_" + std::to_string(::getpid()) + ".cfg";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before parse opens it.
    std::ofstream(path) << "# settings\nframe = 1080x2340\nmute = true\nseed = 7\nnext-layer = ChooseLayer\n";
    HostOptions o;
    std::string error;
    // --seed stands before --config here, yet 9 must win over the file's 7: precedence does not
    // depend on argument order.
    ASSERT_TRUE(parse({"--seed", "9", "--config", path.c_str(), "--play", "food.txt"}, o, error,
                      {{"play", true, "autoplay script"}, {"next-layer", true, "screen after home"}}))
        << error;
    EXPECT_FLOAT_EQ(o.frame.width, 1080);
    EXPECT_TRUE(o.mute);
    EXPECT_EQ(o.seed, 9u);
    EXPECT_EQ(o.setting("next-layer"), "ChooseLayer");
    EXPECT_EQ(o.setting("play"), "food.txt");

    std::ofstream(path) << "frame = 1080x2340\nmute = perhaps\n";
    HostOptions bad;
    EXPECT_FALSE(parse({"--config", path.c_str()}, bad, error));
    EXPECT_NE(error.find(":2:"), std::string::npos) << error; // the line is named
    std::remove(path.c_str());
}

// A frame is drawn into one picture: one over the picture limit is refused with the reason,
// before any drawing could fail on it.
TEST(HostOptionsTest, AFrameOverThePictureLimitIsRefusedWithTheReason) {
    // Both sides too large, then the width alone by one pixel, then the height alone. 4096 itself
    // is still accepted below.
    for (const char* frame : {"16384x16384", "4097x100", "100x5000"}) {
        HostOptions o;
        std::string error;
        EXPECT_FALSE(parse({"--frame", frame}, o, error)) << frame;
        EXPECT_NE(error.find("larger than the largest picture"), std::string::npos) << error;
    }
    HostOptions largest;
    std::string error;
    ASSERT_TRUE(parse({"--frame", "4096x4096"}, largest, error)) << error;
    EXPECT_FLOAT_EQ(largest.frame.width, 4096);
}

// A config file answers clearly: every bad line is named as FILE:LINE with its reason (keys
// nobody declared included), a folder or an endless device is refused, and a byte-order mark
// in front of the first key is not part of it.
TEST(HostOptionsTest, ConfigFilesNameEveryBadLineAndRefuseWhatIsNoFile) {
    const std::string path = "/tmp/mm_hostoptions_lines_" + std::to_string(::getpid()) + ".cfg";
    const std::vector<HostOptions::Flag> flags = {
        {"level", true, "a number from 1 to 3", [](const std::string& v, std::string& e) {
             // When no value matches, the comma expression stores the reason in e and then yields
             // false.
             return v == "1" || v == "2" || v == "3" || (e = "level must be 1, 2 or 3", false);
         }}};
    std::ofstream(path) << "\xEF\xBB\xBFmute = true\nlevel = 2\n# fine so far\nlevel = 9\nframe = 10x\n"
                           "colour = blue\njust words\nseed = 3\n";
    HostOptions o;
    std::string error;
    EXPECT_FALSE(parse({"--config", path.c_str()}, o, error, flags));
    std::vector<std::string> lines;
    // For "a\nb" this gives "a" from 0 to 1, then "b" from 2 to 3, and stops at 4. A trailing
    // newline would add an empty line and break the count of four.
    for (std::size_t at = 0; at <= error.size();) {
        const std::size_t end = std::min(error.find('\n', at), error.size());
        lines.push_back(error.substr(at, end - at));
        at = end + 1;
    }
    ASSERT_EQ(lines.size(), 4u) << error;
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].rfind(path + ":" + std::to_string(4 + i) + ": ", 0), 0u) << lines[i];
    EXPECT_NE(lines[0].find("level must be 1, 2 or 3"), std::string::npos);
    EXPECT_NE(lines[2].find("unknown setting \"colour\""), std::string::npos);

    std::ofstream(path) << "\xEF\xBB\xBFmute = true\nlevel = 2\n";
    HostOptions good;
    ASSERT_TRUE(parse({"--config", path.c_str()}, good, error, flags)) << error;
    EXPECT_TRUE(good.mute);
    EXPECT_EQ(good.setting("level"), "2");

    for (const char* notAFile : {"/tmp", "/dev/zero"}) {
        HostOptions o2;
        EXPECT_FALSE(parse({"--config", notAFile}, o2, error)) << notAFile;
        EXPECT_NE(error.find(notAFile), std::string::npos) << error;
    }
    std::remove(path.c_str());
}

TEST(HostOptionsTest, ApplyingGivesTheEngineFrameMuteAndAFixedClock) {
    AudioEngine::useSilentBackend();
    HostOptions o;
    o.frame = {1080, 2340};
    o.mute = true;
    o.seed = 1234;
    o.applyToEngine();
    Director* d = Director::getInstance();
    EXPECT_FLOAT_EQ(d->getOpenGLView().getFrameSize().width, 1080);
    // The seed also sets the wall clock, so the time read is exactly 1234 and not the machine's.
    EXPECT_EQ(d->getClock().wallSeconds(), 1234);
    EXPECT_TRUE(AudioEngine::getInstance()->isMute());
    // Singletons outlive a test, so mute, frame size and the fixed clock would otherwise carry
    // over into later ones.
    AudioEngine::destroyInstance();
    Director::destroyInstance();
}

} // namespace
