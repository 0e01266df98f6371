// The fast PNG decoder against libpng: every built picture and pictures written with each row
// filter decode to libpng's bytes (straight, and premultiplied as textures hold them); files of
// other kinds and damaged files are left to libpng, so they load or fail exactly as before.
#include "support/BuiltResources.h"
#include "support/TestFolder.h"
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/PngDecoder.h"
#include "engine/render/Texture.h"

#include <cairo.h>
#include <png.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

using namespace eng;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;

// libpng's reading of a file as straight RGBA, top row first; empty when libpng refuses it.
Bytes libpngRgba(const Bytes& file, int& w, int& h) {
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

void appendTo(png_structp png, png_bytep data, png_size_t n) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}

// A 37 x 23 picture of noise, runs and gradients (every predictor wins somewhere), written by
// libpng with the given layout; small compression buffers split the data over many IDAT chunks.
Bytes writePng(const PngSpec& spec) {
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
    png_set_write_fn(png, &out, appendTo, nullptr);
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

// Decodes with PngDecoder both ways and checks them against libpng's bytes.
void expectSameAsLibpng(const Bytes& file, const std::string& what) {
    int w = 0, h = 0;
    const Bytes reference = libpngRgba(file, w, h);
    ASSERT_FALSE(reference.empty()) << what;
    PngDecoder fast;
    ASSERT_TRUE(fast.open(file.data(), file.size())) << what;
    ASSERT_EQ(fast.width(), w) << what;
    ASSERT_EQ(fast.height(), h) << what;
    Bytes straight(reference.size());
    ASSERT_TRUE(fast.decode(straight.data(), std::size_t(w) * 4, PngDecoder::Output::StraightRgba)) << what;
    EXPECT_TRUE(straight == reference) << what << ": straight RGBA differs";
    // Premultiplied into rows with a gap after each, as a wider surface would hold them.
    const std::size_t stride = std::size_t(w) * 4 + 12;
    Bytes words(stride * h, 0xab), expected(stride * h, 0xab);
    ASSERT_TRUE(fast.decode(words.data(), stride, PngDecoder::Output::PremultipliedArgb32)) << what;
    for (int y = 0; y < h; ++y)
        rgbaToArgb32(reference.data() + std::size_t(y) * w * 4,
                     reinterpret_cast<std::uint32_t*>(expected.data() + y * stride), std::size_t(w));
    EXPECT_TRUE(words == expected) << what << ": premultiplied words differ";
}

Bytes readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::uint32_t crcOf(const unsigned char* p, std::size_t n) {
    std::uint32_t crc = 0xffffffff;
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1)));
    }
    return crc ^ 0xffffffff;
}

// The offset of the first IDAT chunk's length field.
std::size_t firstData(const Bytes& file) {
    for (std::size_t pos = 8; pos + 8 <= file.size();) {
        const std::size_t length =
            (std::size_t(file[pos]) << 24) | (file[pos + 1] << 16) | (file[pos + 2] << 8) | file[pos + 3];
        if (std::memcmp(&file[pos + 4], "IDAT", 4) == 0) return pos;
        pos += 12 + length;
    }
    return 0;
}

} // namespace

TEST(PngDecoderTest, EveryBuiltPictureDecodesAsLibpngDecodesIt) {
    const fs::path res = builtResources();
    ASSERT_TRUE(fs::is_directory(res)) << res << " is missing: build the \"resources\" target";
    int pictures = 0;
    for (const char* folder : {"studio", "android"}) // the game's search folders
        for (const auto& entry : fs::recursive_directory_iterator(res / folder)) {
            if (entry.path().extension() != ".png") continue;
            ++pictures;
            expectSameAsLibpng(readAll(entry.path()), entry.path().string());
        }
    EXPECT_GT(pictures, 100);
}

TEST(PngDecoderTest, EachRowFilterAndLayoutDecodesAsLibpng) {
    const struct {
        int colour, filter;
        const char* what;
    } cases[] = {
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
    for (const auto& c : cases) {
        PngSpec spec;
        spec.colour = c.colour, spec.filter = c.filter;
        const Bytes file = writePng(spec);
        ASSERT_FALSE(file.empty()) << c.what;
        expectSameAsLibpng(file, c.what);
        PngDecoder fast;
        ASSERT_TRUE(fast.open(file.data(), file.size()));
        EXPECT_EQ(fast.hasAlpha(), c.colour == PNG_COLOR_TYPE_RGBA) << c.what;
    }
}

TEST(PngDecoderTest, OtherKindsAreLeftToLibpngAndStillLoad) {
    const struct {
        PngSpec spec;
        const char* what;
    } cases[] = {
        {{PNG_COLOR_TYPE_GRAY, 8}, "grey"},
        {{PNG_COLOR_TYPE_GRAY_ALPHA, 8}, "grey and alpha"},
        {{PNG_COLOR_TYPE_RGBA, 16}, "16 bits a channel"},
        {{PNG_COLOR_TYPE_RGBA, 8, PNG_ALL_FILTERS, true}, "interlaced"},
        {{PNG_COLOR_TYPE_RGB, 8, PNG_ALL_FILTERS, false, true}, "a transparent colour"},
    };
    for (const auto& c : cases) {
        const Bytes file = writePng(c.spec);
        ASSERT_FALSE(file.empty()) << c.what;
        PngDecoder fast;
        EXPECT_FALSE(fast.open(file.data(), file.size())) << c.what;
        int w = 0, h = 0;
        const Bytes reference = libpngRgba(file, w, h);
        RefPtr<Image> image = Image::createWithImageData(file.data(), file.size(), c.what);
        ASSERT_TRUE(image) << c.what;
        ASSERT_EQ(image->getWidth(), w);
        // libpng's simplified reading turns 16-bit samples through a gamma curve; Image strips them.
        if (c.spec.depth == 8) {
            EXPECT_EQ(Bytes(image->getData(), image->getData() + image->getDataLen()), reference) << c.what;
        }
    }
}

TEST(PngDecoderTest, DamagedFilesFailAsLibpngFailsThem) {
    const fs::path dir = testFolder("png-decoder");
    fs::create_directories(dir);
    std::vector<std::string> errors;
    setLogSink([&](LogLevel l, const std::string& m) {
        if (l == LogLevel::Error) errors.push_back(m);
    });
    const Bytes good = writePng({});
    const std::size_t data = firstData(good);
    ASSERT_GT(data, 0u);
    // A byte of image data changed: the chunk's CRC no longer matches.
    Bytes badCrc = good;
    badCrc[data + 8 + 5] ^= 0x40;
    // The compressed stream's header made invalid, with the chunk's CRC made right again.
    Bytes badStream = good;
    const std::size_t length = (std::size_t(good[data]) << 24) | (std::size_t(good[data + 1]) << 16) |
                               (std::size_t(good[data + 2]) << 8) | good[data + 3];
    badStream[data + 8] = 0x0f; // no such compression method
    const std::uint32_t crc = crcOf(&badStream[data + 4], length + 4);
    for (int i = 0; i < 4; ++i)
        badStream[data + 8 + length + i] = static_cast<unsigned char>(crc >> (24 - 8 * i));
    const Bytes truncated(good.begin(), good.begin() + good.size() - 30);
    const struct {
        const char* name;
        const Bytes& bytes;
        bool opens;
    } cases[] = {
        {"bad-crc.png", badCrc, false}, {"bad-stream.png", badStream, true}, {"cut.png", truncated, false}};
    for (const auto& c : cases) {
        PngDecoder fast;
        EXPECT_EQ(fast.open(c.bytes.data(), c.bytes.size()), c.opens) << c.name;
        if (c.opens) {
            Bytes out(std::size_t(fast.width()) * fast.height() * 4);
            EXPECT_FALSE(
                fast.decode(out.data(), std::size_t(fast.width()) * 4, PngDecoder::Output::StraightRgba));
        }
        std::ofstream((dir / c.name).string(), std::ios::binary)
            .write(reinterpret_cast<const char*>(c.bytes.data()), std::streamsize(c.bytes.size()));
        errors.clear();
        EXPECT_EQ(Texture::createWithImageFile((dir / c.name).string()), nullptr) << c.name;
        ASSERT_EQ(errors.size(), 1u) << c.name;
        EXPECT_NE(errors[0].find("bad PNG"), std::string::npos) << errors[0];
    }
    setLogSink({});
    fs::remove_all(dir);
}
