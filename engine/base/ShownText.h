// Text from outside the program (a file's bytes, a flag's value) made safe to show on a terminal:
// control bytes (ESC among them) and bytes that are not UTF-8 are written as \xNN (a tab as \t),
// and each line is cut after a number of characters, so an error about a line of a file can
// neither drive the terminal nor flood it. Newlines and UTF-8 text stay as they are.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

// The characters a line keeps before it is cut with "...".
constexpr std::size_t kShownLineLength = 200;

// `text` as it may be shown; 0 as `mostPerLine` cuts no line.
std::string shownText(std::string_view text, std::size_t mostPerLine = kShownLineLength);

} // namespace eng
