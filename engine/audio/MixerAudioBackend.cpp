#include "engine/audio/MixerAudioBackend.h"

#include "engine/base/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace eng {

namespace {
constexpr int kInitialChannels = 16;
constexpr int kMaxChannels = 128;

int mixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
} // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::open(std::string& error) {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    if (driver && std::strcmp(driver, "dummy") == 0) {
        error = "SDL_AUDIODRIVER=dummy asks for no sound";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio device: ") + SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = std::string("cannot open the audio device: ") + Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<MixerAudioBackend> backend(new MixerAudioBackend());
    backend->_channels = Mix_AllocateChannels(kInitialChannels);
    return backend;
}

MixerAudioBackend::~MixerAudioBackend() {
    Mix_HaltChannel(-1);
    releaseMusic();
    for (auto& [path, chunk] : _chunks)
        Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudioBackend::chunkFor(const std::string& fullPath) {
    auto it = _chunks.find(fullPath);
    if (it != _chunks.end()) return it->second;
    if (_badEffects.count(fullPath)) return nullptr;
    Mix_Chunk* chunk = Mix_LoadWAV(fullPath.c_str());
    if (!chunk) {
        _badEffects.insert(fullPath);
        logError("audio: cannot decode " + fullPath + ": " + Mix_GetError());
        return nullptr;
    }
    _chunks[fullPath] = chunk;
    return chunk;
}

bool MixerAudioBackend::preloadEffect(const std::string& fullPath) {
    return chunkFor(fullPath) != nullptr;
}

void MixerAudioBackend::unloadEffect(const std::string& fullPath) {
    auto it = _chunks.find(fullPath);
    if (it == _chunks.end()) return;
    // A chunk must not be freed while a channel still plays it.
    std::vector<int> playing;
    for (const auto& [id, chunk] : _chunkOfEffect)
        if (chunk == it->second) playing.push_back(id);
    for (int id : playing)
        stopEffect(id);
    Mix_FreeChunk(it->second);
    _chunks.erase(it);
}

bool MixerAudioBackend::playEffect(int id, const std::string& fullPath, bool loop, float pitch, float pan,
                                   float volume) {
    Mix_Chunk* chunk = chunkFor(fullPath);
    if (!chunk) return false;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 && _channels < kMaxChannels) {
        _channels = Mix_AllocateChannels(std::min(_channels * 2, kMaxChannels));
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    if (channel < 0) {
        logWarning("audio: no free channel for " + fullPath);
        return false;
    }
    auto old = _effectOnChannel.find(channel);
    if (old != _effectOnChannel.end()) {
        _channelOfEffect.erase(old->second);
        _chunkOfEffect.erase(old->second);
    }
    _effectOnChannel[channel] = id;
    _channelOfEffect[id] = channel;
    _chunkOfEffect[id] = chunk;
    Mix_Volume(channel, mixVolume(volume));
    // Balance: both sides at full for pan 0, the far side silent at -1 or 1.
    const float p = std::clamp(pan, -1.0f, 1.0f);
    const auto left = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f - p)));
    const auto right = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f + p)));
    Mix_SetPanning(channel, left, right);
    return true;
}

int MixerAudioBackend::channelOf(int id) const {
    auto it = _channelOfEffect.find(id);
    return it == _channelOfEffect.end() ? -1 : it->second;
}

void MixerAudioBackend::pauseEffect(int id) {
    if (const int ch = channelOf(id); ch >= 0) Mix_Pause(ch);
}

void MixerAudioBackend::resumeEffect(int id) {
    if (const int ch = channelOf(id); ch >= 0) Mix_Resume(ch);
}

void MixerAudioBackend::stopEffect(int id) {
    const int ch = channelOf(id);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    _channelOfEffect.erase(id);
    _effectOnChannel.erase(ch);
    _chunkOfEffect.erase(id);
}

void MixerAudioBackend::setEffectVolume(int id, float volume) {
    if (const int ch = channelOf(id); ch >= 0) Mix_Volume(ch, mixVolume(volume));
}

bool MixerAudioBackend::isEffectActive(int id) const {
    const int ch = channelOf(id);
    return ch >= 0 && Mix_Playing(ch) != 0;
}

_Mix_Music* MixerAudioBackend::musicFor(const std::string& fullPath) {
    if (_music && _musicPath == fullPath) return _music;
    if (_badMusic.count(fullPath)) return nullptr;
    releaseMusic();
    _music = Mix_LoadMUS(fullPath.c_str());
    if (!_music) {
        _badMusic.insert(fullPath);
        logError("audio: cannot decode music " + fullPath + ": " + Mix_GetError());
        return nullptr;
    }
    _musicPath = fullPath;
    return _music;
}

void MixerAudioBackend::releaseMusic() {
    if (!_music) return;
    Mix_HaltMusic();
    Mix_FreeMusic(_music);
    _music = nullptr;
    _musicPath.clear();
}

bool MixerAudioBackend::preloadMusic(const std::string& fullPath) {
    if (Mix_PlayingMusic()) return true; // never cut the music that plays for a preload
    return musicFor(fullPath) != nullptr;
}

bool MixerAudioBackend::playMusic(const std::string& fullPath, bool loop, float volume) {
    _Mix_Music* music = musicFor(fullPath);
    if (!music) return false;
    Mix_VolumeMusic(mixVolume(volume));
    return Mix_PlayMusic(music, loop ? -1 : 1) == 0;
}

void MixerAudioBackend::stopMusic(bool releaseData) {
    Mix_HaltMusic();
    if (releaseData) releaseMusic();
}

void MixerAudioBackend::pauseMusic() {
    Mix_PauseMusic();
}

void MixerAudioBackend::resumeMusic() {
    Mix_ResumeMusic();
}

void MixerAudioBackend::setMusicVolume(float volume) {
    Mix_VolumeMusic(mixVolume(volume));
}

bool MixerAudioBackend::isMusicPlaying() const {
    return Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

} // namespace eng
