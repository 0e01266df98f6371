/*
 * Checks how command-line arguments and a settings file fill a HostOptions, and how the result
 * reaches the engine. The parsing cases go through a small wrapper that supplies the program name,
 * then look at the fields or at the error text. The last case sets the fields by hand and applies
 * them to the Director and AudioEngine singletons, which it destroys again at the end.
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

// Takes the arguments by value, because the program name has to be put in front of them as
// argv[0]. `extra` declares flags beyond the built-in ones.
bool parse(std::vector<const char*> args, HostOptions& out, std::string& error,
           const std::vector<HostOptions::Flag>& extra = {}) {
    args.insert(args.begin(), "mellowmug");
    return HostOptions::parse(static_cast<int>(args.size()), args.data(), out, error, extra);
}

TEST(HostOptionsTest, FlagsSetTheirFields) {
    HostOptions o;
    std::string error;
    // Covers both ways to give a value: as the next argument and after an equals sign.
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
    // In order: an unknown flag, a missing value, four malformed or non-positive sizes, one too
    // large, two bad seeds, a value on a plain switch, a stray argument and a config file that
    // cannot be read.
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
        // Fresh objects on each pass, so an error left by an earlier case cannot satisfy the check
        // for a reason.
        HostOptions o;
        std::string error;
        EXPECT_FALSE(parse(args, o, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
    EXPECT_NE(HostOptions::usage("mellowmug").find("usage: mellowmug"), std::string::npos);
}

TEST(HostOptionsTest, ConfigFileIsReadAndFlagsWinOverIt) {
    // The process id keeps test processes running at the same time from sharing the file.
    const std::string path = "/tmp/mm_hostoptions_" + std::to_string(::getpid()) + ".cfg";
    std::ofstream(path) << "# settings\nframe = 1080x2340\nmute = true\nseed = 7\nnextLayer = ChooseLayer\n";
    HostOptions o;
    std::string error;
    // --seed stands before --config on purpose: if the arguments were simply applied in order, the
    // file's 7 would replace the 9.
    ASSERT_TRUE(parse({"--seed", "9", "--config", path.c_str(), "--play", "food.txt"}, o, error,
                      {{"play", true, "autoplay script"}}))
        << error;
    EXPECT_FLOAT_EQ(o.frame.width, 1080);
    EXPECT_TRUE(o.mute);
    EXPECT_EQ(o.seed, 9u);
    // A key that is no built-in option is kept as a setting, and so is the value of an extra flag.
    EXPECT_EQ(o.setting("nextLayer"), "ChooseLayer");
    EXPECT_EQ(o.setting("play"), "food.txt");

    // Opening truncates the earlier settings, and the temporary stream closes at the end of the
    // statement, so parse() sees the new text complete.
    std::ofstream(path) << "frame = 1080x2340\nmute = perhaps\n";
    HostOptions bad;
    EXPECT_FALSE(parse({"--config", path.c_str()}, bad, error));
    EXPECT_NE(error.find(":2:"), std::string::npos) << error; // the line is named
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
    // The seed doubles as the wall clock's reading, so code that takes the time gets the same
    // value on each run.
    EXPECT_EQ(d->getClock().wallSeconds(), 1234);
    EXPECT_TRUE(AudioEngine::getInstance()->isMute());
    AudioEngine::destroyInstance();
    Director::destroyInstance();
}

} // namespace
