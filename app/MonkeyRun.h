// The robustness run of the executable (--monkey N): the game launched
// headless and played by a seeded monkey; prints its summary.
#pragma once

#include "engine/hosts/HostOptions.h"

class AppDelegate;

namespace MonkeyRun {
// The exit code: 0 when nothing failed, 1 when something did, 2 for bad settings.
int run(AppDelegate& app, const eng::HostOptions& options);
} // namespace MonkeyRun
