// Runs the application without a window and without a sound device: SDL is
// never opened, sounds go to the silent recording backend and nothing is drawn.
// Game time advances in fixed steps as fast as the machine allows.
#pragma once

#include "engine/hosts/HostOptions.h"

namespace eng {

class Application;

class HeadlessHost {
public:
    HeadlessHost(Application& app, const HostOptions& options) : _app(app), _options(options) {}
    // Launches the app and ticks for `seconds` of game time, or until Director::end().
    // The process exit code: 0, or 1 when launching failed.
    int run(double seconds);

private:
    Application& _app;
    HostOptions _options;
};

} // namespace eng
