// Outside text shown on a terminal: control and non-UTF-8 bytes escaped, UTF-8 kept, lines cut.
#include "engine/base/ShownText.h"

#include <gtest/gtest.h>

namespace {

TEST(ShownTextTest, ControlAndStrayBytesAreEscapedAndUtf8IsKept) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"plain words", "plain words"},
        {"\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
        {"bell\a and back\b", "bell\\x07 and back\\x08"},
        {"a\tb\r", "a\\tb\\x0d"},
        {"two\nlines", "two\nlines"},
        {"del\x7f", "del\\x7f"},
        {"640 \xc3\x97 960 caf\xc3\xa9 \xe2\x80\x94 \xf0\x9f\x8d\xab",
         "640 \xc3\x97 960 caf\xc3\xa9 \xe2\x80\x94 \xf0\x9f\x8d\xab"},
        {"stray \xff\xfe end", "stray \\xff\\xfe end"},
        {"cut \xc3", "cut \\xc3"},                    // a sequence the text ends inside
        {"overlong \xc0\xaf", "overlong \\xc0\\xaf"}, // '/' written in two bytes
        {"c1 \xc2\x9b"
         "2J",
         "c1 \\xc2\\x9b2J"}, // the one-byte CSI of some terminals
        {"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80"},
        {std::string("nul\0x", 5), "nul\\x00x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(eng::shownText(c.in), c.out) << c.in;
}

TEST(ShownTextTest, EachLineIsCutAfterItsLength) {
    EXPECT_EQ(eng::shownText("abcdefgh\nxy\n0123456789", 4), "abcd...\nxy\n0123...");
    EXPECT_EQ(eng::shownText("\xc3\xa9\xc3\xa9\xc3\xa9", 2), "\xc3\xa9\xc3\xa9...")
        << "characters, not bytes";
    EXPECT_EQ(eng::shownText("\x1b\x1b\x1b", 2), "\\x1b\\x1b...");
    const std::string longLine(1000, 'a');
    EXPECT_EQ(eng::shownText(longLine).size(), eng::kShownLineLength + 3);
    EXPECT_EQ(eng::shownText(longLine, 0), longLine);
}

} // namespace
