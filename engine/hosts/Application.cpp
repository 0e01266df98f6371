/*
 * Stops the frame loop before pausing effects and music on the way to the background, and on
 * return starts the loop before resuming both sounds.
 */
#include "engine/hosts/Application.h"

#include "engine/audio/AudioEngine.h"
#include "engine/scene/Director.h"

namespace eng {

void Application::applicationDidEnterBackground() {
    Director::getInstance()->stopAnimation();
    AudioEngine::getInstance()->pauseAllEffects();
    AudioEngine::getInstance()->pauseBackgroundMusic();
}

void Application::applicationWillEnterForeground() {
    Director::getInstance()->startAnimation();
    AudioEngine::getInstance()->resumeAllEffects();
    AudioEngine::getInstance()->resumeBackgroundMusic();
}

} // namespace eng
