/*
 * Runs the game headless under a seeded random player and turns the outcome into an exit code.
 * Settings are parsed first, so a bad one ends the run before the engine or the game is touched.
 * After the launch, one driver steps the game for both the monkey and its restarts, and the report
 * passes back through the caller's reference to be printed.
 */
#include "app/MonkeyRun.h"

#include "app/AppDelegate.h"
#include "app/GameChecks.h"
#include "app/MonkeyAims.h"
#include "common/frame/GameState.h"
#include "common/frame/NodeLookups.h"
#include "common/frame/ParentalGate.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/ShownText.h"
#include "engine/hosts/HeadlessDriver.h"
#include "engine/hosts/Monkey.h"

#include <charconv>
#include <cstdio>
#include <functional>

namespace MonkeyRun {

bool parseEventCount(const std::string& text, std::uint64_t& events, std::string& error) {
    // from_chars reads no sign into an unsigned number, so "-5" cannot wrap to a huge count.
    std::uint64_t n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // Empty text and a number too big for 64 bits set ec; "12x" parses as 12 but leaves end at the
    // x, so it is refused too. On failure `events` keeps its old value.
    if (ec != std::errc() || end != text.data() + text.size() || n == 0) {
        error = "monkey takes a number of events (a whole number from 1), not \"" + text + "\"";
        return false;
    }
    events = n;
    return true;
}

bool launch(AppDelegate& app, const eng::HostOptions& options) {
    options.applyToEngine();
    return app.applicationDidFinishLaunching();
}

bool restart(AppDelegate& app, const eng::HostOptions& options, eng::HeadlessDriver& driver) {
    // The reset has to come before the launch, or the new game would start on the old one's state.
    resetGameState();
    const bool launched = launch(app, options);
    driver.step();
    return launched;
}

int play(AppDelegate& app, const eng::HostOptions& options, eng::MonkeyReport& report) {
    std::uint64_t events = 0;
    std::string error;
    if (!parseEventCount(options.setting("monkey"), events, error)) {
        std::fprintf(stderr, "mellowmug: --%s\n", eng::shownText(error).c_str());
        return 2;
    }
    eng::MonkeyMix mix;
    if (!eng::MonkeyMix::parse(options.setting("mix"), mix, error)) {
        std::fprintf(stderr, "mellowmug: --mix: %s\n", eng::shownText(error).c_str());
        return 2;
    }
    // Without a given seed it is 1, so plain runs draw from the same seed.
    const std::uint64_t seed = options.seed.value_or(1);

    eng::AudioEngine::useSilentBackend();
    if (!launch(app, options)) return 1;
    eng::HeadlessDriver driver;
    driver.step();
    eng::Monkey monkey(driver, seed, mix);
    monkey.setApplication(&app);
    monkey.setRestart([&] { restart(app, options, driver); });
    monkey.setAims(MonkeyAims::offeredNow);
    for (GameChecks::Check& check : GameChecks::all())
        monkey.addCheck(std::move(check));
    report = monkey.run(events);
    return report.failures.empty() ? 0 : 1;
}

int run(AppDelegate& app, const eng::HostOptions& options) {
    eng::MonkeyReport report;
    // Held by value, as the starting point for the differences below: 2 asked before and 5 after
    // prints 3.
    const ParentalGate::Counts before = ParentalGate::counts();
    const int code = play(app, options, report);
    // Code 2 means nothing was played; a failed launch gives 1 and still prints its report.
    if (code == 2) return code;
    std::printf("%s\n", report.summary().c_str());
    // How the grown-up's question stood up to the run: it must never let a random player through.
    const ParentalGate::Counts& after = ParentalGate::counts();
    std::printf(
        "monkey: the grown-up's question asked %llu times, answered right %llu times, wrong %llu times\n",
        static_cast<unsigned long long>(after.asked - before.asked),
        static_cast<unsigned long long>(after.passed - before.passed),
        static_cast<unsigned long long>(after.wrong - before.wrong));
    return code;
}

} // namespace MonkeyRun
