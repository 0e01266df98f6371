// The executable's settings as the player gives them: runs without a person at the keyboard
// never start outside programs, every number is checked (signs, NaN and infinities included),
// and a config file names each bad line of the game's settings too.
#include "app/GameOptions.h"
#include "app/GameHelp.h"
#include "common/settings/AppSettings.h"
#include "common/systemfunction/WuSystemFunction.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace {

struct GameOptionsTest : ::testing::Test {
    void TearDown() override { AppSettings::reset(); }
    // Parses and applies the flags as main() does; false with the reason in `error`.
    bool take(std::vector<const char*> args, std::string& error) {
        args.insert(args.begin(), "mellowmug");
        eng::HostOptions options;
        const auto& flags = GameOptions::flags();
        return eng::HostOptions::parse(static_cast<int>(args.size()), args.data(), options, error, flags) &&
               GameOptions::apply(options, error);
    }
};

TEST_F(GameOptionsTest, AutoplayAndTheMonkeyNeverStartOutsidePrograms) {
    struct Case {
        std::vector<const char*> args;
        bool launches;
    };
    const Case cases[] = {
        {{}, true},
        {{"--headless"}, false},
        {{"--monkey", "5"}, false},
        {{"--play", "demo.play"}, false},
        {{"--play", "demo.play", "--headless"}, false},
        {{"--monkey", "5", "--mix", "tap=50"}, false},
    };
    for (const Case& c : cases) {
        std::string error;
        ASSERT_TRUE(take(c.args, error)) << error;
        EXPECT_EQ(AppSettings::get().launchExternal, c.launches) << (c.args.empty() ? "(none)" : c.args[0]);
    }

    // What a page would have opened is logged instead.
    std::string error;
    ASSERT_TRUE(take({"--monkey", "5"}, error)) << error;
    std::vector<std::string> lines;
    eng::setLogSink([&](eng::LogLevel, const std::string& line) { lines.push_back(line); });
    EXPECT_TRUE(WuSystemFunction().openUrl("https://example.org/privacy"));
    eng::setLogSink(nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("would run xdg-open https://example.org/privacy"), std::string::npos) << lines[0];
}

TEST_F(GameOptionsTest, EveryNumberIsChecked) {
    const std::vector<std::vector<const char*>> bad = {
        {"--monkey", "-5"},
        {"--monkey", "+5"},
        {"--monkey", "0"},
        {"--monkey", "nan"},
        {"--monkey", "1e3"},
        {"--mix", "tap=nan"},
        {"--mix", "tap=inf"},
        {"--mix", "wait=-inf"},
        {"--mix", "tap=-1"},
        {"--ads-load-seconds", "nan"},
        {"--ads-load-seconds", "inf"},
        {"--ads-load-seconds", "-inf"},
        {"--ads-load-seconds", "-1"},
        {"--seed", "nan"},
        {"--frame", "nanxnan"},
        {"--frame", "infx960"},
    };
    for (const auto& args : bad) {
        std::string error;
        EXPECT_FALSE(take(args, error)) << args[0] << " " << args[1];
        EXPECT_NE(error.find(args[0]), std::string::npos) << error; // the flag is named
    }
    std::string error;
    EXPECT_TRUE(take({"--monkey", "200000", "--mix", "tap=40,back=10", "--ads-load-seconds", "0.5"}, error))
        << error;
    EXPECT_FLOAT_EQ(AppSettings::get().adsLoadSeconds, 0.5f);
}

TEST_F(GameOptionsTest, AConfigFileNamesEveryBadLineOfTheGamesSettings) {
    const std::string path = "/tmp/mm_gameoptions_" + std::to_string(::getpid()) + ".cfg";
    std::ofstream(path) << "\xEF\xBB\xBF"
                           "ads = open\nads-load-seconds = nan\nnext-layer = ChooseLayer\nmonkey = -5\n"
                           "privacy-url = ftp://example.org\nmix = tap=inf\nrefuse-permissions = maybe\n";
    std::string error;
    EXPECT_FALSE(take({"--config", path.c_str()}, error));
    for (int line : {2, 4, 5, 6, 7})
        EXPECT_NE(error.find(path + ":" + std::to_string(line) + ": "), std::string::npos) << line << "\n"
                                                                                           << error;
    for (int line : {1, 3})
        EXPECT_EQ(error.find(path + ":" + std::to_string(line) + ": "), std::string::npos) << line << "\n"
                                                                                           << error;

    std::ofstream(path) << "\xEF\xBB\xBF"
                           "ads = open\nnext_layer = ChooseLayer\nparental_gate = on\n";
    ASSERT_TRUE(take({"--config", path.c_str()}, error)) << error;
    EXPECT_EQ(AppSettings::get().ads, AdsSimulation::Open);
    EXPECT_EQ(AppSettings::get().nextLayer, "ChooseLayer") << "a key written with '_' for '-'";
    EXPECT_TRUE(AppSettings::get().parentalGate);
    std::ofstream(path) << "parental_gate = off\n";
    ASSERT_TRUE(take({"--config", path.c_str()}, error)) << error;
    EXPECT_FALSE(AppSettings::get().parentalGate);
    std::remove(path.c_str());
}

// The play button opens a step screen by its registered name: any other name (unknown, a screen made
// otherwise, a pop-up, a component, a framework class) is refused at start-up with the names there are.
TEST_F(GameOptionsTest, NextLayerTakesOnlyAStepScreen) {
    std::string error;
    for (const char* bad : {"NoSuchClass", "LoadingLayer", "HomeLayer", "StudioLayer", "TouchComponent",
                            "AblumLayer", "HotchocolateDecorationLayer", ""}) {
        AppSettings::reset();
        EXPECT_FALSE(take({"--next-layer", bad}, error)) << bad;
        EXPECT_NE(error.find("the step screens are:\n  ChooseLayer\n"), std::string::npos) << error;
        EXPECT_EQ(AppSettings::get().nextLayer, "HotchocolateAddIngredients");
    }
    for (const char* good : {"ChooseLayer", "HotchocolateAddIngredients", "ToastBakeLayer"}) {
        EXPECT_TRUE(take({"--next-layer", good}, error)) << good << ": " << error;
        EXPECT_EQ(AppSettings::get().nextLayer, good);
    }
}

// The grown-up gate is on unless a flag or the config file turns it off; the flag takes on or off.
TEST_F(GameOptionsTest, TheGrownUpGateIsOnUnlessTurnedOff) {
    std::string error;
    const struct {
        std::vector<const char*> args;
        bool ok, gate;
    } cases[] = {
        {{}, true, true},
        {{"--parental-gate", "off"}, true, false},
        {{"--parental-gate=off"}, true, false},
        {{"--parental-gate", "on"}, true, true},
        {{"--parental-gate", "maybe"}, false, true},
        {{"--parental-gate"}, false, true},
    };
    for (const auto& c : cases) {
        AppSettings::reset();
        EXPECT_EQ(take(c.args, error), c.ok) << (c.args.empty() ? "(none)" : c.args[0]) << ": " << error;
        if (c.ok) {
            EXPECT_EQ(AppSettings::get().parentalGate, c.gate);
        }
    }
    const std::string help = GameHelp::text();
    EXPECT_NE(help.find("--parental-gate off"), std::string::npos) << help;
    EXPECT_NE(help.find("--parental-gate on|off"), std::string::npos) << help;
}

} // namespace
