// What the executable says about itself: --help names every flag once, with where photos go and
// how to reach the toast, and the manual page says the same of every flag and has the sections a
// manual page of a game has (the window's keys, files, exit status among them).
#include "app/GameHelp.h"
#include "app/GameOptions.h"

#include "engine/hosts/WindowControls.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Every flag: the hosts' own and the game's.
std::vector<std::string> flagNames() {
    std::vector<std::string> names = {"frame", "headless", "mute", "show-damage", "seed", "config", "help"};
    for (const auto& f : GameOptions::flags())
        names.push_back(f.name);
    return names;
}

// The text with every run of blanks and line ends as one space.
std::string oneLine(const std::string& text) {
    std::istringstream words(text);
    std::string out, word;
    while (words >> word)
        out += (out.empty() ? "" : " ") + word;
    return out;
}

// The manual page's text with roff's escapes of dashes and backslashes read back, fonts dropped.
std::string unescaped(const std::string& roff) {
    std::string out;
    for (std::size_t i = 0; i < roff.size(); ++i) {
        if (roff.compare(i, 2, "\\-") == 0)
            out += '-', ++i;
        else if (roff.compare(i, 2, "\\e") == 0)
            out += '\\', ++i;
        else if (roff.compare(i, 3, "\\fB") == 0 || roff.compare(i, 3, "\\fI") == 0 ||
                 roff.compare(i, 3, "\\fR") == 0)
            i += 2;
        else
            out += roff[i];
    }
    return out;
}

TEST(GameHelpTest, HelpNamesEveryFlagOnceInLinesThatFitATerminal) {
    const std::string help = GameHelp::text();
    for (const std::string& name : flagNames()) {
        const std::string flag = "\n  --" + name + " ";
        const auto first = help.find(flag);
        EXPECT_NE(first, std::string::npos) << name;
        EXPECT_EQ(help.find(flag, first + 1), std::string::npos) << name << " is listed twice";
    }
    EXPECT_NE(oneLine(help).find("start with --next-layer ChooseLayer"), std::string::npos);
    EXPECT_NE(help.find("PICTURES/Mellowmug/<time>.jpg"), std::string::npos);
    EXPECT_EQ(help.rfind(GameOptions::version() + ": ", 0), 0u);
    EXPECT_EQ(GameOptions::version().rfind("Mellowmug ", 0), 0u);
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(line.size(), 80u) << line;
}

TEST(GameHelpTest, TheManualPageSaysOfEveryFlagWhatHelpSays) {
    const std::string help = oneLine(GameHelp::text());
    const std::string page = GameHelp::manualPage();
    const std::string read = oneLine(unescaped(page));
    for (const auto& f : GameOptions::flags()) {
        EXPECT_NE(read.find(" --" + f.name + " "), std::string::npos) << f.name;
        EXPECT_NE(help.find(oneLine(f.help)), std::string::npos) << f.name;
        EXPECT_NE(read.find(oneLine(f.help)), std::string::npos) << f.name;
    }
    for (const eng::WindowControl& control : eng::windowControls()) {
        EXPECT_NE(help.find(oneLine(control.effect)), std::string::npos) << control.input;
        EXPECT_NE(read.find(oneLine(control.effect)), std::string::npos) << control.input;
    }
}

TEST(GameHelpTest, TheManualPageIsAGamesPageWithItsSections) {
    const std::string page = GameHelp::manualPage();
    EXPECT_EQ(page.rfind(".TH MELLOWMUG 6 ", 0), 0u);
    EXPECT_NE(page.find(".SH NAME\nmellowmug \\- "), std::string::npos);
    std::size_t at = 0;
    for (const char* section :
         {".SH SYNOPSIS", ".SH DESCRIPTION", ".SH OPTIONS", ".SH \"KEYS IN THE WINDOW\"", ".SH \"FILES\"",
          ".SH \"ENVIRONMENT\"", ".SH \"EXIT STATUS\"", ".SH \"SEE ALSO\""}) {
        const auto found = page.find(std::string("\n") + section + "\n", at);
        ASSERT_NE(found, std::string::npos) << section << " (in this order)";
        at = found;
    }
    // Only requests start a line with a dot or an apostrophe; text that would is escaped.
    std::istringstream lines(page);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || (line[0] != '.' && line[0] != '\'')) continue;
        const std::string request = line.substr(0, line.find(' '));
        EXPECT_TRUE(request == ".TH" || request == ".nh" || request == ".SH" || request == ".SS" ||
                    request == ".TP" || request == ".PP" || request == ".B" || request == ".BR" ||
                    request == ".RI")
            << line;
    }
}

} // namespace
