/*
 * Plays real files through the SDL mixer backend and checks what it reports about effects, music
 * and decoded sizes. The audio driver is chosen by environment variables, which must be set before
 * open(); when that gives no mixer, the fixture skips the case. Effect ids are picked by the tests
 * here, since the backend takes them from its caller. Sound is judged by effectBytes() and not by
 * listening, and refusals by how far the log's error count moves.
 */
#include "engine/audio/MixerAudioBackend.h"
#include "WavFile.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

using namespace eng;

namespace {

// The real mixer backend on SDL's file-writing audio driver, which needs no sound card.
struct MixerAudioBackendTest : ::testing::Test {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("mm_mixer_" + std::to_string(::getpid()));
    // Null when SetUp skipped the case. TearDown runs even then, and resetting a null pointer does
    // nothing.
    std::unique_ptr<MixerAudioBackend> mixer;

    void SetUp() override {
        // The folder must exist before the mixer opens, because SDL creates its output file in it.
        std::filesystem::create_directories(dir);
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", (dir / "out.raw").c_str(), 1);
        std::string error;
        mixer = MixerAudioBackend::open(error);
        if (!mixer) GTEST_SKIP() << "SDL's disk audio driver cannot open here: " << error;
    }
    void TearDown() override {
        // Closes the device first, while its output file and folder are still there.
        mixer.reset();
        ::unsetenv("SDL_AUDIODRIVER");
        ::unsetenv("SDL_DISKAUDIOFILE");
        std::filesystem::remove_all(dir);
    }
    // Returns the full path, which is also the key by which the backend is later told to unload
    // the sound.
    std::string wav(const char* name, double seconds) {
        const std::string p = (dir / name).string();
        writeWav(p, seconds);
        return p;
    }
};

// Stands outside the fixture, whose SetUp would select the disk driver and open a mixer of its
// own.
TEST(MixerAudioBackendOpen, TheDummyDriverMeansNoSound) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    EXPECT_EQ(MixerAudioBackend::open(error), nullptr);
    EXPECT_NE(error.find("dummy"), std::string::npos);
    ::unsetenv("SDL_AUDIODRIVER");
}

TEST_F(MixerAudioBackendTest, EffectsPlayOnChannelsAndStopByTheirId) {
    const std::string loop = wav("loop.wav", 0.5), shot = wav("shot.wav", 0.5);
    // After the path come loop, pitch, pan and volume.
    ASSERT_TRUE(mixer->playEffect(1, loop, true, 1, -1, 0.5f));
    ASSERT_TRUE(mixer->playEffect(2, shot, false, 1, 0.5f, 1));
    EXPECT_TRUE(mixer->isEffectActive(1));
    EXPECT_TRUE(mixer->isEffectActive(2));
    mixer->pauseEffect(1);
    EXPECT_TRUE(mixer->isEffectActive(1)); // paused is still active
    mixer->stopEffect(1);
    EXPECT_FALSE(mixer->isEffectActive(1));
    EXPECT_TRUE(mixer->isEffectActive(2));
    mixer->unloadEffect(shot); // stops what plays it before the sound is freed
    EXPECT_FALSE(mixer->isEffectActive(2));
}

TEST_F(MixerAudioBackendTest, MoreEffectsThanChannelsGetMoreChannels) {
    const std::string shot = wav("shot.wav", 0.5);
    // Looped, so none can end before the second pass and all 40 must hold a channel at once;
    // SDL_mixer's default is 8.
    for (int id = 1; id <= 40; ++id)
        ASSERT_TRUE(mixer->playEffect(id, shot, true, 1, 0, 1)) << id;
    for (int id = 1; id <= 40; ++id)
        EXPECT_TRUE(mixer->isEffectActive(id)) << id;
}

TEST_F(MixerAudioBackendTest, UndecodableFilesAreRefusedWithOneErrorLine) {
    const std::string bad = (dir / "bad.wav").string();
    std::ofstream(bad) << "not a sound";
    // The count runs on from earlier tests, so only the difference belongs to this case.
    const int errors = logCount(LogLevel::Error);
    EXPECT_FALSE(mixer->preloadEffect(bad));
    EXPECT_FALSE(mixer->playEffect(1, bad, false, 1, 0, 1));
    EXPECT_FALSE(mixer->isEffectActive(1));
    EXPECT_FALSE(mixer->playMusic(bad, true, 1));
    EXPECT_FALSE(mixer->isMusicPlaying());
    // The second try as music must add no line, just as preload and play of the same file share
    // one above.
    EXPECT_FALSE(mixer->playMusic(bad, true, 1));
    EXPECT_EQ(logCount(LogLevel::Error) - errors, 2); // once as an effect, once as music
}

TEST_F(MixerAudioBackendTest, AnEffectThatDecodesOverTheLimitIsRefused) {
    const std::string longWav = wav("long.wav", 100); // 17.6 MB once decoded for the device
    const int errors = logCount(LogLevel::Error);
    EXPECT_FALSE(mixer->playEffect(1, longWav, false, 1, 0, 1));
    EXPECT_FALSE(mixer->preloadEffect(longWav));
    EXPECT_EQ(logCount(LogLevel::Error) - errors, 1);
    const std::string clip = wav("clip.wav", 1.0);
    ASSERT_TRUE(mixer->playEffect(2, clip, false, 1, 0, 1));
    ASSERT_TRUE(mixer->playEffect(3, clip, false, 0.01f, 0, 1)); // 100 s at that pitch: played unchanged
    // Equal sizes show that the plain clip is played, as a copy slowed to 0.01 would be about 100
    // times larger.
    EXPECT_EQ(mixer->effectBytes(3), mixer->effectBytes(2));
}

TEST_F(MixerAudioBackendTest, MusicLoopsPausesAndStops) {
    const std::string music = wav("music.wav", 1.0);
    ASSERT_TRUE(mixer->playMusic(music, true, 0.8f));
    EXPECT_TRUE(mixer->isMusicPlaying());
    mixer->pauseMusic();
    EXPECT_FALSE(mixer->isMusicPlaying());
    mixer->resumeMusic();
    EXPECT_TRUE(mixer->isMusicPlaying());
    mixer->stopMusic(true);
    EXPECT_FALSE(mixer->isMusicPlaying());
}

} // namespace

TEST_F(MixerAudioBackendTest, APitchPlaysAResampledCopyOfTheLengthItImplies) {
    const std::string clip = wav("clip.wav", 0.5);
    ASSERT_TRUE(mixer->playEffect(1, clip, false, 1.0f, 0, 1));
    const std::size_t plain = mixer->effectBytes(1);
    ASSERT_GT(plain, 0u);
    struct Case {
        float pitch;
        double lengthRatio;
    };
    int id = 2;
    // The ratio is 1 / pitch, so 1.25 gives 0.8. For 1.004 it would be 0.996, which is within the
    // tolerance of 1.0 whether or not a copy is made.
    for (const Case& c : {Case{2.0f, 0.5}, Case{0.5f, 2.0}, Case{1.25f, 0.8}, Case{1.004f, 1.0}}) {
        ASSERT_TRUE(mixer->playEffect(id, clip, false, c.pitch, 0, 1)) << c.pitch;
        EXPECT_NEAR(static_cast<double>(mixer->effectBytes(id)) / plain, c.lengthRatio, 0.01) << c.pitch;
        mixer->stopEffect(id++);
    }
    mixer->unloadEffect(clip);
    // Zero means that no sound is attached to the id any more.
    EXPECT_EQ(mixer->effectBytes(1), 0u); // unloading stopped it with every pitched copy
}
