/*
 * Launches the application with silent audio and ticks the Director in a plain loop until the
 * requested game time has passed or the game asks to end.
 */
#include "engine/hosts/HeadlessHost.h"

#include "engine/audio/AudioEngine.h"
#include "engine/hosts/Application.h"
#include "engine/scene/Director.h"

#include <cmath>

namespace eng {

int HeadlessHost::run(double seconds) {
    // Comes first because applyToEngine() already fetches the audio engine.
    AudioEngine::useSilentBackend();
    _options.applyToEngine();
    if (!_app.applicationDidFinishLaunching()) return 1;
    Director* director = Director::getInstance();
    const auto ticks = static_cast<long long>(std::llround(seconds / director->getAnimationInterval()));
    for (long long i = 0; i < ticks && !director->isEndRequested(); ++i)
        director->tick();
    return 0;
}

} // namespace eng
