// The executable's flags beyond the hosts' own: the game's settings (also
// accepted as config-file keys) and the autoplay flags.
#pragma once

#include "engine/hosts/HostOptions.h"

#include <string>
#include <vector>

namespace GameOptions {
const std::vector<eng::HostOptions::Flag>& flags();
// What --version prints: "Mellowmug 1.0.0".
std::string version();
// Moves the game's settings from the options into AppSettings; false with a reason on a bad
// value or an unknown config key.
bool apply(const eng::HostOptions& options, std::string& error);
// The folder holding studio/ and android/: MELLOWMUG_RESOURCES, else ../res next to the executable
// (the build tree), else ../share/mellowmug/res (an installed game).
std::string resourceRoot(const char* argv0);
} // namespace GameOptions
