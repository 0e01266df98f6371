// The sound recipe language and its renderer: note names, errors with their line, exact
// lengths, beats, rests, peak level, seamless loops and the WAV header.
#include "tools/soundsynth/Synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

using namespace snd;

namespace {

// A parse error fails the test here with its message, yet the caller still gets an empty Recipe to
// work on, because EXPECT goes on and the optional is not dereferenced.
Recipe parsed(const std::string& text) {
    ParseResult r = parseRecipe(text);
    EXPECT_TRUE(r.recipe) << r.error;
    return r.recipe.value_or(Recipe{});
}

// The largest jump between neighbouring samples, whatever its direction; 0 for fewer than two
// samples.
float largestStep(const std::vector<float>& s) {
    float step = 0;
    for (std::size_t i = 1; i < s.size(); ++i)
        step = std::max(step, std::fabs(s[i] - s[i - 1]));
    return step;
}

} // namespace

TEST(SoundRecipe, FrequenciesFromNoteNamesAndHertz) {
    struct Case {
        const char* text;
        double hz;
    };
    // The notes follow equal temperament from A4 = 440 Hz: C4 lies nine semitones lower, 440 *
    // 2^(-9/12) = 261.6256. A lower-case letter counts as the same note, and a bare number is
    // taken as hertz.
    for (const Case& c : {Case{"A4", 440.0}, Case{"C4", 261.6256}, Case{"F#5", 739.9888},
                          Case{"Bb3", 233.0819}, Case{"a5", 880.0}, Case{"523.25", 523.25}}) {
        auto hz = parseFrequency(c.text);
        // ASSERT rather than EXPECT, since the next line dereferences the optional.
        ASSERT_TRUE(hz) << c.text;
        EXPECT_NEAR(*hz, c.hz, 0.01) << c.text;
    }
    // Refused are letters outside the scale, notes without a proper octave, and hertz values that
    // are zero, negative or as high as 25000.
    for (const char* bad : {"H4", "C", "C#", "C44", "0", "-5", "25000", "4C", ""})
        EXPECT_FALSE(parseFrequency(bad)) << bad;
}

TEST(SoundRecipe, ErrorsNameTheLineAndTheReason) {
    struct Case {
        const char* text;
        const char* error;
    };
    for (const Case& c : {
             Case{"tone at=0 dur=0.1 freq=A4\nbuzz at=0", "line 2: unknown word \"buzz\""},
             Case{"# comment\n\ntone at=0 dur=0.1 freq=Q4", "line 3: \"Q4\" is neither"},
             Case{"tone at=0 dur=0.1 freq=A4 amp=2", "line 1: \"amp\" needs a number in [0, 1]"},
             Case{"tone at=-1 dur=0.1 freq=A4", "line 1: \"at\" needs a time >= 0"},
             Case{"tone at=0 dur=0.1 freq=A4 wave=organ", "line 1: unknown wave \"organ\""},
             Case{"tone at=0 dur=0.1 freq=A4,C5", "line 1: tone takes one frequency"},
             Case{"chirp at=0 dur=0.1 freq=A4", "line 1: chirp needs to=..."},
             Case{"noise at=0 dur=0.1 freq=A4", "line 1: noise takes no \"freq\""},
             Case{"seq at=0 notes=A4,B4", "line 1: seq needs notes=... and step=..."},
             Case{"tone at=0 dur=0.1 freq=A4 loud", "line 1: expected key=value"},
             Case{"rate 100\ntone at=0 dur=0.1 freq=A4", "line 1: rate must be"},
             Case{"loop\ntone at=0 dur=0.1 freq=A4", "a loop needs a length"},
             Case{"# nothing\n", "no voices"},
         }) {
        ParseResult r = parseRecipe(c.text);
        EXPECT_FALSE(r.recipe) << c.text;
        // The expected text may stand anywhere in the message, so wording after the reason can
        // change without breaking the test.
        EXPECT_NE(r.error.find(c.error), std::string::npos) << "got: " << r.error;
    }
}

TEST(SoundRecipe, BeatsFollowTheTempoAndSequencesSkipRests) {
    // At tempo 120 a beat lasts 0.5 s, so the sequence starts at 0.5 s with steps of 0.25 s. C4
    // sounds at 0.5, the rest takes 0.75 and E4 falls on 1.0.
    Recipe r = parsed("tempo 120\nseq at=1b step=0.5b dur=0.25b notes=C4,-,E4 wave=triangle amp=0.3\n");
    ASSERT_EQ(r.voices.size(), 2u);
    EXPECT_DOUBLE_EQ(r.voices[0].at, 0.5);
    EXPECT_DOUBLE_EQ(r.voices[1].at, 1.0); // the rest kept its place
    EXPECT_DOUBLE_EQ(r.voices[1].dur, 0.125);
    EXPECT_EQ(r.voices[1].wave, Wave::Triangle);
    EXPECT_NEAR(r.voices[1].freqs.at(0), 329.63, 0.01);
}

TEST(SoundRecipe, SharpsInNoteNamesAreNoComments) {
    Recipe r = parsed(
        "# a tune\nseq at=0 step=0.5 dur=0.25 notes=F#5,C#4 # two sharps\nchord at=1 dur=1 freq=F#3,A3\n");
    // Two voices come from the sequence and one from the chord, which keeps its notes together in
    // the freqs of a single voice.
    ASSERT_EQ(r.voices.size(), 3u);
    EXPECT_NEAR(r.voices[0].freqs.at(0), 739.99, 0.01);
    EXPECT_NEAR(r.voices[1].freqs.at(0), 277.18, 0.01);
    EXPECT_NEAR(r.voices[2].freqs.at(0), 185.00, 0.01);
}

TEST(SoundRender, LengthIsExactOrRunsToTheLastRelease) {
    // The length wins over the 2 s tone: 0.5 s at 8000 samples a second gives 4000.
    Recipe fixed = parsed("rate 8000\nlength 0.5\ntone at=0 dur=2 freq=A4\n");
    EXPECT_EQ(render(fixed).size(), 4000u);
    // The release comes on top of dur: 0.25 + 0.5 + 0.25 = 1 s, thus 8000 samples.
    Recipe open = parsed("rate 8000\ntone at=0.25 dur=0.5 freq=A4 release=0.25\n");
    EXPECT_EQ(render(open).size(), 8000u);
}

TEST(SoundRender, ScaledToThePeakAndSilentAtBothEnds) {
    Recipe r = parsed("peak 0.5\nchord at=0 dur=0.2 freq=C4,E4,G4 wave=square amp=1\n");
    std::vector<float> s = render(r);
    float loudest = 0;
    for (float v : s)
        loudest = std::max(loudest, std::fabs(v));
    EXPECT_NEAR(loudest, 0.5f, 0.01f);
    // Exact zeros, since a sound that starts or stops away from zero clicks.
    EXPECT_EQ(s.front(), 0.0f);
    EXPECT_EQ(s.back(), 0.0f);
}

TEST(SoundRender, LoopWrapsTailsSoTheJoinIsSmooth) {
    // A note held across the end of a 0.5 s loop: its second half must sound at the start,
    // and playing the loop twice in a row must not jump at the join.
    Recipe r = parsed("rate 8000\nlength 0.5\nloop\ntone at=0.3 dur=0.4 freq=200 release=0.05 attack=0.01\n");
    // The tone ends at 0.3 + 0.4 + 0.05 = 0.75 s, so its last 0.25 s wraps to the start. The 800
    // samples checked below are the first 0.1 s, where the note is still held at full level.
    std::vector<float> once = render(r);
    ASSERT_EQ(once.size(), 4000u);
    EXPECT_GT(std::fabs(*std::max_element(once.begin(), once.begin() + 800)), 0.3f);
    std::vector<float> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    // A jump at the join would be a step that the single pass does not contain; the 1% leaves room
    // for a slightly steeper but smooth join.
    EXPECT_LE(largestStep(twice), largestStep(once) * 1.01f);

    r.loop = false; // the same sound cut at the end instead
    std::vector<float> cut = render(r);
    EXPECT_LT(std::fabs(*std::max_element(cut.begin(), cut.begin() + 800)), 1e-6f);
}

TEST(SoundRender, NoiseIsTheSameOnEveryBuild) {
    Recipe r = parsed("noise at=0 dur=0.1 cutoff=2000 cutoffto=500\n");
    // Compared sample for sample without tolerance, so noise that carried its random state from
    // one render into the next would fail.
    EXPECT_EQ(render(r), render(r));
}

TEST(SoundWav, HeaderDescribesMono16BitPcm) {
    const auto path =
        std::filesystem::temp_directory_path() / ("mm_synth_" + std::to_string(::getpid()) + ".wav");
    ASSERT_TRUE(writeWav(path.string(), {0.0f, 1.0f, -1.0f}, 22050));
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    // A header of 44 bytes and three samples of two bytes; the reads at fixed offsets below rely
    // on this size.
    ASSERT_EQ(b.size(), 44u + 6u);
    // WAV numbers are little-endian, so the bytes are joined by hand, lowest first, whatever the
    // byte order of the machine.
    auto u32 = [&](std::size_t at) {
        return std::uint32_t(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | b[at + 3] << 24);
    };
    auto i16 = [&](std::size_t at) { return std::int16_t(b[at] | b[at + 1] << 8); };
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(u32(24), 22050u);
    EXPECT_EQ(i16(22), 1);  // channels
    EXPECT_EQ(i16(34), 16); // bits
    EXPECT_EQ(u32(40), 6u);
    EXPECT_EQ(i16(44), 0);
    // Full scale is symmetric: 1 and -1 become 32767 and -32767, and -32768 is not used.
    EXPECT_EQ(i16(46), 32767);
    EXPECT_EQ(i16(48), -32767);
    EXPECT_FALSE(writeWav("/nonexistent-folder/x.wav", {0.0f}, 8000));
}
