// Where a sprite's picture shows anything, cell by cell: the cells holding a pixel above the
// alpha a finger sees, in the sprite's own space, whichever part of the texture it shows, flipped
// or stretched, and a render target's picture as the renderer draws it.
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

namespace {

// A clear 32 x 16 picture with a block of 4 x 4 pixels drawn at pixels (20..23, 2..5) from its
// top-left, and one faint pixel (at the alpha a finger does not see) at (3, 12).
eng::Texture* picture() {
    eng::RefPtr<eng::Image> image(eng::Image::create(32, 16));
    for (int y = 2; y < 6; ++y)
        for (int x = 20; x < 24; ++x)
            image->setPixel(x, y, {90, 40, 200, 255});
    image->setPixel(3, 12, {90, 40, 200, eng::Sprite::kShownAlpha});
    return eng::Texture::createWithImage(image.get());
}

struct BoxesCase {
    const char* what;
    eng::Rect textureRect; // empty: the whole picture
    eng::Size contentSize; // empty: the rectangle's own
    bool flipX, flipY;
    std::vector<eng::Rect> boxes;
    bool upsideDown = false; // stored as a render target stores its rows
};

class DrawnBoxesTest : public ::testing::TestWithParam<BoxesCase> {};

TEST_P(DrawnBoxesTest, TheCellsThatShowAnythingAreWhereTheSpriteDrawsThem) {
    const BoxesCase& c = GetParam();
    eng::Texture* texture = picture();
    texture->setUpsideDown(c.upsideDown);
    eng::Sprite* sprite = c.textureRect.size.width > 0
                              ? eng::Sprite::createWithTexture(texture, c.textureRect)
                              : eng::Sprite::createWithTexture(texture);
    ASSERT_NE(sprite, nullptr);
    if (c.contentSize.width > 0) sprite->setContentSize(c.contentSize);
    sprite->setFlippedX(c.flipX);
    sprite->setFlippedY(c.flipY);
    const std::vector<eng::Rect> boxes = sprite->drawnBoxes(8);
    ASSERT_EQ(boxes.size(), c.boxes.size()) << c.what;
    for (std::size_t i = 0; i < boxes.size(); ++i)
        EXPECT_EQ(boxes[i], c.boxes[i])
            << c.what << ": box " << i << " at " << boxes[i].origin.x << ", " << boxes[i].origin.y << " size "
            << boxes[i].size.width << " x " << boxes[i].size.height;
    // A finger on a box finds the picture there.
    for (const eng::Rect& box : boxes)
        EXPECT_TRUE(sprite->isDrawnNear({box.getMidX(), box.getMidY()}, box.size.width / 2)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, DrawnBoxesTest,
    ::testing::Values(
        // The block lies in the third cell of the top row: x 16..24, y 8..16 with y up.
        BoxesCase{"the whole picture", {}, {}, false, false, {{16, 8, 8, 8}}},
        BoxesCase{"flipped across", {}, {}, true, false, {{8, 8, 8, 8}}},
        BoxesCase{"flipped upside down", {}, {}, false, true, {{16, 0, 8, 8}}},
        // A render target's picture is drawn upside down; its sprite, flipped, shows it upright.
        BoxesCase{"a render target's, flipped upright", {}, {}, false, true, {{16, 8, 8, 8}}, true},
        BoxesCase{"a render target's, unflipped", {}, {}, false, false, {{16, 0, 8, 8}}, true},
        // The right half of the picture shown: the block is in its first cell.
        BoxesCase{"a part of the picture", {16, 0, 16, 16}, {}, false, false, {{0, 8, 8, 8}}},
        // Shown twice its size, a cell of 8 points is 4 pixels: the block spans two cells of a column.
        BoxesCase{"stretched", {}, {64, 32}, false, false, {{40, 24, 8, 8}, {40, 16, 8, 8}}},
        // A rectangle of the picture's clear part alone (the faint pixel is in it) shows nothing.
        BoxesCase{"a clear part", {0, 8, 16, 8}, {}, false, false, {}}));

TEST(DrawnBoxes, ASpriteWithoutAPictureShowsNothing) {
    EXPECT_TRUE(eng::Sprite::create()->drawnBoxes(8).empty());
}

} // namespace
