// The sound device through SDL2_mixer: effects are chunks played on mixer
// channels (WAV, MP3, OGG as the library decodes them), the music is one
// streamed file. A pitch other than 1 plays a copy of the chunk resampled to
// that pitch (faster and higher, or slower and lower), made once per pitch.
#pragma once

#include "engine/audio/AudioBackend.h"

#include <map>
#include <memory>
#include <set>
#include <string>

struct Mix_Chunk;
struct _Mix_Music;

namespace eng {

// Owning handles of the mixer's chunks and music: each is freed through the mixer as it goes.
struct MixRelease {
    void operator()(Mix_Chunk* chunk) const noexcept;
    void operator()(_Mix_Music* music) const noexcept;
};
using MixChunk = std::unique_ptr<Mix_Chunk, MixRelease>;
using MixMusic = std::unique_ptr<_Mix_Music, MixRelease>;

class MixerAudioBackend : public AudioBackend {
public:
    // Opens the audio device; nullptr (with the reason in `error`) when there is none,
    // when SDL_AUDIODRIVER asks for the dummy driver, or when the mixer cannot start.
    static std::unique_ptr<MixerAudioBackend> open(std::string& error);
    ~MixerAudioBackend() override;
    // One backend holds the device: a copy would close it twice.
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    const char* name() const override { return "SDL2_mixer"; }

    bool preloadEffect(const std::string& fullPath) override;
    void unloadEffect(const std::string& fullPath) override;
    bool playEffect(int id, const std::string& fullPath, bool loop, float pitch, float pan,
                    float volume) override;
    void pauseEffect(int id) override;
    void resumeEffect(int id) override;
    void stopEffect(int id) override;
    void setEffectVolume(int id, float volume) override;
    bool isEffectActive(int id) const override;

    bool preloadMusic(const std::string& fullPath) override;
    bool playMusic(const std::string& fullPath, bool loop, float volume) override;
    void stopMusic(bool releaseData) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;
    bool isMusicPlaying() const override;

    // Bytes of audio an effect plays (its chunk's length), for tests and tools; 0 when none.
    std::size_t effectBytes(int id) const;

private:
    MixerAudioBackend() = default;
    Mix_Chunk* chunkFor(const std::string& fullPath);
    // The chunk of a file at a pitch: the file's own for pitch 1, else a resampled copy.
    Mix_Chunk* chunkFor(const std::string& fullPath, float pitch);
    _Mix_Music* musicFor(const std::string& fullPath);
    // The channel an effect still plays on, or -1 once the channel went to another sound.
    int channelOf(int id) const;
    void releaseMusic();

    std::map<std::string, MixChunk> _chunks; // by file, and by file and pitch for the pitched copies
    // Files tried once, logged once and not tried again, as effects and as music.
    std::set<std::string> _badEffects, _badMusic;
    std::map<int, int> _channelOfEffect;      // effect id -> channel
    std::map<int, int> _effectOnChannel;      // channel -> effect id
    std::map<int, Mix_Chunk*> _chunkOfEffect; // one of _chunks
    std::string _musicPath;
    MixMusic _music;
    int _channels = 0;
};

} // namespace eng
