// The game's application object: the launch sequence (view, fit, search paths,
// platform services, the loading screen) and the background and foreground
// callbacks (the return opens the advertisement loading overlay). The launch can open another
// screen than the loading screen (StartScreens).
#pragma once

#include "engine/hosts/Application.h"

#include <string>

class AppDelegate : public eng::Application {
public:
    static constexpr const char* kViewName = "Bavo";
    // What players see: the window's title, the mail's subject, the album's folder.
    static constexpr const char* kGameName = "Mellowmug";
    // The body of the album's share mail (AblumLayer).
    static constexpr const char* kMailContent =
        "Let’s make the trendy wizzle food - mellowmug food in Winter.";
    // The album's share mail: its subject (kGameName, which also names the photo folder) and body.
    static void setShareMailTexts();

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // The screen the launch opens instead of the loading screen (a name StartScreens knows);
    // empty: the loading screen.
    void setStartScreen(std::string className) { _startScreen = std::move(className); }

private:
    std::string _startScreen;
};
