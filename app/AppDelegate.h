// The game's application object: the launch sequence (view, fit, search paths,
// platform services, the loading screen) and the background and foreground
// callbacks (the return opens the advertisement loading overlay).
#pragma once

#include "engine/hosts/Application.h"

#include <string>

class AppDelegate : public eng::Application {
public:
    static constexpr const char* kViewName = "Bavo";

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
