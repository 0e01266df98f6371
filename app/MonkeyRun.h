// The robustness run of the executable (--monkey N): the game launched
// headless and played by a seeded monkey; prints its summary.
#pragma once

#include "engine/hosts/HostOptions.h"

#include <cstdint>
#include <string>

class AppDelegate;

namespace MonkeyRun {
// The number of events of --monkey: a whole number from 1 (no sign); false with a reason.
bool parseEventCount(const std::string& text, std::uint64_t& events, std::string& error);
// The exit code: 0 when nothing failed, 1 when something did, 2 for bad settings.
int run(AppDelegate& app, const eng::HostOptions& options);
} // namespace MonkeyRun
