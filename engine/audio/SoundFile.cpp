// Header readers for the lengths of WAV and MP3 files. Only the bytes that
// describe the sound are read: a WAV's chunk headers, an MP3's frame headers.
#include "engine/audio/SoundFile.h"

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace eng {

namespace {

namespace fs = std::filesystem;

std::uint32_t le32(const unsigned char* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24;
}
std::uint32_t be32(const unsigned char* p) {
    return std::uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
}

// Reads `n` bytes at `at`; false when the file is shorter.
bool readAt(std::istream& in, std::uint64_t at, unsigned char* out, std::size_t n) {
    in.clear();
    in.seekg(static_cast<std::streamoff>(at));
    return in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(n)) &&
           in.gcount() == static_cast<std::streamsize>(n);
}

std::optional<double> wavSeconds(std::istream& in, std::uint64_t fileSize) {
    unsigned char h[12];
    if (!readAt(in, 0, h, 12) || std::memcmp(h, "RIFF", 4) != 0 || std::memcmp(h + 8, "WAVE", 4) != 0)
        return std::nullopt;
    std::uint32_t byteRate = 0;
    for (std::uint64_t at = 12; at + 8 <= fileSize;) {
        unsigned char c[16];
        if (!readAt(in, at, c, 8)) break;
        const std::uint64_t size = le32(c + 4);
        if (std::memcmp(c, "fmt ", 4) == 0 && size >= 16 && readAt(in, at + 8, c, 16)) {
            byteRate = le32(c + 8);
        } else if (std::memcmp(c, "data", 4) == 0) {
            if (byteRate == 0) return std::nullopt;
            // A streamed file may leave the size open: the data then runs to the end.
            const std::uint64_t bytes = std::min(size, fileSize - (at + 8));
            return static_cast<double>(bytes) / byteRate;
        }
        at += 8 + size + (size & 1);
    }
    return std::nullopt;
}

struct MpegFrame {
    std::uint32_t bytes = 0, samples = 0, rate = 0;
    bool mpeg1 = false, mono = false;
};

// The frame whose 4-byte header is `h`, or nullopt when it is no valid header.
std::optional<MpegFrame> mpegFrame(const unsigned char* h) {
    if (h[0] != 0xff || (h[1] & 0xe0) != 0xe0) return std::nullopt;
    const int version = (h[1] >> 3) & 3; // 0: 2.5, 2: 2, 3: 1
    const int layer = (h[1] >> 1) & 3;   // 1: III, 2: II, 3: I
    const int bitrateIndex = h[2] >> 4, rateIndex = (h[2] >> 2) & 3, padding = (h[2] >> 1) & 1;
    if (version == 1 || layer == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return std::nullopt;
    static constexpr std::array<std::array<int, 15>, 5> kbps = {{
        {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448}, // MPEG-1 layer I
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},    // MPEG-1 layer II
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},     // MPEG-1 layer III
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},    // MPEG-2 layer I
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},         // MPEG-2 layers II, III
    }};
    static constexpr std::array<std::uint32_t, 3> rates = {44100, 48000, 32000};
    MpegFrame f;
    f.mpeg1 = version == 3;
    f.rate = rates[rateIndex] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
    f.mono = (h[3] >> 6) == 3;
    const int table = f.mpeg1 ? 3 - layer : layer == 3 ? 3 : 4;
    const std::uint32_t bitrate = kbps[table][bitrateIndex] * 1000u;
    if (layer == 3) {
        f.samples = 384;
        f.bytes = (12 * bitrate / f.rate + padding) * 4;
    } else {
        f.samples = layer == 1 && !f.mpeg1 ? 576 : 1152;
        f.bytes = f.samples / 8 * bitrate / f.rate + padding;
    }
    return f;
}

std::optional<double> mp3Seconds(std::istream& in, std::uint64_t fileSize) {
    unsigned char h[10];
    std::uint64_t at = 0;
    // An ID3v2 tag in front: its size is four 7-bit bytes, plus a footer when flagged.
    if (readAt(in, 0, h, 10) && std::memcmp(h, "ID3", 3) == 0)
        at = 10 +
             (std::uint64_t(h[6] & 0x7f) << 21 | (h[7] & 0x7f) << 14 | (h[8] & 0x7f) << 7 | (h[9] & 0x7f)) +
             ((h[5] & 0x10) ? 10 : 0);
    if (!readAt(in, at, h, 4)) return std::nullopt;
    const auto first = mpegFrame(h);
    if (!first) return std::nullopt;
    // A Xing or Info header in the first frame counts the frames of the whole file.
    const std::uint64_t sideInfo = first->mpeg1 ? (first->mono ? 17 : 32) : (first->mono ? 9 : 17);
    unsigned char x[12];
    if (readAt(in, at + 4 + sideInfo, x, 12) &&
        (std::memcmp(x, "Xing", 4) == 0 || std::memcmp(x, "Info", 4) == 0) && (be32(x + 4) & 1))
        return static_cast<double>(be32(x + 8)) * first->samples / first->rate;
    // Otherwise every frame is counted, up to the first bytes that are not one.
    std::uint64_t samples = 0;
    while (at + 4 <= fileSize && readAt(in, at, h, 4)) {
        const auto f = mpegFrame(h);
        if (!f || f->bytes < 4) break;
        samples += f->samples;
        at += f->bytes;
    }
    if (samples == 0) return std::nullopt;
    return static_cast<double>(samples) / first->rate;
}

std::optional<double> streamSeconds(std::istream& in, std::uint64_t size) {
    std::optional<double> seconds = wavSeconds(in, size);
    return seconds ? seconds : mp3Seconds(in, size);
}

struct Known {
    std::uintmax_t size;
    fs::file_time_type written;
    std::optional<double> seconds;
};

} // namespace

std::optional<double> soundFileSeconds(const std::string& fullPath) {
    static std::map<std::string, Known> known;
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(fullPath, ec);
    if (ec) return std::nullopt;
    const fs::file_time_type written = fs::last_write_time(fullPath, ec);
    if (auto it = known.find(fullPath);
        it != known.end() && it->second.size == size && it->second.written == written)
        return it->second.seconds;
    std::ifstream in(fullPath, std::ios::binary);
    const std::optional<double> seconds = in ? streamSeconds(in, size) : std::nullopt;
    known[fullPath] = {size, written, seconds};
    return seconds;
}

std::optional<double> soundDataSeconds(std::string_view bytes) {
    std::istringstream in{std::string(bytes), std::ios::binary};
    return streamSeconds(in, bytes.size());
}

std::uint64_t decodedSoundBytes(double seconds) {
    if (!(seconds > 0)) return 0;
    const double bytes = seconds * 44100.0 * 4;
    return bytes < 1e18 ? static_cast<std::uint64_t>(bytes) : std::uint64_t(1e18);
}

} // namespace eng
