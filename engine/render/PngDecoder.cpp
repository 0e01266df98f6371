#include "engine/render/PngDecoder.h"

#include "engine/render/Image.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <libdeflate.h>
#include <memory>
#include <sys/mman.h>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng {

namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

std::uint32_t bigEndian32(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

bool isType(const unsigned char* type, const char* name) {
    return std::memcmp(type, name, 4) == 0;
}

// A chunk's CRC covers its type and its data.
bool crcMatches(const unsigned char* chunk, std::uint32_t length) {
    return libdeflate_crc32(0, chunk + 4, std::size_t(length) + 4) == bigEndian32(chunk + 8 + length);
}

struct DecompressorFree {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

// Room for a large picture's inflated rows, mapped on its own and given back at once: from a
// heap (one of the raster threads' own), it would stay with the process.
struct Scratch {
    static constexpr std::size_t kFromBytes = 256 * 1024;
    unsigned char* data = nullptr;
    std::size_t bytes = 0;
    explicit Scratch(std::size_t n) : bytes(n) {
        void* p = mmap(nullptr, n, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        data = p == MAP_FAILED ? nullptr : static_cast<unsigned char*>(p);
    }
    ~Scratch() {
        if (data) munmap(data, bytes);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
};

libdeflate_decompressor* decompressor() {
    thread_local std::unique_ptr<libdeflate_decompressor, DecompressorFree> d(
        libdeflate_alloc_decompressor());
    return d.get();
}

// ---- unfiltering: each row is predicted from the decoded pixel to its left (a), the one above (b)
// and the one above-left (c); a pixel is `bpp` bytes and the arithmetic is modulo 256 per byte.
// A row is read from the filtered bytes (`in`) and written decoded to a row of its own (`out`);
// the row above is `prev`. The rows have a byte to spare at their end (see loadPixel).

void unfilterNone(const unsigned char* in, unsigned char* out, std::size_t n) {
    std::memcpy(out, in, n);
}

void unfilterUp(const unsigned char* in, unsigned char* out, const unsigned char* prev, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        out[i] = static_cast<unsigned char>(in[i] + prev[i]);
}

#if defined(__SSE2__)

// Four bytes, whatever the pixel's size: a 3-byte pixel brings the next byte along in a lane of
// its own, which no other lane depends on; stored, that byte is overwritten by the next pixel
// (or lands in the byte to spare after the row).
__m128i loadPixel(const unsigned char* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return _mm_cvtsi32_si128(static_cast<int>(v));
}

void storePixel(unsigned char* p, __m128i v) {
    const std::uint32_t bits = static_cast<std::uint32_t>(_mm_cvtsi128_si32(v));
    std::memcpy(p, &bits, 4);
}

template <int Bpp> void unfilterSub(const unsigned char* in, unsigned char* out, std::size_t n) {
    __m128i a = _mm_setzero_si128();
    for (std::size_t i = 0; i < n; i += Bpp) {
        a = _mm_add_epi8(loadPixel(in + i), a);
        storePixel(out + i, a);
    }
}

template <int Bpp>
void unfilterAverage(const unsigned char* in, unsigned char* out, const unsigned char* prev, std::size_t n) {
    const __m128i one = _mm_set1_epi8(1);
    __m128i a = _mm_setzero_si128();
    for (std::size_t i = 0; i < n; i += Bpp) {
        const __m128i b = loadPixel(prev + i);
        // floor((a + b) / 2): the rounded-up average less the bit that rounding added.
        const __m128i mean = _mm_sub_epi8(_mm_avg_epu8(a, b), _mm_and_si128(_mm_xor_si128(a, b), one));
        a = _mm_add_epi8(loadPixel(in + i), mean);
        storePixel(out + i, a);
    }
}

__m128i abs16(__m128i v) {
    return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v));
}

__m128i select16(__m128i mask, __m128i yes, __m128i no) {
    return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}

template <int Bpp>
void unfilterPaeth(const unsigned char* in, unsigned char* out, const unsigned char* prev, std::size_t n) {
    const __m128i zero = _mm_setzero_si128();
    __m128i a = zero, c = zero; // 16-bit lanes
    for (std::size_t i = 0; i < n; i += Bpp) {
        const __m128i b = _mm_unpacklo_epi8(loadPixel(prev + i), zero);
        // With p = a + b - c: |p - a| = |b - c|, |p - b| = |a - c|, |p - c| = |(b - c) + (a - c)|.
        __m128i pa = _mm_sub_epi16(b, c), pb = _mm_sub_epi16(a, c);
        __m128i pc = abs16(_mm_add_epi16(pa, pb));
        pa = abs16(pa), pb = abs16(pb);
        const __m128i smallest = _mm_min_epi16(pc, _mm_min_epi16(pa, pb));
        // Ties go to a, then b, then c.
        const __m128i predicted =
            select16(_mm_cmpeq_epi16(smallest, pa), a, select16(_mm_cmpeq_epi16(smallest, pb), b, c));
        const __m128i x = _mm_add_epi8(loadPixel(in + i), _mm_packus_epi16(predicted, predicted));
        storePixel(out + i, x);
        a = _mm_unpacklo_epi8(x, zero);
        c = b;
    }
}

#else

template <int Bpp> void unfilterSub(const unsigned char* in, unsigned char* out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        out[i] = static_cast<unsigned char>(in[i] + (i >= Bpp ? out[i - Bpp] : 0));
}

template <int Bpp>
void unfilterAverage(const unsigned char* in, unsigned char* out, const unsigned char* prev, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned left = i >= Bpp ? out[i - Bpp] : 0;
        out[i] = static_cast<unsigned char>(in[i] + ((left + prev[i]) >> 1));
    }
}

template <int Bpp>
void unfilterPaeth(const unsigned char* in, unsigned char* out, const unsigned char* prev, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        const int a = i >= Bpp ? out[i - Bpp] : 0, b = prev[i], c = i >= Bpp ? prev[i - Bpp] : 0;
        const int pa = b > c ? b - c : c - b, pb = a > c ? a - c : c - a;
        const int pc = (a + b - 2 * c) < 0 ? -(a + b - 2 * c) : a + b - 2 * c;
        const int predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
        out[i] = static_cast<unsigned char>(in[i] + predicted);
    }
}

#endif

template <int Bpp>
bool unfilterRow(int filter, const unsigned char* in, unsigned char* out, const unsigned char* prev,
                 std::size_t n) {
    switch (filter) {
    case 0:
        unfilterNone(in, out, n);
        return true;
    case 1:
        unfilterSub<Bpp>(in, out, n);
        return true;
    case 2:
        unfilterUp(in, out, prev, n);
        return true;
    case 3:
        unfilterAverage<Bpp>(in, out, prev, n);
        return true;
    case 4:
        unfilterPaeth<Bpp>(in, out, prev, n);
        return true;
    default:
        return false; // libpng names the bad filter
    }
}

// One decoded row (R G B [A] bytes, with a byte to spare after an RGB row) into the caller's row.
void emitRow(const unsigned char* row, int channels, int width, unsigned char* out,
             PngDecoder::Output output) {
    const std::size_t w = static_cast<std::size_t>(width);
    if (output == PngDecoder::Output::PremultipliedArgb32) {
        auto* argb = reinterpret_cast<std::uint32_t*>(out);
        if (channels == 4) return rgbaToArgb32(row, argb, w);
        // Four bytes R G B x read as one little-endian word, shifted up and byte-swapped, are
        // 0x00RRGGBB.
        for (std::size_t x = 0; x < w; ++x, row += 3) {
            std::uint32_t v;
            std::memcpy(&v, row, 4);
            argb[x] = 0xff000000u | __builtin_bswap32(v << 8);
        }
        return;
    }
    if (channels == 4) {
        std::memcpy(out, row, w * 4);
        return;
    }
    for (std::size_t x = 0; x < w; ++x, row += 3, out += 4)
        out[0] = row[0], out[1] = row[1], out[2] = row[2], out[3] = 0xff;
}

} // namespace

std::size_t PngDecoder::pixelsOf(const unsigned char* data, std::size_t size) {
    if (!data || size < 8 + 25 || std::memcmp(data, kSignature, 8) != 0 || !isType(data + 12, "IHDR"))
        return 0;
    return std::size_t(bigEndian32(data + 16)) * bigEndian32(data + 20);
}

bool PngDecoder::open(const unsigned char* data, std::size_t size) {
    *this = PngDecoder();
    if (!data || size < 8 + 25 || std::memcmp(data, kSignature, 8) != 0) return false;
    const unsigned char* ihdr = data + 8;
    if (bigEndian32(ihdr) != 13 || !isType(ihdr + 4, "IHDR") || !crcMatches(ihdr, 13)) return false;
    const std::uint32_t w = bigEndian32(ihdr + 8), h = bigEndian32(ihdr + 12);
    const unsigned char depth = ihdr[16], colour = ihdr[17];
    if (!Image::isSizeAllowed(w, h) || depth != 8 || (colour != 2 && colour != 6)) return false;
    if (ihdr[18] != 0 || ihdr[19] != 0 || ihdr[20] != 0) return false; // methods; not interlaced
    bool inData = false, dataEnded = false;
    for (std::size_t pos = 8 + 25; size - pos >= 12;) {
        const unsigned char* chunk = data + pos;
        const std::uint32_t length = bigEndian32(chunk);
        if (length > 0x7fffffffu || size - pos - 12 < length) return false;
        const unsigned char* type = chunk + 4;
        if (isType(type, "IDAT")) {
            if (dataEnded || !crcMatches(chunk, length)) return false;
            if (!inData) _firstData = pos;
            inData = true;
            ++_dataChunks;
            _dataBytes += length;
        } else {
            dataEnded = inData;
            if (isType(type, "IEND")) {
                if (length != 0 || !crcMatches(chunk, 0) || _dataChunks == 0) return false;
                _file = data, _fileSize = size;
                _width = static_cast<int>(w), _height = static_cast<int>(h);
                _channels = colour == 6 ? 4 : 3;
                return true;
            }
            // A palette, a transparent colour or any other critical chunk: libpng's to read.
            if ((type[0] & 0x20) == 0 || isType(type, "tRNS")) return false;
        }
        pos += 12 + std::size_t(length);
    }
    return false;
}

bool PngDecoder::decode(unsigned char* out, std::size_t stride, Output output, std::size_t room) const {
    if (!_file) return false;
    // The compressed stream: one chunk's data as it lies, several joined.
    const unsigned char* in = _file + _firstData + 8;
    std::vector<unsigned char> joined;
    if (_dataChunks > 1) {
        joined.reserve(_dataBytes);
        std::size_t pos = _firstData;
        for (int i = 0; i < _dataChunks; ++i) {
            const std::uint32_t length = bigEndian32(_file + pos);
            joined.insert(joined.end(), _file + pos + 8, _file + pos + 8 + length);
            pos += 12 + std::size_t(length);
        }
        in = joined.data();
    }
    const std::size_t rowBytes = std::size_t(_width) * _channels;
    const std::size_t filteredSize = std::size_t(_height) * (rowBytes + 1);
    // Into rows without gaps (the gaps stay as they are) the stream is inflated at the end of the
    // caller's room when it is large enough: each row, unfiltered into a row of its own, is then
    // written over filtered rows already read, as long as row y's output ends at or before row
    // y + 1's filtered bytes begin (one byte to spare after the last). An RGB row grows by
    // width - 1 bytes from filtered to output, an RGBA row shrinks by one. Otherwise into a
    // buffer of its own.
    const std::size_t outRow = std::size_t(_width) * 4;
    room = std::max(room, std::size_t(_height) * stride);
    const std::size_t growth = outRow > rowBytes + 1 ? outRow - rowBytes - 1 : 0;
    const bool inPlace = stride == outRow && room >= std::size_t(_height - 1) * growth + filteredSize + 1;
    std::unique_ptr<unsigned char[]> own;
    std::unique_ptr<Scratch> mapped;
    unsigned char* filtered = nullptr;
    if (inPlace) {
        filtered = out + (room - filteredSize - 1);
    } else if (filteredSize + 1 >= Scratch::kFromBytes) {
        mapped = std::make_unique<Scratch>(filteredSize + 1);
        filtered = mapped->data;
        if (!filtered) return false;
    } else {
        own.reset(new unsigned char[filteredSize + 1]);
        filtered = own.get();
    }
    filtered[filteredSize] = 0; // see loadPixel
    std::size_t consumed = 0;
    // Exactly the image's bytes, and no compressed bytes left over.
    if (libdeflate_zlib_decompress_ex(decompressor(), in, _dataBytes, filtered, filteredSize, &consumed,
                                      nullptr) != LIBDEFLATE_SUCCESS ||
        consumed != _dataBytes)
        return false;
    // Two decoded rows (+ 1 byte: see loadPixel): the one being unfiltered and the one above it.
    std::vector<unsigned char> rows(2 * (rowBytes + 1), 0);
    unsigned char* prev = rows.data();
    unsigned char* cur = rows.data() + rowBytes + 1;
    for (int y = 0; y < _height; ++y) {
        const unsigned char* line = filtered + std::size_t(y) * (rowBytes + 1);
        const bool ok = _channels == 4 ? unfilterRow<4>(line[0], line + 1, cur, prev, rowBytes)
                                       : unfilterRow<3>(line[0], line + 1, cur, prev, rowBytes);
        if (!ok) return false;
        emitRow(cur, _channels, _width, out + std::size_t(y) * stride, output);
        std::swap(prev, cur);
    }
    return true;
}

} // namespace eng
