/*
 * Draws small node trees into an in-memory canvas and compares single pixels with colours and
 * places worked out by hand. The tests share a pattern: build nodes from solid or two-part
 * pictures, draw the top node once, then read pixels on either side of an expected edge. Canvas
 * coordinates count y upwards, as node positions do, so a position can be read off directly as a
 * pixel. The caches and the director are shared by the whole process, so the fixture tears them
 * down after each test.
 */
#include <gtest/gtest.h>

#include "PixelCanvas.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Label.h"
#include "engine/render/PictureCache.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

using namespace eng;
using namespace eng::test;

namespace {
// kNone is what an untouched pixel reads as on a canvas made without a background colour.
const Color4B kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kNone{0, 0, 0, 0};

struct DrawingTest : ::testing::Test {
    // Runs after every test, so no texture, cached picture or director state carries over into the
    // next one.
    void TearDown() override {
        TextureCache::destroyInstance();
        PictureCache::shared().clear();
        Director::destroyInstance();
    }
    // A sprite of one colour, anchored at its bottom-left corner.
    static Sprite* block(int w, int h, Color4B c, Vec2 at) {
        Sprite* s = Sprite::createWithTexture(solidTexture(w, h, c));
        // With the anchor in the corner, a block of width w at x covers pixels x to x + w - 1,
        // which is what the probes in the tests count on.
        s->setAnchorPoint({0, 0});
        s->setPosition(at);
        return s;
    }
    // A 20 x 10 stencil, anchored at its bottom-left corner, whose halves have the given alphas.
    static Sprite* halvesStencil(std::uint8_t leftAlpha, std::uint8_t rightAlpha) {
        // The whole image starts with the left alpha; the loop then overwrites columns 10 to 19
        // with the right one.
        Image* st = Image::create(20, 10, {255, 255, 255, leftAlpha});
        for (int y = 0; y < 10; ++y)
            for (int x = 10; x < 20; ++x)
                st->setPixel(x, y, {255, 255, 255, rightAlpha});
        Sprite* stencil = Sprite::createWithTexture(Texture::createWithImage(st));
        stencil->setAnchorPoint({0, 0});
        return stencil;
    }
};
} // namespace

TEST_F(DrawingTest, SpriteLandsWhereItsTransformPutsIt) {
    PixelCanvas canvas(40, 40);
    RefPtr<Node> root = Node::create();
    root->addChild(block(10, 10, kRed, {5, 5}));
    Sprite* scaled = block(10, 10, kBlue, {20, 20});
    // Scaling works about the anchor, so the block grows only up and to the right: 10 * 1.5 = 15
    // pixels, from 20 to 34.
    scaled->setScale(1.5f);
    root->addChild(scaled);
    canvas.draw(*root);
    // The red block covers 5 to 14 both ways, so the probes at 14 and 15 pin its far edge to the
    // pixel.
    EXPECT_TRUE(near(canvas.at(5, 5), kRed));
    EXPECT_TRUE(near(canvas.at(14, 14), kRed));
    EXPECT_TRUE(near(canvas.at(15, 15), kNone));
    EXPECT_TRUE(near(canvas.at(34, 34), kBlue)); // 20 + 15 - 1
    EXPECT_TRUE(near(canvas.at(35, 35), kNone));
}

TEST_F(DrawingTest, CascadingOpacityAndTintMultiply) {
    PixelCanvas canvas(20, 20, Color4B::BLACK);
    RefPtr<Node> parent = Node::create();
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    parent->setOpacity(128);
    parent->setColor({255, 128, 255});
    Sprite* s = block(20, 20, Color4B::WHITE, {0, 0});
    s->setColor({255, 255, 0});
    parent->addChild(s);
    // The parent draws nothing itself; its opacity and colour show only through the child, and
    // only because both cascades are on.
    canvas.draw(*parent);
    // white * (255,128,255) * (255,255,0) = (255,128,0), at half opacity over black.
    EXPECT_TRUE(near(canvas.at(10, 10), {128, 64, 0, 255}, 4));

    // Only the opacity cascade is switched off here. The tint still reaches the child, so the same
    // product comes out, now at full strength.
    PixelCanvas shielded(20, 20, Color4B::BLACK);
    parent->setCascadeOpacityEnabled(false);
    shielded.draw(*parent);
    EXPECT_TRUE(near(shielded.at(10, 10), {255, 128, 0, 255}, 4));
}

TEST_F(DrawingTest, AdditiveBlendAddsLight) {
    PixelCanvas canvas(10, 10, {100, 50, 0, 255});
    Sprite* s = block(10, 10, {100, 100, 100, 255}, {0, 0});
    s->setBlendFunc(BlendFunc::ADDITIVE);
    canvas.draw(*s);
    // Each channel is a plain sum, 100 + 100, 50 + 100 and 0 + 100; the values stay below 255 so
    // that clamping cannot hide a wrong sum.
    EXPECT_TRUE(near(canvas.at(5, 5), {200, 150, 100, 255}));
}

TEST_F(DrawingTest, InverseAlphaPairDarkensByCoverage) {
    // (771, 771): result = src * (1 - a) + dst * (1 - a).
    PixelCanvas canvas(10, 10, {200, 200, 200, 255});
    Sprite* s = block(10, 10, {0, 0, 255, 64}, {0, 0});
    s->setBlendFunc({BlendFunc::ONE_MINUS_SRC_ALPHA, BlendFunc::ONE_MINUS_SRC_ALPHA});
    canvas.draw(*s);
    // With a = 0.251 the result's alpha is 0.937, or 239, so even an opaque canvas loses some of
    // its alpha under this pair.
    const float a = 64 / 255.0f;
    // Premultiplied terms; the alpha follows the same rule: a (1 - a) + 1 (1 - a).
    const float outA = a * (1 - a) + (1 - a);
    const float grey = 200 * (1 - a) / 255.0f, blue = grey + a * (1 - a);
    // The canvas is read back in straight colour, so the premultiplied terms are divided by the
    // resulting alpha. Grey 0.587 / 0.937 gives 160 and blue 0.775 / 0.937 gives 211.
    auto straight = [&](float v) { return std::uint8_t(v / outA * 255 + 0.5f); };
    EXPECT_TRUE(near(canvas.at(5, 5),
                     {straight(grey), straight(grey), straight(blue), std::uint8_t(outA * 255 + 0.5f)}, 3));
}

TEST_F(DrawingTest, NineSliceKeepsCornersAndStretchesTheMiddle) {
    // 12 x 12 picture: 4-pixel red corners, blue elsewhere.
    Image* img = Image::create(12, 12, kBlue);
    // A pixel is red only when it is outermost both across and down, so the edge strips between
    // the corners stay blue and show where a corner ends.
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            if ((x < 4 || x >= 8) && (y < 4 || y >= 8)) img->setPixel(x, y, kRed);
    Scale9Sprite* s = Scale9Sprite::create();
    s->initWithTexture(Texture::createWithImage(img), {0, 0, 12, 12});
    s->setCapInsets({4, 4, 4, 4});
    // Scaled as a whole, the picture would grow five times across and its corners would be 20
    // pixels wide. Sliced, they keep to columns 0 to 3 and 56 to 59, and rows 0 to 3 and 36 to 39.
    s->setPreferredSize({60, 40});
    s->setAnchorPoint({0, 0});
    PixelCanvas canvas(60, 40);
    canvas.draw(*s);
    for (auto [x, y] : {std::pair{0, 0}, {3, 3}, {56, 0}, {59, 3}, {0, 36}, {59, 39}})
        EXPECT_TRUE(near(canvas.at(x, y), kRed)) << x << "," << y;
    // Just past each corner the edge pieces begin: corners were not scaled up.
    for (auto [x, y] : {std::pair{4, 0}, {0, 4}, {55, 39}, {59, 35}, {30, 20}})
        EXPECT_TRUE(near(canvas.at(x, y), kBlue)) << x << "," << y;
}

TEST_F(DrawingTest, ClippingThresholdJustAboveAndBelow) {
    // Stencil: left half alpha 0.4, right half alpha 0.6, over a red 20 x 10 content.
    struct Case {
        // The stencil's alphas are 102 / 255 = 0.4 and 153 / 255 = 0.6, so the thresholds sit 0.01
        // to either side of each. At 1.0 both halves show although neither alpha reaches it: that
        // value turns the alpha test off.
        float threshold;
        bool leftShows, rightShows;
    } cases[] = {{0.39f, true, true},
                 {0.41f, false, true},
                 {0.59f, false, true},
                 {0.61f, false, false},
                 {1.0f, true, true}};
    for (const Case& c : cases) {
        ClippingNode* clip = ClippingNode::create(halvesStencil(102, 153));
        clip->setAlphaThreshold(c.threshold);
        clip->addChild(block(20, 10, kRed, {0, 0}));
        PixelCanvas canvas(20, 10);
        canvas.draw(*clip);
        // Content that passes is expected in full red, not thinned to the stencil's 0.4 or 0.6:
        // the stencil decides whether a pixel shows, not how strongly.
        EXPECT_TRUE(near(canvas.at(5, 5), c.leftShows ? kRed : kNone)) << c.threshold;
        EXPECT_TRUE(near(canvas.at(15, 5), c.rightShows ? kRed : kNone)) << c.threshold;
    }
}

// Under a fading parent the threshold still judges the stencil's own alpha: the content fades
// with the parent but keeps the stencil's outline. The stencil's own opacity does count.
TEST_F(DrawingTest, ClippingUnderAFadingParentKeepsItsOutline) {
    // At parent opacity 30 the stencil's 0.6 would fall to 0.07 if the parent counted, and fail
    // the 0.5 threshold. A stencil opacity of 100 does bring it to 0.24, which fails 0.5 but
    // passes 0.01.
    struct Case {
        std::uint8_t parentOpacity, stencilOpacity;
        float threshold;
        bool inverted, shows;
    } cases[] = {{255, 255, 0.5f, false, true},  {200, 255, 0.5f, false, true},
                 {100, 255, 0.5f, false, true},  {30, 255, 0.5f, false, true},
                 {100, 255, 0.01f, false, true}, {100, 100, 0.5f, false, false},
                 {100, 100, 0.01f, false, true}, {100, 255, 0.5f, true, false}};
    for (const Case& c : cases) {
        Sprite* stencil = halvesStencil(153, 0); // the left half at alpha 0.6, the right half empty
        stencil->setOpacity(c.stencilOpacity);
        ClippingNode* clip = ClippingNode::create(stencil);
        clip->setAlphaThreshold(c.threshold);
        clip->setInverted(c.inverted);
        // The clip must cascade as well, or the parent's opacity would stop at it and the content
        // would not fade.
        clip->setCascadeOpacityEnabled(true);
        clip->addChild(block(20, 10, kRed, {0, 0}));
        RefPtr<Node> parent = Node::create();
        parent->setCascadeOpacityEnabled(true);
        parent->setOpacity(c.parentOpacity);
        parent->addChild(clip);
        PixelCanvas canvas(20, 10);
        canvas.draw(*parent);
        const Color4B faded{255, 0, 0, c.parentOpacity};
        const char* what = c.inverted ? " inverted" : "";
        EXPECT_TRUE(near(canvas.at(5, 5), c.shows ? faded : kNone))
            << int(c.parentOpacity) << " " << int(c.stencilOpacity) << " " << c.threshold << what;
        // The right half of the stencil is empty, so it passes no threshold used here and shows
        // content only when the clip is inverted.
        EXPECT_TRUE(near(canvas.at(15, 5), c.inverted ? faded : kNone))
            << int(c.parentOpacity) << " " << c.threshold << what;
    }
}

TEST_F(DrawingTest, InvertedClippingShowsOutsideTheStencil) {
    Sprite* stencil = block(10, 10, Color4B::WHITE, {10, 10});
    ClippingNode* clip = ClippingNode::create(stencil);
    clip->setInverted(true);
    clip->setAlphaThreshold(0.05f);
    clip->addChild(block(30, 30, kRed, {0, 0}));
    PixelCanvas canvas(30, 30);
    canvas.draw(*clip);
    // The stencil covers 10 to 19 both ways, so 15 lies inside it while 5 and 25 lie outside on
    // opposite sides.
    EXPECT_TRUE(near(canvas.at(15, 15), kNone));
    EXPECT_TRUE(near(canvas.at(5, 5), kRed));
    EXPECT_TRUE(near(canvas.at(25, 25), kRed));

    // Without a stencil an inverted clip shows everything, a plain one nothing.
    clip->setStencil(nullptr);
    // Each state of the clip gets a canvas of its own, so the pixels read come from that draw
    // alone.
    PixelCanvas all(30, 30);
    all.draw(*clip);
    EXPECT_TRUE(near(all.at(15, 15), kRed));
    clip->setInverted(false);
    PixelCanvas none(30, 30);
    none.draw(*clip);
    EXPECT_TRUE(near(none.at(15, 15), kNone));
}

TEST_F(DrawingTest, LabelDrawsTextInItsColourWithinItsBox) {
    Label* l = Label::createWithSystemFont("HH", "DejaVu Sans", 20);
    ASSERT_GT(l->getContentSize().width, 10);
    ASSERT_GT(l->getContentSize().height, 15);
    l->setTextColor({0, 255, 0, 255});
    l->setAnchorPoint({0, 0});
    const Size box = l->getContentSize();
    PixelCanvas canvas(int(box.width) + 2, int(box.height) + 2);
    canvas.draw(*l);
    int green = 0, other = 0;
    for (int y = 0; y < int(box.height); ++y)
        for (int x = 0; x < int(box.width); ++x) {
            const Color4B c = canvas.at(x, y);
            // Only nearly opaque pixels are judged, as the smoothed edges of letters are faint.
            // The conditional picks one of the two counters and the increment applies to that one.
            if (c.a > 200) (c.g > 200 && c.r < 50 ? green : other)++;
        }
    EXPECT_GT(green, 20);
    EXPECT_EQ(other, 0);
    // Wrapping to a width makes more lines.
    Label* wrapped = Label::createWithSystemFont("one two three four", "", 20, {80, 0});
    EXPECT_GT(wrapped->getStringNumLines(), 1u);
    // The content width is the width asked for, not that of the longest line.
    EXPECT_FLOAT_EQ(wrapped->getContentSize().width, 80);
}

TEST_F(DrawingTest, OffScreenAndHiddenNodesDrawNothing) {
    PixelCanvas canvas(20, 20);
    RefPtr<Node> root = Node::create();
    root->addChild(block(10, 10, kRed, {100, 100}));
    Sprite* hidden = block(10, 10, kRed, {0, 0});
    hidden->setVisible(false);
    root->addChild(hidden);
    canvas.draw(*root);
    EXPECT_EQ(canvas.renderer.getStats().pictures, 0u);
    // Only the block outside the canvas counts as culled; the invisible one is passed over without
    // being counted.
    EXPECT_EQ(canvas.renderer.getStats().culled, 1u);
    EXPECT_TRUE(near(canvas.at(5, 5), kNone));
}

TEST_F(DrawingTest, TurnedPicturesLandWhereTheirTransformPutsThem) {
    // A 20 x 10 picture, left half red, right half blue, turned 90 degrees clockwise about
    // its centre at (20, 20): the red half ends up on top, the blue half below.
    Image* img = Image::create(20, 10, kRed);
    for (int y = 0; y < 10; ++y)
        for (int x = 10; x < 20; ++x)
            img->setPixel(x, y, kBlue);
    for (bool clipped : {false, true}) {
        Sprite* s = Sprite::createWithTexture(Texture::createWithImage(img));
        s->setPosition(20, 20);
        s->setRotation(90);
        RefPtr<Node> root = Node::create();
        if (clipped) {
            // Inside a clip the picture is drawn into a group with its own pixel offset.
            ClippingNode* clip = ClippingNode::create(block(30, 30, Color4B::WHITE, {5, 5}));
            clip->addChild(s);
            root->addChild(clip);
        } else {
            root->addChild(s);
        }
        PixelCanvas canvas(40, 40);
        canvas.draw(*root);
        // Turned, the picture covers columns 15 to 24 and rows 10 to 29, with red from row 20 up.
        // Left unturned it would cover columns 10 to 29 and rows 15 to 24, so the probes at rows
        // 27 and 12 would be empty and those at columns 28 and 12 coloured.
        EXPECT_TRUE(near(canvas.at(20, 27), kRed, 8)) << clipped;
        EXPECT_TRUE(near(canvas.at(20, 12), kBlue, 8)) << clipped;
        EXPECT_TRUE(near(canvas.at(20, 33), kNone, 8)) << clipped; // beyond the turned ends
        EXPECT_TRUE(near(canvas.at(28, 20), kNone, 8)) << clipped; // beyond its turned sides
        EXPECT_TRUE(near(canvas.at(12, 20), kNone, 8)) << clipped;
    }
}
