#include "tools/pngpack/PngPack.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <libdeflate.h>
#include <memory>

namespace pngpack {

namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// libdeflate's strongest levels (10 to 12) make the game's pictures 4 % smaller than 9 does, at
// seventeen times the build's time.
constexpr int kLevel = 9;
// Larger pictures than this are not the game's (and would not fit its textures).
constexpr std::size_t kMostPixelBytes = std::size_t(1) << 30;

std::uint32_t bigEndian32(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

void appendBigEndian32(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>(v >> shift));
}

void appendChunk(std::vector<unsigned char>& out, const char* type, const std::vector<unsigned char>& data) {
    appendBigEndian32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    appendBigEndian32(out, libdeflate_crc32(0, out.data() + typeAt, data.size() + 4));
}

// A chunk as it lies in the file: its length, type, data and CRC.
struct Chunk {
    const unsigned char* at;
    std::uint32_t length;
    bool is(const char* type) const { return std::memcmp(at + 4, type, 4) == 0; }
    const unsigned char* data() const { return at + 8; }
    std::size_t bytes() const { return std::size_t(length) + 12; }
};

// Every chunk of the file up to and including IEND, each whole and with its CRC right.
bool readChunks(const std::vector<unsigned char>& png, std::vector<Chunk>& chunks, std::string& error) {
    if (png.size() < 8 || std::memcmp(png.data(), kSignature, 8) != 0) return error = "not a PNG file", false;
    for (std::size_t pos = 8;;) {
        if (png.size() - pos < 12) return error = "the file ends before its IEND chunk", false;
        const Chunk c{png.data() + pos, bigEndian32(png.data() + pos)};
        if (c.length > 0x7fffffffu || png.size() - pos - 12 < c.length)
            return error = "a chunk reaches past the end of the file", false;
        if (libdeflate_crc32(0, c.at + 4, std::size_t(c.length) + 4) != bigEndian32(c.data() + c.length))
            return error = "a chunk's CRC is wrong", false;
        chunks.push_back(c);
        if (c.is("IEND")) return true;
        pos += c.bytes();
    }
}

unsigned char paeth(int a, int b, int c) {
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    return static_cast<unsigned char>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// One row of pixels from its filtered bytes and the row above (`up`); false if the filter is unknown.
bool unfilterRow(int filter, const unsigned char* in, const unsigned char* up, unsigned char* out,
                 std::size_t n, std::size_t bpp) {
    switch (filter) {
    case 0:
        std::memcpy(out, in, n);
        return true;
    case 1:
        for (std::size_t i = 0; i < n; ++i)
            out[i] = static_cast<unsigned char>(in[i] + (i >= bpp ? out[i - bpp] : 0));
        return true;
    case 2:
        for (std::size_t i = 0; i < n; ++i)
            out[i] = static_cast<unsigned char>(in[i] + up[i]);
        return true;
    case 3:
        for (std::size_t i = 0; i < n; ++i)
            out[i] = static_cast<unsigned char>(in[i] + ((i >= bpp ? out[i - bpp] : 0) + up[i]) / 2);
        return true;
    case 4:
        for (std::size_t i = 0; i < n; ++i)
            out[i] = static_cast<unsigned char>(in[i] +
                                                (i >= bpp ? paeth(out[i - bpp], up[i], up[i - bpp]) : up[i]));
        return true;
    default:
        return false;
    }
}

// The rows of pixels (`rowBytes` each) of the inflated, filtered rows; false if a filter is unknown.
bool unfilter(const std::vector<unsigned char>& filtered, std::size_t rowBytes, int bpp,
              std::vector<unsigned char>& pixels) {
    const std::size_t height = filtered.size() / (rowBytes + 1);
    pixels.assign(height * rowBytes, 0);
    const std::vector<unsigned char> none(rowBytes, 0);
    for (std::size_t y = 0; y < height; ++y) {
        const unsigned char* in = filtered.data() + y * (rowBytes + 1);
        unsigned char* out = pixels.data() + y * rowBytes;
        if (!unfilterRow(in[0], in + 1, y > 0 ? out - rowBytes : none.data(), out, rowBytes,
                         std::size_t(bpp)))
            return false;
    }
    return true;
}

// The rows filtered all one way: unfiltered (0), or each but the first less the row above (2).
std::vector<unsigned char> filterAll(const std::vector<unsigned char>& pixels, std::size_t rowBytes,
                                     int filter) {
    std::vector<unsigned char> out(pixels.size() + pixels.size() / rowBytes);
    unsigned char* to = out.data();
    for (std::size_t at = 0; at < pixels.size(); at += rowBytes) {
        const unsigned char* row = pixels.data() + at;
        if (filter == 2 && at > 0) {
            *to++ = 2;
            for (std::size_t i = 0; i < rowBytes; ++i)
                to[i] = static_cast<unsigned char>(row[i] - row[i - rowBytes]);
        } else {
            *to++ = 0;
            std::memcpy(to, row, rowBytes);
        }
        to += rowBytes;
    }
    return out;
}

struct CompressorFree {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

std::vector<unsigned char> deflate(const std::vector<unsigned char>& data) {
    const std::unique_ptr<libdeflate_compressor, CompressorFree> c(libdeflate_alloc_compressor(kLevel));
    std::vector<unsigned char> out(libdeflate_zlib_compress_bound(c.get(), data.size()));
    out.resize(libdeflate_zlib_compress(c.get(), data.data(), data.size(), out.data(), out.size()));
    return out;
}

// A picture file taken apart: its header, the chunks before and after its data as they lie,
// and its rows inflated (each with its filter byte first).
struct Picture {
    Chunk header{};
    std::vector<unsigned char> before, after, filtered;
    std::size_t rowBytes = 0;
    int bpp = 0;
};

bool read(const std::vector<unsigned char>& png, Picture& picture, std::string& error) {
    std::vector<Chunk> chunks;
    if (!readChunks(png, chunks, error)) return false;
    const Chunk& header = chunks.front();
    if (!header.is("IHDR") || header.length != 13) return error = "the file does not start with IHDR", false;
    const unsigned char* h = header.data();
    const std::uint32_t width = bigEndian32(h), height = bigEndian32(h + 4);
    const int depth = h[8], colour = h[9];
    if (depth != 8 || (colour != 2 && colour != 6))
        return error = "not a picture of 8 bits a channel, RGB or RGBA", false;
    if (h[10] != 0 || h[11] != 0 || h[12] != 0) return error = "interlaced, or of unknown methods", false;
    picture.header = header;
    picture.bpp = colour == 6 ? 4 : 3;
    picture.rowBytes = std::size_t(width) * picture.bpp;
    if (width == 0 || height == 0 || picture.rowBytes * height > kMostPixelBytes)
        return error = "too large", false;
    std::vector<unsigned char> compressed;
    bool seenData = false;
    for (std::size_t i = 1; i + 1 < chunks.size(); ++i) {
        const Chunk& c = chunks[i];
        if (c.is("IDAT")) {
            if (seenData && !picture.after.empty())
                return error = "the picture's data is not in one run", false;
            compressed.insert(compressed.end(), c.data(), c.data() + c.length);
            seenData = true;
        } else {
            std::vector<unsigned char>& to = seenData ? picture.after : picture.before;
            to.insert(to.end(), c.at, c.at + c.bytes());
        }
    }
    picture.filtered.resize(height * (picture.rowBytes + 1));
    const std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> inflater(
        libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
    if (!seenData || libdeflate_zlib_decompress(inflater.get(), compressed.data(), compressed.size(),
                                                picture.filtered.data(), picture.filtered.size(),
                                                nullptr) != LIBDEFLATE_SUCCESS)
        return error = "the picture's data does not inflate to its size", false;
    return true;
}

} // namespace

std::optional<std::vector<unsigned char>> pack(const std::vector<unsigned char>& png, std::string& error) {
    Picture picture;
    std::vector<unsigned char> pixels;
    if (!read(png, picture, error)) return std::nullopt;
    if (!unfilter(picture.filtered, picture.rowBytes, picture.bpp, pixels))
        return error = "a row has an unknown filter", std::nullopt;
    std::vector<unsigned char> best;
    for (int filter : {0, 2}) {
        std::vector<unsigned char> candidate = deflate(filterAll(pixels, picture.rowBytes, filter));
        if (best.empty() || candidate.size() < best.size()) best = std::move(candidate);
    }
    std::vector<unsigned char> out(kSignature, kSignature + 8);
    out.insert(out.end(), picture.header.at, picture.header.at + picture.header.bytes());
    out.insert(out.end(), picture.before.begin(), picture.before.end());
    appendChunk(out, "IDAT", best);
    out.insert(out.end(), picture.after.begin(), picture.after.end());
    appendChunk(out, "IEND", {});
    return out;
}

bool isPacked(const std::vector<unsigned char>& png) {
    Picture picture;
    std::string error;
    if (!read(png, picture, error)) return false;
    const std::size_t step = picture.rowBytes + 1;
    const unsigned char later = picture.filtered.size() > step ? picture.filtered[step] : 0;
    if (picture.filtered[0] != 0 || (later != 0 && later != 2)) return false;
    for (std::size_t at = step; at < picture.filtered.size(); at += step)
        if (picture.filtered[at] != later) return false;
    return true;
}

bool packFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return error = "cannot be read", false;
    const std::vector<unsigned char> png((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
    const auto packed = pack(png, error);
    if (!packed) return false;
    // A new file that replaces the old one: a build stopped halfway leaves either, never half.
    const std::string written = path + ".packing";
    {
        std::ofstream out(written, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(packed->data()),
                  static_cast<std::streamsize>(packed->size()));
        if (!out.flush()) return error = "cannot be written", std::remove(written.c_str()), false;
    }
    if (std::rename(written.c_str(), path.c_str()) != 0) return error = "cannot be replaced", false;
    return true;
}

} // namespace pngpack
