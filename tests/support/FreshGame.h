// What a new process of the game starts without: the game's state and settings, the audio
// engine, and the caches of pictures, sprite frames and scene documents. Game tests start
// every case from it, and the launch benchmark every launch.
#pragma once

#include "common/frame/GameState.h"
#include "common/settings/AppSettings.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/documents/SceneReader.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

inline void forgetTheGame() {
    resetGameState();
    AppSettings::reset();
    eng::AudioEngine::destroyInstance();
    eng::TextureCache::destroyInstance();
    eng::SpriteFrameCache::destroyInstance();
    eng::doc::SceneReader::purgeCache();
    eng::Random::seed(1); // the stream a new process starts with
}
