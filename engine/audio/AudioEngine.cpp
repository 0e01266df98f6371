/*
 * Turns requests by path into calls on one backend and keeps the map that gives each effect id its
 * meaning. A play resolves the path, checks the decoded size, drops ended effects, takes a new id,
 * and enters the map once the backend has accepted it. Pause, resume and stop look the id up there
 * first, so an unknown id does not reach the backend. Changes of volume or mute send a newly
 * computed volume for each entry. The backend pointer is not null after construction, which is why
 * the methods use it untested.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/audio/SoundFile.h"
#include "engine/base/Log.h"
#include "engine/platform/DesktopModule.h"
#include "engine/platform/FileUtils.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace eng {

namespace {
AudioEngine* g_instance = nullptr;
bool g_forceSilent = false;

bool silentAsked() {
    if (g_forceSilent) return true;
    const char* setting = std::getenv("MELLOWMUG_AUDIO");
    return setting && std::strcmp(setting, "silent") == 0;
}

// Falls back to the recorder on failure, so the result is not null. Silence that was asked for is
// not logged; a device that fails to open is, with the reason.
std::unique_ptr<AudioBackend> openBackend() {
    if (silentAsked()) return std::make_unique<RecordingAudioBackend>();
    std::string error;
    // SDL2_mixer's device, from the desktop module (loaded now if it was not).
    if (const DesktopModule* desktop = desktopModule(error))
        if (auto device = desktop->openSound(error)) return device;
    logInfo("audio: " + error + "; sounds are recorded, not played");
    return std::make_unique<RecordingAudioBackend>();
}
} // namespace

AudioEngine* AudioEngine::getInstance() {
    if (!g_instance) g_instance = new AudioEngine();
    return g_instance;
}

bool AudioEngine::hasInstance() {
    return g_instance != nullptr;
}

void AudioEngine::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

// A recorder already in use stays, with the calls it holds. Passing false changes the flag alone
// and leaves a live backend as it is.
void AudioEngine::useSilentBackend(bool silent) {
    g_forceSilent = silent;
    if (silent && g_instance && !g_instance->getRecorder())
        g_instance->setBackend(std::make_unique<RecordingAudioBackend>());
}

AudioEngine::AudioEngine() : _backend(openBackend()) {}

AudioEngine::~AudioEngine() {
    stopAllEffects();
    _backend->stopMusic(true);
}

// A null backend is ignored. The effect map is empty by the time applyVolumes() runs, so it passes
// on just the music volume. Ids keep counting, so an id from the old backend does not name a new
// effect.
void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) return;
    stopAllEffects();
    _backend->stopMusic(true);
    _backend = std::move(backend);
    applyVolumes();
}

RecordingAudioBackend* AudioEngine::getRecorder() const {
    return dynamic_cast<RecordingAudioBackend*>(_backend.get());
}

std::string AudioEngine::resolve(const std::string& path) {
    std::string full = FileUtils::getInstance().fullPathForFilename(path);
    // insert().second is true the first time a path is added, which limits the warning to one; the
    // lookup itself runs on every call.
    if (full.empty() && _missing.insert(path).second)
        logWarning("audio: missing sound file \"" + path + "\"");
    return full;
}

std::string AudioEngine::resolveEffect(const std::string& path) {
    std::string full = resolve(path);
    if (full.empty()) return full;
    // Checks the length before anything is decoded. A file whose length cannot be told passes here
    // and is left to the backend.
    const std::optional<double> seconds = soundFileSeconds(full);
    if (seconds && decodedSoundBytes(*seconds) > kMaxEffectBytes) {
        if (_tooLong.insert(full).second)
            logError("audio: " + full + " is too long for an effect (" + std::to_string(int(*seconds)) +
                     " s; an effect decodes to at most " + std::to_string(kMaxEffectBytes >> 20) + " MB)");
        return "";
    }
    return full;
}

void AudioEngine::pruneEnded() {
    for (auto it = _effects.begin(); it != _effects.end();)
        it = _backend->isEffectActive(it->first) ? std::next(it) : _effects.erase(it);
}

// An id is used up even when the backend refuses the sound, so ids may have gaps but do not
// repeat. A gain of 0.5 under an effects volume of 0.8 is handed over as 0.4, or as 0 while muted.
int AudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    const std::string full = resolveEffect(path);
    if (full.empty()) return INVALID_ID;
    pruneEnded();
    const int id = _nextId++;
    Effect e{full, std::clamp(gain, 0.0f, 1.0f), false, loop};
    if (!_backend->playEffect(id, full, loop, pitch, std::clamp(pan, -1.0f, 1.0f), effectVolume(e)))
        return INVALID_ID;
    _effects.emplace(id, std::move(e));
    return id;
}

std::map<int, std::string> AudioEngine::activeLoops() const {
    std::map<int, std::string> loops;
    for (const auto& [id, effect] : _effects)
        if (effect.loop) loops.emplace(id, effect.path);
    return loops;
}

void AudioEngine::pauseEffect(int id) {
    auto it = _effects.find(id);
    if (it == _effects.end() || it->second.paused) return;
    it->second.paused = true;
    _backend->pauseEffect(id);
}

void AudioEngine::resumeEffect(int id) {
    auto it = _effects.find(id);
    if (it == _effects.end() || !it->second.paused) return;
    it->second.paused = false;
    _backend->resumeEffect(id);
}

void AudioEngine::stopEffect(int id) {
    auto it = _effects.find(id);
    if (it == _effects.end()) return;
    _effects.erase(it);
    _backend->stopEffect(id);
}

void AudioEngine::pauseAllEffects() {
    // Ended effects go first, or they would be marked paused. pauseEffect() erases nothing, so the
    // loop's iterator stays valid.
    pruneEnded();
    for (auto& [id, e] : _effects)
        pauseEffect(id);
}

// Also resumes effects that were paused one by one, since the flag does not tell how it was set.
void AudioEngine::resumeAllEffects() {
    for (auto& [id, e] : _effects)
        resumeEffect(id);
}

void AudioEngine::stopAllEffects() {
    // stopEffect() erases from the map, so the ids are copied before the first stop.
    std::vector<int> ids;
    for (const auto& [id, e] : _effects)
        ids.push_back(id);
    for (int id : ids)
        stopEffect(id);
}

bool AudioEngine::isEffectActive(int id) {
    auto it = _effects.find(id);
    if (it == _effects.end()) return false;
    if (_backend->isEffectActive(id)) return true;
    _effects.erase(it);
    return false;
}

bool AudioEngine::isEffectPaused(int id) const {
    auto it = _effects.find(id);
    return it != _effects.end() && it->second.paused;
}

void AudioEngine::setEffectsVolume(float volume) {
    _effectsVolume = std::clamp(volume, 0.0f, 1.0f);
    pruneEnded();
    for (const auto& [id, e] : _effects)
        _backend->setEffectVolume(id, effectVolume(e));
}

void AudioEngine::preloadEffect(const std::string& path) {
    const std::string full = resolveEffect(path);
    if (!full.empty()) _backend->preloadEffect(full);
}

void AudioEngine::unloadEffect(const std::string& path) {
    // Asks FileUtils directly, so unloading an unknown file is not logged as missing. The entries
    // are dropped without a stop; the mixer backend halts their channels as it frees the chunks.
    const std::string full = FileUtils::getInstance().fullPathForFilename(path);
    if (full.empty()) return;
    for (auto it = _effects.begin(); it != _effects.end();)
        it = it->second.path == full ? _effects.erase(it) : std::next(it);
    _backend->unloadEffect(full);
}

void AudioEngine::preloadBackgroundMusic(const std::string& path) {
    const std::string full = resolve(path);
    if (!full.empty()) _backend->preloadMusic(full);
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    const std::string full = resolve(path);
    // A missing file leaves the current music playing.
    if (full.empty()) return;
    _backend->playMusic(full, loop, musicVolume());
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    _backend->stopMusic(releaseData);
}

void AudioEngine::pauseBackgroundMusic() {
    _backend->pauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    _backend->resumeMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    return _backend->isMusicPlaying();
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    _musicVolume = std::clamp(volume, 0.0f, 1.0f);
    _backend->setMusicVolume(musicVolume());
}

void AudioEngine::setMute(bool mute) {
    if (_mute == mute) return;
    _mute = mute;
    applyVolumes();
}

// The stored volumes and gains are not changed by mute, so running this after unmuting brings the
// old levels back.
void AudioEngine::applyVolumes() {
    pruneEnded();
    for (const auto& [id, e] : _effects)
        _backend->setEffectVolume(id, effectVolume(e));
    _backend->setMusicVolume(musicVolume());
}

} // namespace eng
