/*
 * Puts the game's static state back in one fixed sequence: director, sound, shared handlers and
 * overlay slots, singletons, then the resets other modules have registered. Registration only
 * appends a function pointer to a list, and the list survives a reset, so the same functions run
 * again on the next one.
 */
#include "common/frame/GameState.h"

#include "common/RuntimePermission/RuntimePermissionManager.h"
#include "common/ads/AdsManager.h"
#include "common/frame/AdLoadingLayerBase.h"
#include "common/frame/BaseStepLayer.h"
#include "common/frame/KeyBackEvent.h"
#include "common/motion/SoundPlayer.h"
#include "common/systemfunction/WuSystemFunction.h"

#include "engine/audio/AudioEngine.h"
#include "engine/scene/Director.h"

#include <vector>

namespace {
// Made on the first registration: static initialisers of other files may run before this one's.
std::vector<void (*)()>& moduleResets() {
    static auto* resets = new std::vector<void (*)()>();
    return *resets;
}
} // namespace

// The constant true lets a module register by initialising a static bool with this call. A null
// pointer is dropped, so the loop in resetGameState() can call every entry unchecked.
bool registerGameStateReset(void (*reset)()) {
    if (reset) moduleResets().push_back(reset);
    return true;
}

void resetGameState() {
    eng::Director::destroyInstance();
    // Asked first, so that a reset doesn't create an audio engine merely to silence it.
    if (eng::AudioEngine::hasInstance()) {
        eng::AudioEngine::getInstance()->stopAllEffects();
        eng::AudioEngine::getInstance()->stopBackgroundMusic();
    }
    AdLoadingLayerBase::loadingDoneCallback = nullptr;
    AdLoadingLayerBase::s_adShowAction = nullptr;
    AdLoadingLayerBase::s_currentInstance = nullptr;
    delete BaseStepLayer::clickBtns;
    BaseStepLayer::clickBtns = nullptr;
    BaseStepLayer::keyBack = nullptr;
    KeyBackEvent::destroyInstance();
    KeyBackEvent::onBackFalag = false;
    AdsManager::destroyInstance();
    RuntimePermissionManager::destroyInstance();
    SoundPlayer::getInstance()->forgetMusic();
    WuSystemFunction::forgetOpenedPage();
    for (void (*reset)() : moduleResets())
        reset();
}
