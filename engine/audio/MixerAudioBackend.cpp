/*
 * Plays effects by decoding each file once into a cached chunk and starting that chunk, or a
 * resampled copy, on a free mixer channel. Three maps tie effect id, channel and chunk together
 * and are changed together: a play fills them, and a stop or the reuse of the channel clears them.
 * An effect that ends by itself stays in them until then, so whether it still sounds is asked of
 * the mixer. Chunks and music belong to the open device and must be freed before it closes. Files
 * that fail to load are remembered and refused from then on.
 */
#include "engine/audio/MixerAudioBackend.h"

#include "engine/audio/SoundFile.h"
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

// Maps 0..1 to the mixer's 0..128, so 0.5 becomes 64. The clamp matters below zero too: the mixer
// takes a negative volume as a question and leaves the level unchanged.
int mixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
} // namespace

void MixRelease::operator()(Mix_Chunk* chunk) const noexcept {
    Mix_FreeChunk(chunk);
}

void MixRelease::operator()(_Mix_Music* music) const noexcept {
    Mix_FreeMusic(music);
}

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
    // The result is not tested: a decoder that does not start does not keep the device from
    // opening.
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    // Asks for 44100 Hz stereo with a buffer of 1024 frames, about 23 ms of sound. A failure
    // undoes the steps above in reverse order.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = std::string("cannot open the audio device: ") + Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // Built once the device is open, because the destructor closes it unconditionally. The
    // constructor is private, so make_unique cannot be used.
    std::unique_ptr<MixerAudioBackend> backend(new MixerAudioBackend());
    backend->_channels = Mix_AllocateChannels(kInitialChannels);
    return backend;
}

// Channels and music are halted before their data is freed, and the data is freed before the
// device and the library shut down.
MixerAudioBackend::~MixerAudioBackend() {
    Mix_HaltChannel(-1);
    releaseMusic();
    _chunks.clear(); // while the device is open
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Returns a pointer that the cache owns, valid until unloadEffect() or the destructor. The bad
// list is read before loading, so a broken file costs one decode and one log line.
Mix_Chunk* MixerAudioBackend::chunkFor(const std::string& fullPath) {
    auto it = _chunks.find(fullPath);
    if (it != _chunks.end()) return it->second.get();
    if (_badEffects.count(fullPath)) return nullptr;
    MixChunk chunk(Mix_LoadWAV(fullPath.c_str()));
    if (!chunk) {
        _badEffects.insert(fullPath);
        logError("audio: cannot decode " + fullPath + ": " + Mix_GetError());
        return nullptr;
    }
    // The audio engine refuses long files by their headers; this catches formats it cannot read.
    if (chunk->alen > kMaxEffectBytes) {
        _badEffects.insert(fullPath);
        logError("audio: " + fullPath + " is too long for an effect");
        return nullptr;
    }
    return (_chunks[fullPath] = std::move(chunk)).get();
}

namespace {

// Pitches closer than this to each other share one resampled copy.
constexpr float kPitchStep = 0.01f;

// The newline divides the path from the pitch in hundredths: 1.5 gives the path, a newline and
// 150. unloadEffect() finds the copies by this form.
std::string pitchedKey(const std::string& fullPath, float pitch) {
    return fullPath + '\n' + std::to_string(std::lround(pitch / kPitchStep));
}

// A copy of `source` played `pitch` times as fast, by linear interpolation between
// frames; nullptr when the device's sample format is not one we resample.
MixChunk resampled(const Mix_Chunk* source, float pitch) {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // The format is read from the open device, which may differ from what open() asked for. Chunks
    // are already converted to it when they are loaded.
    if (!Mix_QuerySpec(&frequency, &format, &channels) || channels <= 0) return nullptr;
    const bool s16 = format == AUDIO_S16SYS, f32 = format == AUDIO_F32SYS;
    if (!s16 && !f32) return nullptr;
    const std::size_t sampleBytes = s16 ? 2 : 4,
                      frameBytes = sampleBytes * static_cast<std::size_t>(channels);
    // Lengths are counted in frames, one sample per channel: 4 bytes for 16-bit stereo. At pitch
    // 1.5, 44100 frames become 29400. Interpolation needs two input frames, and a slowed copy can
    // outgrow the size limit, so both are checked before allocating.
    const std::size_t inFrames = source->alen / frameBytes;
    const auto outFrames = static_cast<std::size_t>(static_cast<double>(inFrames) / pitch);
    if (inFrames < 2 || outFrames == 0 || outFrames * frameBytes > kMaxEffectBytes) return nullptr;
    // Mix_FreeChunk releases through SDL's allocator, so the struct and the samples must both come
    // from it. Zeroed memory leaves the sample pointer null if the second allocation fails.
    MixChunk chunk(static_cast<Mix_Chunk*>(SDL_calloc(1, sizeof(Mix_Chunk))));
    if (!chunk) return nullptr;
    // Owned like the mixer's own chunks: Mix_FreeChunk frees the samples with it.
    chunk->allocated = 1;
    chunk->abuf = static_cast<Uint8*>(SDL_malloc(outFrames * frameBytes));
    Uint8* buffer = chunk->abuf;
    if (!buffer) return nullptr;
    for (std::size_t f = 0; f < outFrames; ++f) {
        // At pitch 1.5, output frame 3 falls at 4.5, halfway between input frames 4 and 5. The
        // index stops at the last but one frame so that its neighbour exists. At pitch 0.5 with 4
        // input frames, output frame 7 falls at 3.5; the index is held at 2 and the weight at 1,
        // which repeats the last frame.
        const double at = static_cast<double>(f) * pitch;
        const std::size_t i = std::min(static_cast<std::size_t>(at), inFrames - 2);
        const double w = std::min(1.0, at - static_cast<double>(i));
        for (int c = 0; c < channels; ++c) {
            const std::size_t a = i * frameBytes + c * sampleBytes, b = a + frameBytes;
            const std::size_t o = f * frameBytes + c * sampleBytes;
            if (s16) {
                // The buffers are raw bytes, so samples are copied in and out with memcpy. With a
                // weight in 0..1 the result lies between the two samples and fits 16 bits.
                Sint16 x, y;
                std::memcpy(&x, source->abuf + a, 2);
                std::memcpy(&y, source->abuf + b, 2);
                const auto v = static_cast<Sint16>(std::lround(x + (y - x) * w));
                std::memcpy(buffer + o, &v, 2);
            } else {
                float x, y;
                std::memcpy(&x, source->abuf + a, 4);
                std::memcpy(&y, source->abuf + b, 4);
                const auto v = static_cast<float>(x + (y - x) * w);
                std::memcpy(buffer + o, &v, 4);
            }
        }
    }
    chunk->alen = static_cast<Uint32>(outFrames * frameBytes);
    chunk->volume = source->volume;
    return chunk;
}

} // namespace

Mix_Chunk* MixerAudioBackend::chunkFor(const std::string& fullPath, float pitch) {
    Mix_Chunk* base = chunkFor(fullPath);
    // Pitches within half a step of 1 use the file's own chunk, as do those above 16 or not above
    // 0; the negated test also catches NaN.
    if (!base || std::fabs(pitch - 1.0f) < kPitchStep / 2 || !(pitch > 0) || pitch > 16) return base;
    const std::string key = pitchedKey(fullPath, pitch);
    if (auto it = _chunks.find(key); it != _chunks.end()) return it->second.get();
    // Resamples to the rounded pitch of the key, not the one passed in, so the copy does not
    // depend on which caller came first: 1.234 and 1.23 both use 1.23.
    MixChunk chunk = resampled(base, std::lround(pitch / kPitchStep) * kPitchStep);
    if (!chunk) return base; // a device format we do not resample: play it unchanged
    return (_chunks[key] = std::move(chunk)).get();
}

// Still answers after an effect has ended by itself, until its channel is reused or the effect is
// stopped.
std::size_t MixerAudioBackend::effectBytes(int id) const {
    auto it = _chunkOfEffect.find(id);
    return it == _chunkOfEffect.end() ? 0 : it->second->alen;
}

bool MixerAudioBackend::preloadEffect(const std::string& fullPath) {
    return chunkFor(fullPath) != nullptr;
}

void MixerAudioBackend::unloadEffect(const std::string& fullPath) {
    // The file's chunk and every pitched copy of it.
    for (auto it = _chunks.begin(); it != _chunks.end();) {
        // The newline test keeps a path that merely begins with this one, such as a.wav2 for
        // a.wav, from matching.
        const bool ofFile = it->first == fullPath || (it->first.size() > fullPath.size() &&
                                                      it->first.compare(0, fullPath.size(), fullPath) == 0 &&
                                                      it->first[fullPath.size()] == '\n');
        if (!ofFile) {
            ++it;
            continue;
        }
        // A chunk must not be freed while a channel still plays it.
        std::vector<int> playing;
        // Ids are collected first because stopEffect() erases from the map being walked.
        for (const auto& [id, chunk] : _chunkOfEffect)
            if (chunk == it->second.get()) playing.push_back(id);
        for (int id : playing)
            stopEffect(id);
        it = _chunks.erase(it);
    }
}

bool MixerAudioBackend::playEffect(int id, const std::string& fullPath, bool loop, float pitch, float pan,
                                   float volume) {
    Mix_Chunk* chunk = chunkFor(fullPath, pitch);
    if (!chunk) return false;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    // No channel was free, so their number doubles, 16 to 32 up to 128, and the play is tried once
    // more. Past that the new sound is refused and no playing one is cut off.
    if (channel < 0 && _channels < kMaxChannels) {
        _channels = Mix_AllocateChannels(std::min(_channels * 2, kMaxChannels));
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    if (channel < 0) {
        logWarning("audio: no free channel for " + fullPath);
        return false;
    }
    // The mixer gave out this channel because its last effect had ended. Forgetting that id keeps
    // a late pause or stop for it from hitting the new sound.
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
    // A pan of 0.5 gives left 128 and right 255.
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

// Halting a channel whose effect already ended does nothing. The channel cannot belong to a newer
// effect, because playEffect() removes the old id when it reuses one.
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
    // The mixer counts a paused channel as playing, so a paused effect stays active.
    return ch >= 0 && Mix_Playing(ch) != 0;
}

// Holds one stream. Asking for the loaded file again returns it without touching playback; another
// file halts and frees the old stream before it is opened. A file known to be bad is refused
// before that, so the current music goes on.
_Mix_Music* MixerAudioBackend::musicFor(const std::string& fullPath) {
    if (_music && _musicPath == fullPath) return _music.get();
    if (_badMusic.count(fullPath)) return nullptr;
    releaseMusic();
    _music.reset(Mix_LoadMUS(fullPath.c_str()));
    if (!_music) {
        _badMusic.insert(fullPath);
        logError("audio: cannot decode music " + fullPath + ": " + Mix_GetError());
        return nullptr;
    }
    _musicPath = fullPath;
    return _music.get();
}

void MixerAudioBackend::releaseMusic() {
    if (!_music) return;
    Mix_HaltMusic();
    _music.reset();
    _musicPath.clear();
}

bool MixerAudioBackend::preloadMusic(const std::string& fullPath) {
    // Paused music counts as playing here, so it is kept too; the requested file is then not
    // loaded until playMusic().
    if (Mix_PlayingMusic()) return true; // never cut the music that plays for a preload
    return musicFor(fullPath) != nullptr;
}

bool MixerAudioBackend::playMusic(const std::string& fullPath, bool loop, float volume) {
    _Mix_Music* music = musicFor(fullPath);
    if (!music) return false;
    Mix_VolumeMusic(mixVolume(volume));
    // The music call counts plays, where the channel call counts repeats: 1 here and 0 there both
    // mean once.
    return Mix_PlayMusic(music, loop ? -1 : 1) == 0;
}

void MixerAudioBackend::stopMusic(bool releaseData) {
    Mix_HaltMusic();
    // Without releaseData the stream stays loaded, and the next play of the same file skips the
    // load.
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
    // The mixer reports paused music as playing, so the pause is tested separately.
    return Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

} // namespace eng
