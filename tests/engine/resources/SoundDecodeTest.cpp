// The built sounds decode through SDL2_mixer (the game's sound backend) on a silent audio
// device, and each music decodes to exactly its loop length: the encoder's delay and padding
// are removed, so the loop point has no gap and no click.
#include "engine/audio/SoundFile.h"
#include "support/BuiltResources.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

struct SoundDecode : ::testing::Test {
    fs::path android = builtResources() / "android";
    bool opened = false;
    int rate = 0, channels = 0;
    Uint16 format = 0;

    void SetUp() override {
        ASSERT_TRUE(fs::is_directory(android)) << android << " is missing: build the \"resources\" target";
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        Mix_Init(MIX_INIT_MP3);
        ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
        opened = true;
        ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
    }
    void TearDown() override {
        if (opened) Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // Seconds of sound in a decoded chunk.
    double seconds(const Mix_Chunk* c) const {
        const int bytesPerFrame = SDL_AUDIO_BITSIZE(format) / 8 * channels;
        return double(c->alen) / bytesPerFrame / rate;
    }
};

// The music: loops whose recipes give their length in beats at a tempo.
const struct Music {
    const char* path;
    double beats, tempo;
} kMusic[] = {
    {"sound/start page.mp3", 32, 104},
    {"sound/1.mp3", 24, 132},
    {"sound/1.background music 2.mp3", 32, 116},
};

bool isMusic(const fs::path& path, const fs::path& android) {
    for (const Music& m : kMusic)
        if (path == android / m.path) return true;
    return false;
}

} // namespace

TEST_F(SoundDecode, EverySoundDecodesToAShortSound) {
    int count = 0;
    for (auto& entry : fs::recursive_directory_iterator(android)) {
        if (entry.path().extension() != ".mp3") continue;
        ++count;
        Mix_Chunk* c = Mix_LoadWAV(entry.path().c_str());
        ASSERT_TRUE(c) << entry.path() << ": " << Mix_GetError();
        EXPECT_GT(seconds(c), 0.05) << entry.path();
        if (!isMusic(entry.path(), android)) {
            EXPECT_LT(seconds(c), 3.0) << entry.path() << " is long";
        }
        Mix_FreeChunk(c);
    }
    EXPECT_GE(count, 8);
}

TEST_F(SoundDecode, EachMusicDecodesToExactlyItsLoop) {
    for (const Music& m : kMusic) {
        Mix_Chunk* c = Mix_LoadWAV((android / m.path).c_str());
        ASSERT_TRUE(c) << m.path << ": " << Mix_GetError();
        EXPECT_NEAR(seconds(c), m.beats * 60 / m.tempo, 2.0 / 1000)
            << m.path << ": encoder delay or padding left in the loop";
        Mix_FreeChunk(c);
    }
}

// The length the silent backend gives a recorded effect, read from the file's headers, is the
// length the sound device plays, to the sample: the encoder's delay and padding are left out of
// both.
TEST_F(SoundDecode, EverySoundsLengthIsReadFromItsHeaders) {
    for (auto& entry : fs::recursive_directory_iterator(android)) {
        if (entry.path().extension() != ".mp3") continue;
        Mix_Chunk* c = Mix_LoadWAV(entry.path().c_str());
        ASSERT_TRUE(c) << entry.path() << ": " << Mix_GetError();
        const auto read = eng::soundFileSeconds(entry.path().string());
        ASSERT_TRUE(read) << entry.path();
        EXPECT_NEAR(*read, seconds(c), 1.0 / rate) << entry.path();
        Mix_FreeChunk(c);
    }
}
