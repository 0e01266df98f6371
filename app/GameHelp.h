// What the executable says about itself: the text of --help and the manual page mellowmug(6).
// Both are drawn from one description (every flag of GameOptions::flags() and the hosts' own by
// group, the window's mouse and keys, the files the game reads and writes, the environment, the
// exit codes), so neither can tell what the other does not.
#pragma once

#include <string>

namespace GameHelp {
// What --help prints: the description as plain text, wrapped at 80 columns.
std::string text();
// What --manual prints: the same description as a manual page in roff (section 6, games).
std::string manualPage();
} // namespace GameHelp
