// The robustness run of the executable (--monkey N): the game launched
// headless and played by a seeded monkey (its aimed moves are the ones the
// screen on offers, MonkeyAims), restarted afresh each time the player leaves
// it, with the game's own invariants checked after every event; prints its
// summary.
#pragma once

#include "engine/hosts/HostOptions.h"

#include <cstdint>
#include <functional>
#include <string>

class AppDelegate;

namespace eng {
class HeadlessDriver;
struct MonkeyReport;
} // namespace eng

namespace MonkeyRun {
// Gives the engine the options and launches the game.
bool launch(AppDelegate& app, const eng::HostOptions& options);
// Starts the game again after the player left it, as a new process would: every static and
// singleton of the game reset first (the advertisement manager, which the exit shut down, too).
bool restart(AppDelegate& app, const eng::HostOptions& options, eng::HeadlessDriver& driver);
// The number of events of --monkey: a whole number from 1 (no sign); false with a reason.
bool parseEventCount(const std::string& text, std::uint64_t& events, std::string& error);
// The run with its report; the exit code: 0 when nothing failed, 1 when something did (or the
// game did not start), 2 for bad settings (said on stderr).
int play(AppDelegate& app, const eng::HostOptions& options, eng::MonkeyReport& report);
// The same, printing the report's summary.
int run(AppDelegate& app, const eng::HostOptions& options);
} // namespace MonkeyRun
