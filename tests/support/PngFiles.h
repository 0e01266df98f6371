// PNG files for tests of the code that reads them: written by libpng with a chosen layout and row
// filter, read back by libpng's simplified reading, and taken apart chunk by chunk.
#pragma once

#include <png.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace pngfiles {

using Bytes = std::vector<unsigned char>;

// libpng's reading of a file as straight RGBA, top row first; empty when libpng refuses it.
inline Bytes libpngRgba(const Bytes& file, int& w, int& h) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return {};
    image.format = PNG_FORMAT_RGBA;
    Bytes out(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.data(), 0, nullptr)) return {};
    w = static_cast<int>(image.width), h = static_cast<int>(image.height);
    return out;
}

struct PngSpec {
    int colour = PNG_COLOR_TYPE_RGBA;
    int depth = 8;
    int filter = PNG_ALL_FILTERS;
    bool interlaced = false;
    bool transparentColour = false; // a tRNS chunk
};

// Pictures written with each row filter libpng has, alone and mixed, RGBA and RGB.
struct FilterCase {
    int colour, filter;
    const char* what;
};
inline const FilterCase kEveryRowFilter[] = {
    {PNG_COLOR_TYPE_RGBA, PNG_FILTER_NONE, "RGBA, no filter"},
    {PNG_COLOR_TYPE_RGBA, PNG_FILTER_SUB, "RGBA, sub"},
    {PNG_COLOR_TYPE_RGBA, PNG_FILTER_UP, "RGBA, up"},
    {PNG_COLOR_TYPE_RGBA, PNG_FILTER_AVG, "RGBA, average"},
    {PNG_COLOR_TYPE_RGBA, PNG_FILTER_PAETH, "RGBA, Paeth"},
    {PNG_COLOR_TYPE_RGBA, PNG_ALL_FILTERS, "RGBA, filters mixed"},
    {PNG_COLOR_TYPE_RGB, PNG_FILTER_SUB, "RGB, sub"},
    {PNG_COLOR_TYPE_RGB, PNG_FILTER_AVG, "RGB, average"},
    {PNG_COLOR_TYPE_RGB, PNG_FILTER_PAETH, "RGB, Paeth"},
    {PNG_COLOR_TYPE_RGB, PNG_ALL_FILTERS, "RGB, filters mixed"},
};

inline void appendToBytes(png_structp png, png_bytep data, png_size_t n) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}

// A 37 x 23 picture of noise, runs and gradients (every predictor wins somewhere), written by
// libpng with the given layout; small compression buffers split the data over many IDAT chunks.
inline Bytes writePng(const PngSpec& spec) {
    const int w = 37, h = 23;
    const int channels = spec.colour == PNG_COLOR_TYPE_RGBA         ? 4
                         : spec.colour == PNG_COLOR_TYPE_RGB        ? 3
                         : spec.colour == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                    : 1;
    const int sampleBytes = spec.depth / 8;
    std::vector<Bytes> rows(h, Bytes(std::size_t(w) * channels * sampleBytes));
    std::uint32_t seed = 12345;
    for (int y = 0; y < h; ++y)
        for (std::size_t i = 0; i < rows[y].size(); ++i) {
            seed = seed * 1103515245u + 12345u;
            const int x = static_cast<int>(i) / (channels * sampleBytes);
            const unsigned noise = seed >> 24;
            rows[y][i] = static_cast<unsigned char>(y < 8    ? noise
                                                    : y < 16 ? (x * 7 + y * 3)
                                                             : (x < 18 ? 200 : noise));
        }
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, appendToBytes, nullptr);
    png_set_compression_buffer_size(png, 64);
    png_set_IHDR(png, info, w, h, spec.depth, spec.colour,
                 spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, spec.filter);
    if (spec.transparentColour) {
        png_color_16 colour{};
        colour.red = colour.green = colour.blue = colour.gray = 200;
        png_set_tRNS(png, info, nullptr, 0, &colour);
    }
    png_write_info(png, info);
    if (spec.interlaced) png_set_interlace_handling(png);
    std::vector<png_bytep> pointers;
    for (Bytes& r : rows)
        pointers.push_back(r.data());
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

inline Bytes readAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline std::uint32_t crcOf(const unsigned char* p, std::size_t n) {
    std::uint32_t crc = 0xffffffff;
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1)));
    }
    return crc ^ 0xffffffff;
}

// The offset of the first IDAT chunk's length field.
inline std::size_t firstData(const Bytes& file) {
    for (std::size_t pos = 8; pos + 8 <= file.size();) {
        const std::size_t length =
            (std::size_t(file[pos]) << 24) | (file[pos + 1] << 16) | (file[pos + 2] << 8) | file[pos + 3];
        if (std::memcmp(&file[pos + 4], "IDAT", 4) == 0) return pos;
        pos += 12 + length;
    }
    return 0;
}

} // namespace pngfiles
