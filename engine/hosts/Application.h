// The game as the hosts see it: launched once, then sent to the background and
// brought back any number of times. The game's app delegate derives from it.
// The defaults stop and restart the frame loop and pause and resume the sounds.
#pragma once

namespace eng {

class Application {
public:
    virtual ~Application() = default;
    // Sets the view up and runs the first scene; false ends the app at once.
    virtual bool applicationDidFinishLaunching() { return true; }
    virtual void applicationDidEnterBackground();
    virtual void applicationWillEnterForeground();
};

} // namespace eng
