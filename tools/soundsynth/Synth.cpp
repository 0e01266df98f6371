// Additive rendering of a recipe's voices into one buffer, then one peak normalisation.
#include "tools/soundsynth/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace snd {

namespace {

// Renders each voice sample by sample and adds it to one shared float buffer, then scales the
// whole buffer to the recipe's peak and can store it as a WAV file. render fixes the buffer size
// before any voice is added, because addVoice uses that size to wrap or cut. For a sample,
// addVoice takes the wave or noise value and multiplies it by the voice's level and envelope.
// Phases, noise state and filter state belong to one addVoice call, so voices meet only in the
// sum.
constexpr double kTwoPi = 6.283185307179586;

// Envelope level at time t of a voice held for dur seconds.
double envelope(const Envelope& e, double dur, double t) {
    // Level while held. An attack or decay of zero fails its comparison, so neither division can
    // be by zero.
    auto held = [&](double u) {
        if (u < e.attack) {
            const double x = u / e.attack;
            return x * x * (3 - 2 * x); // smooth start, no click
        }
        u -= e.attack;
        if (u < e.decay) return 1 - (1 - e.sustain) * (u / e.decay);
        return e.sustain;
    };
    if (t < dur) return held(t);
    const double r = e.release > 0 ? (t - dur) / e.release : 1;
    if (r >= 1) return 0;
    const double fall = 1 - r;
    // The release starts from the level reached at dur, so a voice shorter than its attack does
    // not jump. With the default envelope, dur 0.1 and t 0.14, r is 0.5 and the level 0.8 * 0.25 =
    // 0.2.
    return held(dur) * fall * fall; // a soft, quickly settling tail
}

double waveAt(Wave w, double phase, const Voice& v, double t) {
    const double s = std::sin(phase);
    switch (w) {
    case Wave::Sine:
        return s;
    case Wave::Triangle:
        // asin spans -pi/2..pi/2, so the factor 2/pi brings the triangle to -1..1.
        return 2 / 3.141592653589793 * std::asin(s);
    case Wave::Square:
        return std::tanh(3 * s) / std::tanh(3.0); // rounded edges: soft, no aliasing buzz
    case Wave::Saw: {
        double sum = 0;
        // Only eight harmonics, so a 1000 Hz saw reaches no higher than 8000 Hz. Their sum peaks
        // near 1.67, which 0.55 brings to about 0.92.
        for (int k = 1; k <= 8; ++k)
            sum += std::sin(k * phase) / k;
        return sum * 0.55;
    }
    case Wave::Fm:
        return std::sin(phase + v.fmIndex * std::exp(-v.fmDecay * t) * std::sin(v.fmRatio * phase));
    case Wave::Noise:
        break;
    }
    return 0;
}

// Deterministic noise so that a rebuild gives the same file.
struct Noise {
    std::uint32_t state;
    double next() {
        // Relies on unsigned wrap-around. The low 8 bits, the least random ones in such a
        // generator, are dropped; the other 24 map to -1 up to just below 1.
        state = state * 1664525u + 1013904223u;
        return double(state >> 8) / double(1u << 24) * 2 - 1;
    }
};

void addVoice(const Recipe& r, const Voice& v, std::size_t voiceIndex, std::vector<float>& out) {
    const double rate = r.rate;
    const std::size_t n = out.size();
    const long start = std::lround(v.at * rate);
    const long count = std::lround((v.dur + v.env.release) * rate);
    // The level is shared among a chord's notes: amp 0.6 with three frequencies gives 0.2 each.
    const double level = v.wave == Wave::Noise || v.freqs.empty() ? v.amp : v.amp / double(v.freqs.size());
    std::vector<double> phases(v.freqs.size(), 0.0);
    // The seed depends on the voice's index, so two equal noise voices get different sequences,
    // while the same recipe renders the same way again.
    Noise noise{std::uint32_t(2166136261u ^ (voiceIndex * 16777619u))};
    double lowpassed = 0;
    for (long k = 0; k < count; ++k) {
        long idx = start + k;
        // In a 2 s loop, a voice starting at 1.9 s and lasting 0.3 s puts its last 0.2 s at the
        // start of the buffer. The buffer has at least one sample, so the modulo is defined.
        if (r.loop)
            idx %= long(n);
        else if (idx >= long(n))
            break;
        const double t = k / rate;
        const double env = envelope(v.env, v.dur, t);
        // Runs from 0 to 1 over the held time and stays at 1 during the release, so a glide has
        // arrived when the voice is let go.
        const double glide = v.dur > 0 ? std::min(t / v.dur, 1.0) : 1.0;
        double sample = 0;
        if (v.wave == Wave::Noise) {
            const double white = noise.next();
            double cutoff = v.cutoff;
            // Glides by equal ratios: from 8000 to 500 Hz, halfway is 8000 * (1/16)^0.5 = 2000 Hz.
            if (v.cutoffTo > 0 && cutoff > 0) cutoff *= std::pow(v.cutoffTo / cutoff, glide);
            if (cutoff > 0) {
                lowpassed += (1 - std::exp(-kTwoPi * cutoff / rate)) * (white - lowpassed);
                sample = lowpassed * 2.5;
            } else {
                sample = white;
            }
        } else {
            // One ratio bends all frequencies, so a chord keeps its intervals. From 440 to 880 Hz,
            // halfway is about 622 Hz.
            const double bend = v.freqTo > 0 ? std::pow(v.freqTo / v.freqs[0], glide) : 1.0;
            const double vib = 1 + v.vibratoDepth * std::sin(kTwoPi * v.vibratoRate * t);
            for (std::size_t i = 0; i < v.freqs.size(); ++i) {
                sample += waveAt(v.wave, phases[i], v, t);
                // The phase is summed step by step, not computed from t, so the wave stays
                // continuous while bend and vibrato change the frequency.
                phases[i] += kTwoPi * v.freqs[i] * bend * vib / rate;
                if (phases[i] > 1e6) phases[i] = std::fmod(phases[i], kTwoPi);
            }
        }
        out[std::size_t(idx)] += float(sample * level * env);
    }
}

} // namespace

std::vector<float> render(const Recipe& r) {
    double length = r.length;
    // Without a set length, the sound lasts until the latest release ends: at 0.5, dur 0.1 and
    // release 0.08 give 0.68 s, or 29988 samples at 44100 Hz.
    if (length <= 0)
        for (const Voice& v : r.voices)
            length = std::max(length, v.at + v.dur + v.env.release);
    std::vector<float> out(std::max<std::size_t>(1, std::size_t(std::lround(length * r.rate))), 0.0f);
    for (std::size_t i = 0; i < r.voices.size(); ++i)
        addVoice(r, r.voices[i], i, out);

    float loudest = 0;
    for (float s : out)
        loudest = std::max(loudest, std::fabs(s));
    // Quiet sounds are raised as well as loud ones lowered, so amp sets the balance between
    // voices, not the final loudness. Silence is skipped, as it would divide by zero.
    if (loudest > 0)
        for (float& s : out)
            s *= float(r.peak) / loudest;
    // Loops get no fade, since it would leave a dip where the end meets the start.
    if (!r.loop) {
        // A few milliseconds of fade at both ends, so a cut voice never clicks.
        const std::size_t fade = std::min<std::size_t>(out.size() / 2, std::size_t(r.rate / 500));
        for (std::size_t i = 0; i < fade; ++i) {
            const float g = float(i) / float(fade);
            out[i] *= g;
            out[out.size() - 1 - i] *= g;
        }
    }
    return out;
}

bool writeWav(const std::string& path, const std::vector<float>& samples, int rate) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    // Writes the lowest byte first by shifting, so the file is little-endian, as WAV requires, on
    // any host.
    auto u32 = [&](std::uint32_t v) {
        unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                              static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
        std::fwrite(b, 1, 4, f);
    };
    auto u16 = [&](std::uint16_t v) {
        unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
        std::fwrite(b, 1, 2, f);
    };
    const std::uint32_t dataBytes = std::uint32_t(samples.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    // Counts what follows this field: 4 bytes of "WAVE", 24 of format chunk, 8 of data header,
    // then the samples.
    u32(36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(std::uint32_t(rate));
    u32(std::uint32_t(rate * 2));
    u16(2);
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(dataBytes);
    for (float s : samples) {
        // Clamping first keeps the value within -32767..32767, so it fits 16 bits; 0.7 becomes
        // 22937.
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    const bool ok = std::ferror(f) == 0;
    // fclose comes first so the file is closed even after a failed write; it also flushes, so a
    // full disk may show up only here.
    return std::fclose(f) == 0 && ok;
}

} // namespace snd
