// The fast PNG decoder against libpng: every built picture and pictures written with each row
// filter decode to libpng's bytes (straight, and premultiplied as textures hold them); files of
// other kinds and damaged files are left to libpng, so they load or fail exactly as before.
#include "support/BuiltResources.h"
#include "support/PngFiles.h"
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
using namespace pngfiles;
namespace fs = std::filesystem;

namespace {

// Decodes with PngDecoder both ways, into rows with gaps and without, and checks them against
// libpng's bytes.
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
    // Premultiplied into rows without gaps, inflated in the room past them (RGBA with exactly
    // the spare it needs, and a byte short of it), as a texture's own surface takes them.
    const std::size_t rows = std::size_t(w) * 4 * h, spare = PngDecoder::inPlaceSpare(h);
    for (std::size_t room : {rows + spare, rows + spare - 1}) {
        Bytes into(room, 0xab);
        ASSERT_TRUE(
            fast.decode(into.data(), std::size_t(w) * 4, PngDecoder::Output::PremultipliedArgb32, room))
            << what;
        for (int y = 0; y < h; ++y)
            EXPECT_EQ(std::memcmp(into.data() + std::size_t(y) * w * 4, expected.data() + y * stride,
                                  std::size_t(w) * 4),
                      0)
                << what << ": row " << y << " with " << room - rows << " bytes to spare";
    }
}

} // namespace

TEST(PngDecoderTest, EveryBuiltPictureDecodesAsLibpngDecodesIt) {
    const std::vector<fs::path> pictures = builtPictures();
    ASSERT_GT(pictures.size(), 100u) << builtResources() << ": build the \"resources\" target";
    for (const fs::path& picture : pictures)
        expectSameAsLibpng(readAll(picture), picture.string());
}

TEST(PngDecoderTest, EachRowFilterAndLayoutDecodesAsLibpng) {
    for (const FilterCase& c : kEveryRowFilter) {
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
