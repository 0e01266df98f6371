// A sound recipe: a short text listing the voices of one sound (tones, chords, chirps and
// noise bursts, each with its own envelope) placed on a time line. Parsing only; Synth.h
// turns a recipe into samples. The language is described in docs/resources.md.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace snd {

enum class Wave { Sine, Triangle, Square, Saw, Fm, Noise };

// Attack, decay and release in seconds; sustain is a level 0..1 held until the voice's end.
struct Envelope {
    double attack = 0.005;
    double decay = 0.05;
    double sustain = 0.8;
    double release = 0.08;
};

struct Voice {
    Wave wave = Wave::Sine;
    double at = 0;             // start, seconds
    double dur = 0.1;          // held length, seconds (the release follows it)
    std::vector<double> freqs; // Hz; several for a chord; empty for noise
    double freqTo = 0;         // > 0: every frequency glides to freq * freqTo / freqs[0] (a chirp)
    double amp = 0.5;          // peak level of this voice before the master gain
    Envelope env;
    double vibratoRate = 0;  // Hz
    double vibratoDepth = 0; // fraction of the frequency
    double fmRatio = 2;      // Fm: modulator frequency / carrier frequency
    double fmIndex = 1.5;    // Fm: modulation index at the start; it decays with fmDecay
    double fmDecay = 6;      // Fm: 1/s
    double cutoff = 0;       // Noise: one-pole low-pass in Hz (0 = white)
    double cutoffTo = 0;     // Noise: cutoff glides to this (0 = fixed)
    double pan = 0;          // reserved for stereo; mono output ignores it
};

struct Recipe {
    int rate = 44100;
    double length = 0;  // seconds; 0 = until the last voice has released
    bool loop = false;  // voices that run past the end wrap to the start
    double peak = 0.7;  // the rendered sound is scaled so its loudest sample has this level
    double tempo = 120; // beats per minute, for times written with a "b" suffix
    std::vector<Voice> voices;
};

struct ParseResult {
    std::optional<Recipe> recipe;
    std::string error; // "line N: reason" when recipe is empty
};

ParseResult parseRecipe(const std::string& text);

// A note name ("C4", "F#5", "Bb3", A4 = 440 Hz) or a number of Hz; nullopt if neither.
std::optional<double> parseFrequency(const std::string& text);

} // namespace snd
