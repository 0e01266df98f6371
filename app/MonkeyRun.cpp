/*
 * Runs the application under random input and turns the outcome into an exit code. Settings are
 * checked before anything starts, then the game is launched, stepped once and handed to the monkey
 * together with a way to restart it.
 */
#include "app/MonkeyRun.h"

#include "app/AppDelegate.h"

#include "engine/audio/AudioEngine.h"
#include "engine/hosts/HeadlessDriver.h"
#include "engine/hosts/Monkey.h"
#include "engine/scene/Director.h"

#include <cstdio>
#include <cstdlib>

namespace MonkeyRun {

int run(AppDelegate& app, const eng::HostOptions& options) {
    char* end = nullptr;
    const std::string countText = options.setting("monkey");
    const unsigned long long events = std::strtoull(countText.c_str(), &end, 10);
    // The whole text must be a number: "12x" leaves end on the x and is refused, as is 0.
    if (countText.empty() || *end != '\0' || events == 0) {
        std::fprintf(stderr, "mellowmug: --monkey takes a number of events\n");
        return 2;
    }
    eng::MonkeyMix mix;
    std::string error;
    if (!eng::MonkeyMix::parse(options.setting("mix"), mix, error)) {
        std::fprintf(stderr, "mellowmug: --mix: %s\n", error.c_str());
        return 2;
    }
    const std::uint64_t seed = options.seed.value_or(1);

    eng::AudioEngine::useSilentBackend();
    // Shared by the first start and by restarts; the options are applied again each time because a
    // restart destroys the director.
    auto launch = [&] {
        options.applyToEngine();
        return app.applicationDidFinishLaunching();
    };
    if (!launch()) return 1;
    eng::HeadlessDriver driver;
    driver.step();
    eng::Monkey monkey(driver, seed, mix);
    monkey.setApplication(&app);
    monkey.setRestart([&] {
        eng::Director::destroyInstance();
        launch();
        driver.step();
    });
    const eng::MonkeyReport report = monkey.run(events);
    std::printf("%s\n", report.summary().c_str());
    return report.failures.empty() ? 0 : 1;
}

} // namespace MonkeyRun
