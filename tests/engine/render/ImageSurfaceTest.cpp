// Surfaces for large pictures come cleared, whether their pixels are new or given back by a
// picture that went (and painted over) a moment before, at every size around that one, and with
// the room after their rows that was asked for.
#include "engine/render/ImageSurface.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace eng;

namespace {

bool allClear(cairo_surface_t* s) {
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const std::size_t bytes =
        std::size_t(cairo_image_surface_get_stride(s)) * std::size_t(cairo_image_surface_get_height(s));
    for (std::size_t i = 0; i < bytes; ++i)
        if (data[i] != 0) return false;
    return true;
}

} // namespace

TEST(ImageSurfaceTest, PixelsGivenBackComeAgainCleared) {
    const struct {
        int width, height;
    } sizes[] = {{100, 100}, {640, 960}, {600, 960}, {640, 900}, {1280, 1920}, {700, 1000}};
    for (int round = 0; round < 3; ++round)
        for (const auto& size : sizes) {
            // Every other round with room after the rows, as a decoded picture's surface has.
            const std::size_t spare = round % 2 ? std::size_t(size.height) + 1 : 0;
            // Every third round with pages that come as they are written.
            const PageMapping pages = round == 2 ? PageMapping::AsTouched : PageMapping::AtOnce;
            const CairoSurface made =
                createImageSurface(CAIRO_FORMAT_ARGB32, size.width, size.height, spare, pages);
            cairo_surface_t* s = made.get();
            ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
            EXPECT_EQ(cairo_image_surface_get_width(s), size.width);
            EXPECT_EQ(cairo_image_surface_get_height(s), size.height);
            EXPECT_TRUE(allClear(s)) << size.width << " x " << size.height << ", round " << round;
            // Pixels mapped of their own (a quarter of a megabyte and more) have the room asked
            // for; the heap's have their rows.
            const std::size_t rows = std::size_t(cairo_image_surface_get_stride(s)) * size.height;
            const std::size_t room = imageRoom(s);
            if (rows >= 256 * 1024) {
                EXPECT_GE(room, rows + spare) << size.width << " x " << size.height;
            } else {
                EXPECT_EQ(room, rows) << size.width << " x " << size.height;
            }
            // Painted over before it goes, room and all, as a picture would be.
            std::memset(cairo_image_surface_get_data(s), 0xA5, room);
            cairo_surface_mark_dirty(s);
        }
}

// Pixels given back are kept for the next pictures only below the most the pictures have held at
// once: a picture of a size none kept fits sends kept ones back to the system first.
TEST(ImageSurfaceTest, KeptPixelsNeverRaiseTheMost) {
    const auto check = [](const char* when) {
        const MappedPixels m = mappedPixels();
        EXPECT_LE(m.inUse + m.kept, m.most) << when;
        EXPECT_LE(m.kept, std::size_t(8) << 20) << when;
    };
    const auto make = [](int width, int height) {
        return createImageSurface(CAIRO_FORMAT_ARGB32, width, height);
    };
    std::vector<CairoSurface> screen;
    for (int i = 0; i < 4; ++i)
        screen.push_back(make(640, 960)); // 2.4 MB each
    check("a screen's pictures made");
    const std::size_t most = mappedPixels().most;
    screen.clear();
    check("given back");
    // The next screen's pictures of the same size take the kept pixels: nothing new is mapped.
    const std::size_t kept = mappedPixels().kept;
    ASSERT_GT(kept, 0u);
    CairoSurface again = make(640, 960);
    EXPECT_LT(mappedPixels().kept, kept);
    EXPECT_EQ(mappedPixels().most, most);
    check("one taken again");
    // Larger ones than any kept: mapped anew, the kept ones going first.
    std::vector<CairoSurface> larger;
    for (int i = 0; i < 3; ++i) {
        larger.push_back(make(1280, 1920)); // 9.8 MB each
        check("a larger picture made");
    }
}
