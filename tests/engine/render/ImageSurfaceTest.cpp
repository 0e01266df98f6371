// Surfaces for large pictures come cleared, whether their pixels are new or given back by a
// picture that went (and painted over) a moment before, at every size around that one, and with
// the room after their rows that was asked for.
#include "engine/render/ImageSurface.h"

#include <gtest/gtest.h>

#include <cstring>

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
            const CairoSurface made = createImageSurface(CAIRO_FORMAT_ARGB32, size.width, size.height, spare);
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
