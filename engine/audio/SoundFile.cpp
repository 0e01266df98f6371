// The lengths of sound files as libsndfile reads them from their headers: a WAV's chunks, an
// MP3's Xing/Info header or its frames, less the encoder's delay and padding (what the sound
// device plays), and the other formats libsndfile knows.
#include "engine/audio/SoundFile.h"

#include <sndfile.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <map>

namespace eng {

namespace {

// Seconds of the sound libsndfile opened (or failed to: `file` null), closing it.
std::optional<double> lengthOf(SNDFILE* file, const SF_INFO& info) {
    if (!file) return std::nullopt;
    sf_close(file);
    // A length left open (a stream) is no length.
    if (info.samplerate <= 0 || info.frames <= 0 || info.frames == SF_COUNT_MAX) return std::nullopt;
    return static_cast<double>(info.frames) / info.samplerate;
}

// A whole file's bytes as libsndfile reads a file.
struct Bytes {
    std::string_view data;
    sf_count_t at = 0;
};

sf_count_t bytesLength(void* user) {
    return static_cast<sf_count_t>(static_cast<Bytes*>(user)->data.size());
}

sf_count_t bytesSeek(sf_count_t offset, int whence, void* user) {
    auto* b = static_cast<Bytes*>(user);
    const sf_count_t size = static_cast<sf_count_t>(b->data.size());
    const sf_count_t from = whence == SEEK_CUR ? b->at : whence == SEEK_END ? size : 0;
    if (offset < -from || offset > size - from) return -1;
    b->at = from + offset;
    return b->at;
}

sf_count_t bytesRead(void* out, sf_count_t count, void* user) {
    auto* b = static_cast<Bytes*>(user);
    const sf_count_t n = std::clamp<sf_count_t>(count, 0, static_cast<sf_count_t>(b->data.size()) - b->at);
    std::memcpy(out, b->data.data() + b->at, static_cast<std::size_t>(n));
    b->at += n;
    return n;
}

sf_count_t bytesWrite(const void*, sf_count_t, void*) {
    return 0;
}

sf_count_t bytesTell(void* user) {
    return static_cast<Bytes*>(user)->at;
}

struct Known {
    off_t size;
    timespec written;
    std::optional<double> seconds;
};

} // namespace

std::optional<double> soundFileSeconds(const std::string& fullPath) {
    static std::map<std::string, Known> known;
    // One look at the file (its size and time together: every effect played asks) tells whether
    // the length read before still holds.
    struct stat file {};
    if (::stat(fullPath.c_str(), &file) != 0 || !S_ISREG(file.st_mode)) return std::nullopt;
    if (auto it = known.find(fullPath); it != known.end() && it->second.size == file.st_size &&
                                        it->second.written.tv_sec == file.st_mtim.tv_sec &&
                                        it->second.written.tv_nsec == file.st_mtim.tv_nsec)
        return it->second.seconds;
    SF_INFO info{};
    const std::optional<double> seconds = lengthOf(sf_open(fullPath.c_str(), SFM_READ, &info), info);
    known[fullPath] = {file.st_size, file.st_mtim, seconds};
    return seconds;
}

std::optional<double> soundDataSeconds(std::string_view bytes) {
    SF_VIRTUAL_IO io{bytesLength, bytesSeek, bytesRead, bytesWrite, bytesTell};
    Bytes source{bytes};
    SF_INFO info{};
    return lengthOf(sf_open_virtual(&io, SFM_READ, &info, &source), info);
}

std::uint64_t decodedSoundBytes(double seconds) {
    if (!(seconds > 0)) return 0;
    const double bytes = seconds * 44100.0 * 4;
    return bytes < 1e18 ? static_cast<std::uint64_t>(bytes) : std::uint64_t(1e18);
}

} // namespace eng
