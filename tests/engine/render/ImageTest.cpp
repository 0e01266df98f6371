#include "support/TestFolder.h"
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"

#include <filesystem>
#include <fstream>

using namespace eng;

namespace {
struct ImageTest : ::testing::Test {
    std::filesystem::path dir;
    std::vector<std::string> errors;
    void SetUp() override {
        dir = testFolder("image");
        std::filesystem::create_directories(dir);
        setLogSink([this](LogLevel l, const std::string& m) {
            if (l == LogLevel::Error) errors.push_back(m);
        });
    }
    void TearDown() override {
        setLogSink({});
        std::filesystem::remove_all(dir);
        Director::destroyInstance();
    }
    std::string path(const std::string& name) const { return (dir / name).string(); }
    void write(const std::string& name, const std::vector<unsigned char>& bytes) const {
        std::ofstream(path(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    static Image* sample() {
        // 3 x 2: opaque red, half-transparent green, transparent; blue, white, grey at 10 %.
        const unsigned char px[] = {255, 0, 0,   255, 0,   255, 0,   128, 0,  0,  0,  0,
                                    0,   0, 255, 255, 255, 255, 255, 255, 90, 90, 90, 26};
        return Image::createWithRawData(px, 3, 2);
    }
};

// A PNG header (signature + IHDR) declaring the given size, then nothing else.
std::vector<unsigned char> pngHeaderOnly(std::uint32_t w, std::uint32_t h) {
    std::vector<unsigned char> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                    0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    for (std::uint32_t v : {w, h})
        for (int s = 24; s >= 0; s -= 8)
            b.push_back(static_cast<unsigned char>(v >> s));
    for (unsigned char c : {8, 6, 0, 0, 0})
        b.push_back(c);
    // CRC left wrong on purpose where the size is allowed: the decoder must still stop cleanly.
    for (int i = 0; i < 4; ++i)
        b.push_back(0);
    return b;
}
// A PNG signature and a well-formed IHDR chunk declaring the given size, then nothing else.
std::vector<unsigned char> pngHeader(std::uint32_t w, std::uint32_t h) {
    std::vector<unsigned char> b = pngHeaderOnly(w, h);
    std::uint32_t crc = 0xffffffff;
    for (std::size_t i = 12; i < 12 + 4 + 13; ++i) {
        crc ^= b[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1)));
    }
    crc ^= 0xffffffff;
    for (int i = 0; i < 4; ++i)
        b[b.size() - 4 + i] = static_cast<unsigned char>(crc >> (24 - 8 * i));
    return b;
}
} // namespace

// Either way of encoding (a small file, or a quick one) reads back as the same picture.
TEST_F(ImageTest, PngRoundTripKeepsStraightAlpha) {
    RefPtr<Image> img = sample();
    for (const Image::PngEffort effort : {Image::PngEffort::Small, Image::PngEffort::Quick}) {
        SCOPED_TRACE(effort == Image::PngEffort::Small ? "small" : "quick");
        ASSERT_TRUE(img->saveToFile(path("a.png"), true, effort));
        RefPtr<Image> back = Image::createWithImageFile(path("a.png"));
        ASSERT_TRUE(back);
        ASSERT_EQ(back->getWidth(), 3);
        ASSERT_EQ(back->getHeight(), 2);
        EXPECT_TRUE(back->hasAlpha());
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(back->getPixel(x, y), img->getPixel(x, y)) << x << "," << y;
    }
}

TEST_F(ImageTest, PngWithoutAlphaAndJpegAreOpaque) {
    RefPtr<Image> img = sample();
    ASSERT_TRUE(img->saveToFile(path("b.png"), false));
    ASSERT_TRUE(img->saveToFile(path("c.jpg"), true)); // JPEG never carries alpha
    RefPtr<Image> png = Image::createWithImageFile(path("b.png"));
    RefPtr<Image> jpg = Image::createWithImageFile(path("c.jpg"));
    ASSERT_TRUE(png && jpg);
    EXPECT_FALSE(png->hasAlpha());
    EXPECT_FALSE(jpg->hasAlpha());
    EXPECT_EQ(jpg->getFileType(), Image::Format::JPEG);
    // Only alpha is compared for the JPEG, since its compression is lossy and may change the
    // colours.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(png->getPixel(x, y).a, 255);
            EXPECT_EQ(jpg->getPixel(x, y).a, 255);
        }
    EXPECT_EQ(png->getPixel(0, 0), (Color4B{255, 0, 0, 255}));
}

// A picture written a row at a time is the file the whole picture makes, byte for byte, with
// alpha and without; no rows to write is a failure, not an empty file.
TEST_F(ImageTest, PngWrittenRowByRowIsTheWholePicturesFile) {
    RefPtr<Image> img = sample();
    for (const bool alpha : {true, false}) {
        ASSERT_TRUE(img->saveToFile(path("whole.png"), alpha));
        ASSERT_TRUE(
            Image::savePngRows(path("rows.png"), img->getWidth(), img->getHeight(), alpha,
                               [&](int y) { return img->getData() + std::size_t(y) * img->getWidth() * 4; }));
        const auto rows = FileUtils::getInstance().getDataFromFile(path("rows.png"));
        const auto whole = FileUtils::getInstance().getDataFromFile(path("whole.png"));
        ASSERT_TRUE(rows && whole);
        EXPECT_EQ(*rows, *whole) << alpha;
    }
    EXPECT_FALSE(Image::savePngRows(path("none.png"), 0, 0, false, [](int) { return nullptr; }));
}

TEST_F(ImageTest, FlipRowsSwapsTopAndBottom) {
    RefPtr<Image> img = sample();
    // Both colours are copied first because flipRows changes the image in place.
    const Color4B top = img->getPixel(0, 0), bottom = img->getPixel(0, 1);
    img->flipRows();
    EXPECT_EQ(img->getPixel(0, 0), bottom);
    EXPECT_EQ(img->getPixel(0, 1), top);
}

TEST_F(ImageTest, BadFilesGiveOneErrorAndNoPicture) {
    RefPtr<Image> good = sample();
    std::vector<unsigned char> png = good->encodePNG(true);
    std::vector<unsigned char> jpg = good->encodeJPEG();
    write("truncated.png", {png.begin(), png.begin() + png.size() / 2});
    // Twenty bytes break off near the start of the JPEG, while the PNG above loses its second
    // half.
    write("truncated.jpg", {jpg.begin(), jpg.begin() + 20});
    write("garbage.png", {'h', 'e', 'l', 'l', 'o'});
    write("empty.png", {});
    // This size is refused for its sides alone. The next one comes to 16000 * 16000 * 4 =
    // 1,024,000,000 bytes.
    write("huge.png", pngHeaderOnly(20000, 20000));
    write("wide.png", pngHeaderOnly(16000, 16000)); // each side allowed, 1 GB in all is not
    for (const char* name : {"missing.png", "truncated.png", "truncated.jpg", "garbage.png", "empty.png",
                             "huge.png", "wide.png"}) {
        // Clearing here makes the count below belong to this file only.
        errors.clear();
        EXPECT_EQ(Image::createWithImageFile(path(name)), nullptr) << name;
        // Exactly one message is expected: a silent failure and a fault reported at two levels
        // both fail the test.
        EXPECT_EQ(errors.size(), 1u) << name;
        // EXPECT_EQ does not stop the test, so the list may still be empty when errors[0] is about
        // to be read.
        if (!errors.empty()) {
            EXPECT_NE(errors[0].find(name), std::string::npos) << errors[0];
        }
    }
}

TEST_F(ImageTest, SizeLimitIsCheckedBeforeAllocating) {
    EXPECT_TRUE(Image::isSizeAllowed(4096, 4096)); // a screenshot of the largest frame
    EXPECT_TRUE(Image::isSizeAllowed(1280, 1920)); // a high-resolution background
    EXPECT_FALSE(Image::isSizeAllowed(4097, 1));
    EXPECT_FALSE(Image::isSizeAllowed(8192, 8192));
    EXPECT_FALSE(Image::isSizeAllowed(0, 10));
    EXPECT_EQ(Image::create(20000, 1), nullptr);
}

// A file declaring a size over the picture limit is refused on its header, whatever follows;
// one at the limit gets as far as its (missing) pixels.
TEST_F(ImageTest, DeclaredSizesOverThePictureLimitAreRefusedOnTheHeader) {
    const std::vector<unsigned char> jpg = RefPtr<Image>(sample())->encodeJPEG();
    auto jpegDeclaring = [&](std::uint16_t w, std::uint16_t h) {
        std::vector<unsigned char> b = jpg;
        for (std::size_t i = 0; i + 9 < b.size(); ++i)
            if (b[i] == 0xff && b[i + 1] == 0xc0) { // start of frame: height, then width
                b[i + 5] = h >> 8, b[i + 6] = h & 0xff, b[i + 7] = w >> 8, b[i + 8] = w & 0xff;
                break;
            }
        return b;
    };
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        bool overLimit;
    };
    const Case cases[] = {
        {"wide.png", pngHeader(4097, 1), true},       {"square.png", pngHeader(4000, 4200), true},
        {"limit.png", pngHeader(4096, 4096), false},  {"tall.jpg", jpegDeclaring(8, 4097), true},
        {"big.jpg", jpegDeclaring(4095, 4100), true},
    };
    for (const Case& c : cases) {
        write(c.name, c.bytes);
        errors.clear();
        EXPECT_EQ(Image::createWithImageFile(path(c.name)), nullptr) << c.name;
        ASSERT_EQ(errors.size(), 1u) << c.name;
        EXPECT_EQ(errors[0].find("declared size is too large") != std::string::npos, c.overLimit)
            << errors[0];
    }
}
