// Packing the resource build's pictures: the same pixels and chunks, every row stored as the
// game's decoder reads it fastest; files it cannot pack are refused with a reason and left as
// they are; and every picture the build makes is packed.
#include "tools/pngpack/PngPack.h"

#include "support/BuiltResources.h"
#include "support/PngFiles.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>
#include <libdeflate.h>

#include <cstring>
#include <filesystem>
#include <fstream>

using namespace pngfiles;
namespace fs = std::filesystem;

namespace {

// PNG stores its numbers with the highest byte first: 00 00 01 2C reads as 300. The casts come
// before the shifts so that a high first byte is not shifted into an int's sign bit.
std::uint32_t bigEndian32(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

struct Chunk {
    std::string type;
    Bytes data;
};

// The chunks of a file in order (IDAT's data joined into one).
std::vector<Chunk> chunksOf(const Bytes& file) {
    std::vector<Chunk> chunks;
    // Starts after the 8-byte signature. Each chunk is a 4-byte length, a 4-byte type, the data
    // and a 4-byte CRC, hence the 12 bytes on top of the length. The length is used as it stands,
    // so the file must be well formed.
    for (std::size_t pos = 8; pos + 12 <= file.size();) {
        const std::uint32_t length = bigEndian32(&file[pos]);
        const std::string type(file.begin() + pos + 4, file.begin() + pos + 8);
        const Bytes data(file.begin() + pos + 8, file.begin() + pos + 8 + length);
        // Only IDAT chunks that follow one another are joined. Files that split the same picture
        // into different numbers of chunks can then be compared entry by entry.
        if (type == "IDAT" && !chunks.empty() && chunks.back().type == "IDAT")
            chunks.back().data.insert(chunks.back().data.end(), data.begin(), data.end());
        else
            chunks.push_back({type, data});
        pos += 12 + length;
    }
    return chunks;
}

// The file with a chunk of `type` put in before its first chunk of type `next`.
Bytes withChunk(const Bytes& file, const char* next, const char* type, const std::string& text) {
    // The walk has no end check, so the file must contain a chunk of type `next`.
    std::size_t pos = 8;
    while (std::memcmp(&file[pos + 4], next, 4) != 0)
        pos += 12 + bigEndian32(&file[pos]);
    // Only the lowest length byte is filled in, which limits the text to 255 bytes. The size comes
    // from the string, so a zero byte inside it counts too.
    Bytes chunk{0, 0, 0, static_cast<unsigned char>(text.size())};
    chunk.insert(chunk.end(), type, type + 4);
    chunk.insert(chunk.end(), text.begin(), text.end());
    // A chunk's CRC covers its type and data but not its length, so the first 4 bytes are skipped.
    // For a 9-byte text it runs over 13 bytes.
    const std::uint32_t crc = crcOf(chunk.data() + 4, text.size() + 4);
    for (int shift = 24; shift >= 0; shift -= 8)
        chunk.push_back(static_cast<unsigned char>(crc >> shift));
    Bytes out = file;
    out.insert(out.begin() + static_cast<std::ptrdiff_t>(pos), chunk.begin(), chunk.end());
    return out;
}

// The filter byte of each row of a packed file.
std::vector<int> rowFilters(const Bytes& file, std::size_t rowBytes, int rows) {
    Bytes idat;
    for (const Chunk& c : chunksOf(file))
        if (c.type == "IDAT") idat = c.data;
    // Each row is stored as one filter byte followed by its pixels: 23 rows of 37 RGBA pixels give
    // 23 * (148 + 1) = 3427 bytes. With no place given for the actual size, libdeflate succeeds
    // only if the data fills this buffer exactly.
    Bytes inflated(std::size_t(rows) * (rowBytes + 1));
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    const auto result =
        libdeflate_zlib_decompress(d, idat.data(), idat.size(), inflated.data(), inflated.size(), nullptr);
    libdeflate_free_decompressor(d);
    std::vector<int> filters;
    // A failure gives an empty list, which the callers' size assertions catch before they index
    // it.
    if (result != LIBDEFLATE_SUCCESS) return filters;
    for (int y = 0; y < rows; ++y)
        filters.push_back(inflated[std::size_t(y) * (rowBytes + 1)]);
    return filters;
}

} // namespace

TEST(PngPack, KeepsThePixelsAndChunksAndStoresEveryRowOneWay) {
    for (const FilterCase& c : kEveryRowFilter) {
        PngSpec spec;
        spec.colour = c.colour, spec.filter = c.filter;
        // A text chunk before the picture's data and one after it (many IDAT chunks between).
        const Bytes file = withChunk(withChunk(writePng(spec), "IDAT", "tEXt", std::string("Title\0cup", 9)),
                                     "IEND", "tEXt", std::string("Note\0end", 8));
        std::string error;
        const auto packed = pngpack::pack(file, error);
        ASSERT_TRUE(packed) << c.what << ": " << error;
        int w = 0, h = 0, pw = 0, ph = 0;
        // libpng judges the pixels independently of the packer, and the call on the original also
        // fills in w and h for the row checks below.
        EXPECT_EQ(libpngRgba(*packed, pw, ph), libpngRgba(file, w, h)) << c.what;
        EXPECT_EQ(pw, w);
        EXPECT_EQ(ph, h);
        // The same chunks in the same order, all but the picture's data as they were.
        const std::vector<Chunk> before = chunksOf(file), after = chunksOf(*packed);
        ASSERT_EQ(after.size(), before.size()) << c.what;
        for (std::size_t i = 0; i < before.size(); ++i) {
            EXPECT_EQ(after[i].type, before[i].type) << c.what << ", chunk " << i;
            // IDAT is left out because its bytes may change with the filters and the compression;
            // the pixel comparison above covers it.
            if (before[i].type != "IDAT") {
                EXPECT_EQ(after[i].data, before[i].data) << c.what << ", chunk " << i;
            }
        }
        const std::size_t rowBytes = std::size_t(w) * (c.colour == PNG_COLOR_TYPE_RGBA ? 4 : 3);
        const std::vector<int> filters = rowFilters(*packed, rowBytes, h);
        ASSERT_EQ(filters.size(), std::size_t(h));
        // The first row has no row above to be predicted from, so it is checked apart from the
        // rest. Filter 0 is none and 2 is up.
        EXPECT_EQ(filters[0], 0) << c.what;
        EXPECT_TRUE(filters[1] == 0 || filters[1] == 2) << c.what;
        for (int y = 1; y < h; ++y)
            EXPECT_EQ(filters[y], filters[1]) << c.what << ", row " << y;
        EXPECT_TRUE(pngpack::isPacked(*packed)) << c.what;
        // What counts is how the rows are stored, not who wrote them: a file libpng wrote without
        // filters already passes as packed.
        EXPECT_EQ(pngpack::isPacked(file), c.filter == PNG_FILTER_NONE) << c.what;
    }
}

TEST(PngPack, RowsPredictedFromAboveWhereThatCompressesSmaller) {
    // Every row the one above plus one: unfiltered the rows all differ, predicted they are all ones.
    const int w = 64, h = 64;
    std::vector<Bytes> rows(h, Bytes(w * 3));
    // Sums above 255 wrap, and the step between rows is still one modulo 256. At i = 6 the column
    // starts at 222, reaches 255 in row 33 and is 0 in row 34.
    for (int y = 0; y < h; ++y)
        for (int i = 0; i < w * 3; ++i)
            rows[y][i] = static_cast<unsigned char>((i * 37) % 251 + y);
    Bytes file;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // Written here by hand because writePng always draws its own picture.
    png_set_write_fn(png, &file, appendToBytes, nullptr);
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (Bytes& r : rows)
        png_write_row(png, r.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::string error;
    const auto packed = pngpack::pack(file, error);
    ASSERT_TRUE(packed) << error;
    const std::vector<int> filters = rowFilters(*packed, w * 3, h);
    ASSERT_EQ(filters.size(), std::size_t(h));
    EXPECT_EQ(filters[1], 2);
    int pw = 0, ph = 0, fw = 0, fh = 0;
    EXPECT_EQ(libpngRgba(*packed, pw, ph), libpngRgba(file, fw, fh));
}

TEST(PngPack, RefusesWhatItCannotPackAndLeavesTheFile) {
    const Bytes good = writePng({});
    Bytes badCrc = good;
    // Steps over the chunk's length and type to its sixth data byte. One flipped bit there no
    // longer matches the stored CRC.
    badCrc[firstData(good) + 8 + 5] ^= 0x40;
    // Each file has one thing wrong with it. The shortened one loses the 12 bytes of IEND and 18
    // bytes before it.
    const struct {
        Bytes file;
        const char* reason;
    } cases[] = {
        {writePng({PNG_COLOR_TYPE_RGBA, 16}), "8 bits"},
        {writePng({PNG_COLOR_TYPE_GRAY, 8}), "RGB or RGBA"},
        {writePng({PNG_COLOR_TYPE_RGB, 8, PNG_ALL_FILTERS, true}), "interlaced"},
        {badCrc, "CRC"},
        {Bytes(good.begin(), good.end() - 30), "past the end"},
        {Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}, "not a PNG"},
    };
    const fs::path dir = testFolder("pngpack");
    fs::create_directories(dir);
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(pngpack::pack(c.file, error)) << c.reason;
        // The reason must match as well, so a file refused by the wrong check fails the test.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        const fs::path path = dir / "picture.png";
        // The stream is a temporary, so the file is closed at the end of this statement, before
        // packFile opens it. Each case overwrites the one before.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(c.file.data()), std::streamsize(c.file.size()));
        error.clear();
        EXPECT_FALSE(pngpack::packFile(path.string(), error)) << c.reason;
        EXPECT_EQ(readAll(path), c.file) << c.reason;
    }
    // A file packed in place: replaced, nothing left beside it.
    const fs::path path = dir / "picture.png";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(good.data()), std::streamsize(good.size()));
    std::string error;
    ASSERT_TRUE(pngpack::packFile(path.string(), error)) << error;
    EXPECT_TRUE(pngpack::isPacked(readAll(path)));
    // The single entry is the picture itself; a working file left behind would make it two.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    fs::remove_all(dir);
}

TEST(PngPack, EveryPictureTheBuildMakesIsPacked) {
    const std::vector<fs::path> pictures = builtPictures();
    // Without built resources the list is empty and the loop would pass with nothing checked.
    ASSERT_GT(pictures.size(), 100u) << builtResources() << ": build the \"resources\" target";
    for (const fs::path& picture : pictures)
        EXPECT_TRUE(pngpack::isPacked(readAll(picture))) << picture;
}
