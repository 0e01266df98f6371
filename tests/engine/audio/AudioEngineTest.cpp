/*
 * Runs the audio engine against a backend that records calls instead of sounding them, and checks
 * which calls arrive, with which ids, paths and volumes. Each case drives the engine singleton,
 * directly or through an AudioComponent, and then reads the recorder that the engine hands out.
 * The fixture writes real sound files, because names are resolved through FileUtils and a recorded
 * effect lasts as long as its file's sound. Cases about duration replace the recorder's clock with
 * a local variable, so no real time has to pass. The engine, the director and the FileUtils
 * settings are process-wide, so they are destroyed or put back after each case.
 */
#include "engine/audio/AudioEngine.h"
#include "WavFile.h"
#include "engine/audio/AudioComponent.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace eng;
using Op = RecordingAudioBackend::Op;

namespace {

// Three short sound files in a temporary resource folder, found through the search paths.
struct AudioTest : ::testing::Test {
    // The process id keeps test programs that run side by side out of each other's folder. Cases
    // within one process share the path, which works because TearDown removes it.
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("mm_audio_" + std::to_string(::getpid()));
    // FileUtils settings from before the case, put back in TearDown so that later tests in the
    // process find their own files.
    std::vector<std::string> savedPaths;
    std::string savedRoot;
    AudioEngine* audio = nullptr;
    // Fetched from the engine in SetUp and not freed here; neither pointer may be used once
    // TearDown has destroyed the engine.
    RecordingAudioBackend* rec = nullptr;

    void SetUp() override {
        std::filesystem::create_directories(root / "sounds");
        // The content is WAV whatever the extension says, so the length of pop.mp3 has to be read
        // from its bytes and not judged by its name.
        writeWav((root / "sounds/pop.mp3").string(), 0.5);
        writeWav((root / "sounds/stir.wav").string(), 1.0);
        writeWav((root / "sounds/music.mp3").string(), 2.0);
        FileUtils& fu = FileUtils::getInstance();
        savedPaths = fu.getSearchPaths();
        savedRoot = fu.getResourceRoot();
        fu.setResourceRoot(root.string());
        // Taken relative to the resource root, so "pop.mp3" resolves to root/sounds/pop.mp3, the
        // same path that full() builds for the comparisons.
        fu.setSearchPaths({"sounds/"});
        // Comes before getInstance(), so that the engine this case uses has the recorder; the
        // assertion below ends the case if it does not.
        AudioEngine::useSilentBackend();
        audio = AudioEngine::getInstance();
        rec = audio->getRecorder();
        ASSERT_NE(rec, nullptr);
        // Drops whatever starting the engine recorded, so the exact call counts in the cases begin
        // at zero.
        rec->clearCalls();
    }
    void TearDown() override {
        AudioEngine::destroyInstance();
        Director::destroyInstance();
        FileUtils& fu = FileUtils::getInstance();
        fu.setResourceRoot(savedRoot);
        fu.setSearchPaths(savedPaths);
        // The folder goes last, when the engine is gone and the search paths no longer point into
        // it.
        std::filesystem::remove_all(root);
    }
    std::string full(const std::string& name) const { return (root / "sounds" / name).string(); }
};

TEST_F(AudioTest, EffectsGetDistinctIdsAndCarryTheirArgumentsToTheBackend) {
    const int a = audio->playEffect("pop.mp3");
    const int b = audio->playEffect("stir.wav", true, 1.5f, -0.25f, 0.5f);
    EXPECT_GE(a, 0);
    EXPECT_GE(b, 0);
    EXPECT_NE(a, b);

    // Calls come back in the order they were made, so index 0 belongs to a and index 1 to b. The
    // size is asserted first because the lines after it index into the list.
    const auto plays = rec->callsOf(Op::PlayEffect);
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].id, a);
    // The backend receives the resolved path, not the short name that was asked for.
    EXPECT_EQ(plays[0].path, full("pop.mp3"));
    EXPECT_FALSE(plays[0].loop);
    EXPECT_FLOAT_EQ(plays[0].volume, 1.0f);
    EXPECT_EQ(plays[1].id, b);
    EXPECT_TRUE(plays[1].loop);
    EXPECT_FLOAT_EQ(plays[1].pitch, 1.5f);
    EXPECT_FLOAT_EQ(plays[1].pan, -0.25f);
    EXPECT_FLOAT_EQ(plays[1].volume, 0.5f);
}

TEST_F(AudioTest, PauseResumeAndStopActOnTheEffectWithThatIdOnly) {
    const int loop = audio->playEffect("stir.wav", true);
    // A second effect that must stay untouched, which shows that the calls go by id and not to
    // whatever is playing.
    const int other = audio->playEffect("pop.mp3");

    audio->pauseEffect(loop);
    audio->pauseEffect(loop); // already paused: not passed on twice
    EXPECT_TRUE(audio->isEffectPaused(loop));
    EXPECT_FALSE(audio->isEffectPaused(other));
    audio->resumeEffect(loop);
    audio->resumeEffect(other); // not paused: nothing to resume
    audio->stopEffect(loop);
    audio->stopEffect(loop); // gone: a second stop does nothing

    EXPECT_FALSE(audio->isEffectActive(loop));
    EXPECT_TRUE(audio->isEffectActive(other));
    // Two calls of each kind were made above but one of each is expected, since the engine passes
    // on only those that change something.
    ASSERT_EQ(rec->callsOf(Op::PauseEffect).size(), 1u);
    ASSERT_EQ(rec->callsOf(Op::ResumeEffect).size(), 1u);
    ASSERT_EQ(rec->callsOf(Op::StopEffect).size(), 1u);
    EXPECT_EQ(rec->callsOf(Op::PauseEffect)[0].id, loop);
    EXPECT_EQ(rec->callsOf(Op::ResumeEffect)[0].id, loop);
    EXPECT_EQ(rec->callsOf(Op::StopEffect)[0].id, loop);
}

TEST_F(AudioTest, AllEffectsPauseResumeAndStopTogether) {
    const int a = audio->playEffect("pop.mp3");
    const int b = audio->playEffect("stir.wav", true);
    // Same file as a, so only the id can tell the finished effect from the one still playing.
    const int ended = audio->playEffect("pop.mp3");
    rec->finishEffect(ended); // reached its end by itself: not paused, resumed or stopped

    audio->pauseAllEffects();
    EXPECT_TRUE(audio->isEffectPaused(a));
    EXPECT_TRUE(audio->isEffectPaused(b));
    audio->resumeAllEffects();
    EXPECT_FALSE(audio->isEffectPaused(a));
    audio->stopAllEffects();

    EXPECT_FALSE(audio->isEffectActive(a));
    EXPECT_FALSE(audio->isEffectActive(b));
    EXPECT_EQ(rec->activeEffectCount(), 0u);
    // Two calls per operation, one for a and one for b; a third would mean the finished effect was
    // still being tracked.
    for (Op op : {Op::PauseEffect, Op::ResumeEffect, Op::StopEffect}) {
        const auto calls = rec->callsOf(op);
        ASSERT_EQ(calls.size(), 2u);
        for (const auto& c : calls)
            EXPECT_NE(c.id, ended);
    }
}

TEST_F(AudioTest, AMissingFileGivesNoIdAndOneLogLine) {
    int warnings = 0;
    // The sink refers to a local variable, so it has to be removed before the test returns. Only
    // EXPECTs stand in between, as a failing ASSERT would return early and leave it installed.
    setLogSink([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Warning && line.find("nothing.mp3") != std::string::npos) ++warnings;
    });
    EXPECT_EQ(audio->playEffect("nothing.mp3"), AudioEngine::INVALID_ID);
    EXPECT_EQ(audio->playEffect("nothing.mp3", true), AudioEngine::INVALID_ID);
    audio->playBackgroundMusic("nothing.mp3");
    setLogSink({});

    // Three requests, two as an effect and one as music, share a single warning for the name.
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(audio->getMissingFiles().count("nothing.mp3"));
    EXPECT_TRUE(rec->callsOf(Op::PlayEffect).empty());
    EXPECT_TRUE(rec->callsOf(Op::PlayMusic).empty());
    audio->stopEffect(AudioEngine::INVALID_ID); // harmless
    EXPECT_TRUE(rec->callsOf(Op::StopEffect).empty());
}

TEST_F(AudioTest, BackgroundMusicLoopsPausesResumesAndStops) {
    // Set before anything plays, so the value has to be remembered and handed over with the play
    // call, as checked below.
    audio->setBackgroundMusicVolume(0.8f);
    audio->playBackgroundMusic("music.mp3");
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(rec->currentMusic(), full("music.mp3"));
    const auto play = rec->callsOf(Op::PlayMusic);
    ASSERT_EQ(play.size(), 1u);
    EXPECT_TRUE(play[0].loop);
    EXPECT_FLOAT_EQ(play[0].volume, 0.8f);

    audio->pauseBackgroundMusic();
    // Paused music counts as not playing, whereas a paused effect still counts as active.
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(rec->currentMusic(), "");
}

TEST_F(AudioTest, VolumesReachPlayingEffectsAndMuteSilencesEverythingButKeepsTheCalls) {
    audio->playBackgroundMusic("music.mp3");
    const int a = audio->playEffect("stir.wav", true, 1, 0, 0.5f);
    audio->setEffectsVolume(0.5f);
    auto vols = rec->callsOf(Op::SetEffectVolume);
    ASSERT_EQ(vols.size(), 1u);
    EXPECT_EQ(vols[0].id, a);
    EXPECT_FLOAT_EQ(vols[0].volume, 0.25f); // effects volume times the effect's gain

    audio->setMute(true);
    // Muting sends volume 0 to the effect already playing, and the music goes silent the same way.
    EXPECT_FLOAT_EQ(rec->callsOf(Op::SetEffectVolume).back().volume, 0.0f);
    EXPECT_FLOAT_EQ(rec->musicVolume(), 0.0f);
    const int b = audio->playEffect("pop.mp3");
    // An effect started while muted still gets an id and a recorded play call at volume 0, so
    // unmuting can bring it up later.
    EXPECT_GE(b, 0);
    EXPECT_FLOAT_EQ(rec->callsOf(Op::PlayEffect).back().volume, 0.0f);
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 0.5f); // the setting itself is kept

    audio->setMute(false);
    EXPECT_FLOAT_EQ(rec->musicVolume(), 1.0f);
    // back() sees only the latest call, so this expects b, started later, to be updated after a,
    // whose own volume would be 0.5 x 0.5 = 0.25.
    EXPECT_FLOAT_EQ(rec->callsOf(Op::SetEffectVolume).back().volume, 0.5f); // b: 0.5 x gain 1
}

TEST_F(AudioTest, UnloadingAnEffectForgetsTheEffectsPlayingIt) {
    audio->preloadEffect("pop.mp3");
    EXPECT_TRUE(rec->preloadedEffects().count(full("pop.mp3")));
    const int a = audio->playEffect("pop.mp3", true);
    const int b = audio->playEffect("stir.wav", true);
    audio->unloadEffect("pop.mp3");
    EXPECT_FALSE(rec->preloadedEffects().count(full("pop.mp3")));
    // Pausing everything reveals which effects the engine still knows: a was dropped with its file
    // and cannot become paused, while b can.
    audio->pauseAllEffects();
    EXPECT_FALSE(audio->isEffectPaused(a));
    EXPECT_TRUE(audio->isEffectPaused(b));
}

// A recorded effect lasts as long as its sound would play: its length over the pitch, with the
// time it spends paused not counted. Loops play until stopped; a file whose length cannot be
// read ends at once.
TEST_F(AudioTest, RecordedEffectsEndAfterTheirSoundsLength) {
    // The name resolves and the play is accepted, but no length can be read from the content.
    std::ofstream(root / "sounds/odd.mp3") << "not a sound";
    double now = 0;
    // Time is this variable, in seconds, and moves only when the loop below sets it.
    rec->setClock([&] { return now; });
    struct Case {
        const char* file;
        bool loop;
        float pitch;
        double pausedAt, pausedFor; // pausedFor 0: never paused
        double endsAfter;           // negative: still playing at the end
    };
    // The end is length over pitch plus the pause. stir.wav at pitch 2 lasts 1.0 / 2 = 0.5 s.
    // pop.mp3 paused at 0.2 plays 0.2 s, waits until 3.2 and then plays its remaining 0.3 s,
    // ending at 3.5.
    const Case cases[] = {
        {"pop.mp3", false, 1.0f, 0, 0, 0.5},     {"stir.wav", false, 1.0f, 0, 0, 1.0},
        {"stir.wav", false, 2.0f, 0, 0, 0.5},    {"stir.wav", false, 0.5f, 0, 0, 2.0},
        {"pop.mp3", false, 1.0f, 0.2, 3.0, 3.5}, {"stir.wav", true, 1.0f, 0, 0, -1},
        {"stir.wav", true, 1.0f, 0.5, 1.0, -1},  {"odd.mp3", false, 1.0f, 0, 0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " pitch " + std::to_string(c.pitch) + (c.loop ? " loop" : ""));
        // The clock is never set back between cases, so each one measures from its own start.
        const double start = now;
        const int id = audio->playEffect(c.file, c.loop, c.pitch);
        ASSERT_GE(id, 0);
        const double step = 0.05;
        // Steps t and the clock together, so inside the body the recorder's time is start + t. Six
        // seconds lie well past the latest end, 3.5.
        for (double t = 0; t < 6; t += step, now = start + t) {
            // t is a sum of rounded steps and may miss 0.2 by a hair, so the times match within
            // half a step, which picks out a single pass of the loop.
            if (c.pausedFor > 0 && std::abs(t - c.pausedAt) < step / 2) audio->pauseEffect(id);
            if (c.pausedFor > 0 && std::abs(t - c.pausedAt - c.pausedFor) < step / 2) audio->resumeEffect(id);
            // Within half a step of the end neither flag is set and nothing is checked. For an end
            // at 0.5 the effect must be active up to 0.45 and over from 0.55.
            const bool playing = c.endsAfter < 0 || t < c.endsAfter - step / 2;
            const bool over = c.endsAfter >= 0 && t > c.endsAfter + step / 2;
            if (playing || over) {
                ASSERT_EQ(audio->isEffectActive(id), playing) << "at " << t;
            }
        }
        // Needed for the loops, which would otherwise play on into the next case; for the effects
        // that have ended it changes nothing.
        audio->stopEffect(id);
        EXPECT_FALSE(audio->isEffectActive(id));
    }
}

// A long session that plays a sound on every tap keeps a bounded record: effects that ended are
// forgotten, so setting the volume before each one touches only those still playing, and only
// the latest calls are kept.
TEST_F(AudioTest, ALongSessionKeepsTheRecordSmall) {
    double now = 0;
    rec->setClock([&] { return now; });
    // Sounds of 1.0 s and 0.5 s take turns, one every 0.25 s, so a few overlap at any moment while
    // 3000 are started in all.
    for (int i = 0; i < 3000; ++i, now += 0.25) {
        audio->setEffectsVolume(0.8f);
        ASSERT_GE(audio->playEffect(i % 2 ? "pop.mp3" : "stir.wav"), 0);
    }
    // The clock now stands at 750. The sounds begun at 749.75 and 749.5 still play and the one
    // begun at 749.0 is just ending, so 4 leaves some room.
    EXPECT_LE(rec->activeEffectCount(), 4u);
    EXPECT_LE(rec->calls().size(), RecordingAudioBackend::kMaxCalls);
    const auto& last = rec->calls().back();
    EXPECT_EQ(last.op, Op::PlayEffect);
    // The last pass has i = 2999, which is odd and therefore played pop.mp3.
    EXPECT_EQ(last.path, full("pop.mp3")); // the latest call is there
    int volumesSinceLastPlay = 0;
    // Walks back from the call before the last play to the play before that, counting the volume
    // calls that the last setEffectsVolume caused.
    for (auto it = rec->calls().rbegin() + 1; it != rec->calls().rend() && it->op != Op::PlayEffect; ++it)
        volumesSinceLastPlay += it->op == Op::SetEffectVolume;
    EXPECT_LE(volumesSinceLastPlay, 4);
}

// An effect is decoded whole into memory: a file that would decode to more than the limit is
// refused before any backend decodes it, with one line however often it is asked for.
TEST_F(AudioTest, AnEffectTooLongToDecodeIsRefusedWithOneLine) {
    // On disk the file is only 22050 x 2 x 100 bytes, about 4.4 MB, so the limit concerns the
    // decoded size and not the file's.
    writeWav((root / "sounds/long.wav").string(), 100); // 100 s: 17.6 MB decoded
    std::vector<std::string> lines;
    setLogSink([&](LogLevel level, const std::string& line) {
        // Collects everything above Info, so an extra line at any other level would also break the
        // count of one.
        if (level != LogLevel::Info) lines.push_back(line);
    });
    EXPECT_EQ(audio->playEffect("long.wav"), AudioEngine::INVALID_ID);
    audio->preloadEffect("long.wav");
    EXPECT_EQ(audio->playEffect("long.wav", true), AudioEngine::INVALID_ID);
    EXPECT_GE(audio->playEffect("pop.mp3"), 0);
    setLogSink({});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("long.wav"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("too long"), std::string::npos) << lines[0];
    // The single play is pop.mp3, which shows that a refusal does not hold up other files.
    EXPECT_EQ(rec->callsOf(Op::PlayEffect).size(), 1u);
    EXPECT_TRUE(rec->callsOf(Op::PreloadEffect).empty());
}

// ---- the component ----------------------------------------------------------

TEST_F(AudioTest, ComponentPlaysItsFileAndControlsTheEffectItStarted) {
    AudioComponent* sound = AudioComponent::create("stir.wav", true, 0.6f);
    EXPECT_EQ(sound->getName(), "Audio");
    EXPECT_EQ(sound->getEffectId(), AudioEngine::INVALID_ID);

    const int id = sound->play();
    EXPECT_EQ(sound->getEffectId(), id);
    const auto play = rec->callsOf(Op::PlayEffect).back();
    EXPECT_EQ(play.path, full("stir.wav"));
    EXPECT_TRUE(play.loop);
    EXPECT_FLOAT_EQ(play.volume, 0.6f);

    sound->pause();
    EXPECT_TRUE(audio->isEffectPaused(id));
    sound->resume();
    EXPECT_FALSE(audio->isEffectPaused(id));
    sound->stop();
    // Stopping also clears the held id, so later calls on the component have no old effect to act
    // on.
    EXPECT_EQ(sound->getEffectId(), AudioEngine::INVALID_ID);
    EXPECT_FALSE(audio->isEffectActive(id));
}

TEST_F(AudioTest, ComponentNeverLeavesALoopBehind) {
    RefPtr<Node> node = Node::create();
    AudioComponent* sound = AudioComponent::create("stir.wav", true);
    ASSERT_TRUE(node->addComponent(sound));
    // Found under "Audio" although the test never set a name: it is the component's own default.
    EXPECT_EQ(node->getComponent("Audio"), sound);

    const int first = sound->play();
    const int second = sound->play(); // the first loop is stopped, not orphaned
    EXPECT_FALSE(audio->isEffectActive(first));
    EXPECT_TRUE(audio->isEffectActive(second));

    // Removing the component has to stop its loop, as nothing else holds the id needed to do so.
    node->removeComponent("Audio");
    EXPECT_FALSE(audio->isEffectActive(second));
}

TEST_F(AudioTest, ComponentOneShotsOverlapAndAMissingFileGivesNoId) {
    AudioComponent* sound = AudioComponent::create("pop.mp3");
    const int first = sound->play();
    const int second = sound->play();
    // Without looping, a second play leaves the first to finish; only loops are replaced.
    EXPECT_TRUE(audio->isEffectActive(first));
    EXPECT_TRUE(audio->isEffectActive(second));

    sound->setFile("absent.mp3");
    EXPECT_EQ(sound->play(), AudioEngine::INVALID_ID);
    // The failed play also clears the id of the second effect, which is why the pause below
    // reaches nothing although both effects may still be playing.
    EXPECT_EQ(sound->getEffectId(), AudioEngine::INVALID_ID);
    sound->pause(); // nothing to act on
    EXPECT_TRUE(rec->callsOf(Op::PauseEffect).empty());
}

} // namespace
