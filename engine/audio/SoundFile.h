// How long a sound file plays, read from its headers without decoding it (libsndfile): a WAV
// from its format and data chunks, an MP3 from the frame count of its Xing/Info header or its
// frames, less the encoder's delay and padding, as the sound device plays it. Files libsndfile
// cannot make sense of have no known length. Results are kept per file until the file changes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// Effects are decoded whole into memory: one that would take more than this once decoded
// (about 95 seconds) is refused. Music is streamed and has no such limit.
constexpr std::uint64_t kMaxEffectBytes = 16u << 20;

// Seconds of sound in the file at `fullPath`; nullopt when unknown.
std::optional<double> soundFileSeconds(const std::string& fullPath);
// The same for a whole file's bytes.
std::optional<double> soundDataSeconds(std::string_view bytes);

// Bytes `seconds` of sound take once decoded for the sound device (44.1 kHz, 16-bit stereo).
std::uint64_t decodedSoundBytes(double seconds);

} // namespace eng
