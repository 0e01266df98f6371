// Derived pictures (a piece of a texture at another pixel size, flipped, tinted) are sampled in
// bands of rows on the raster's threads: every split gives the bytes of one go, and those are the
// bytes cairo paints for the same piece, matrix and filter (a strong reduction is halved first).
#include "engine/render/PictureCache.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/Image.h"
#include "engine/render/PictureSampler.h"
#include "engine/render/RasterPool.h"
#include "engine/render/RasterQueue.h"
#include "engine/render/Texture.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

using namespace eng;

namespace {

using Bytes = std::vector<unsigned char>;

// Random colours with random alpha: every texel differs from its neighbours, so a sample taken
// a fraction of a pixel elsewhere shows.
RefPtr<Texture> noise(int w, int h) {
    std::mt19937 rng(w * 31 + h);
    Image* img = Image::create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img->setPixel(
                x, y, {std::uint8_t(rng()), std::uint8_t(rng()), std::uint8_t(rng()), std::uint8_t(rng())});
    return RefPtr<Texture>(Texture::createWithImage(img));
}

Bytes rowsOf(cairo_surface_t* s) {
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    Bytes out(std::size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        std::memcpy(out.data() + std::size_t(y) * w * 4,
                    cairo_image_surface_get_data(s) + std::size_t(y) * stride, std::size_t(w) * 4);
    return out;
}

// The piece painted by cairo in one go: what the derived picture shows.
Bytes paintedByCairo(const Texture& texture, const PictureKey& k) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, k.width, k.height);
    cairo_t* cr = cairo_create(s);
    cairo_surface_t* piece =
        cairo_surface_create_for_rectangle(texture.getSurface(), k.srcX, k.srcY, k.srcW, k.srcH);
    cairo_pattern_t* pat = cairo_pattern_create_for_surface(piece);
    const double sx = double(k.srcW) / k.width, sy = double(k.srcH) / k.height;
    cairo_matrix_t m;
    cairo_matrix_init(&m, k.flipX ? -sx : sx, 0, 0, k.flipY ? -sy : sy, k.flipX ? k.srcW : 0,
                      k.flipY ? k.srcH : 0);
    cairo_pattern_set_matrix(pat, &m);
    cairo_pattern_set_extend(pat, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pat, sx > 2 || sy > 2 ? CAIRO_FILTER_GOOD : CAIRO_FILTER_BILINEAR);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source(cr, pat);
    cairo_paint(cr);
    cairo_pattern_destroy(pat);
    cairo_surface_destroy(piece);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    Bytes out = rowsOf(s);
    cairo_surface_destroy(s);
    return out;
}

struct PictureCacheTest : ::testing::Test {
    void TearDown() override {
        RasterQueue::settings() = {};
        RasterPool::shared().setThreads(0);
        PictureCache::shared().clear();
    }
    static Bytes derived(const Texture& texture, const PictureKey& k, int threads, int bandRows) {
        RasterPool::shared().setThreads(threads);
        RasterQueue::settings().minPixels = 0;
        RasterQueue::settings().bandRows = bandRows;
        PictureCache::shared().clear();
        cairo_surface_t* s = PictureCache::shared().get(texture, k);
        return s ? rowsOf(s) : Bytes{};
    }
};

} // namespace

TEST_F(PictureCacheTest, BandsGiveTheBytesOfOneGoAndOfCairo) {
    const struct {
        int srcX, srcY, srcW, srcH, width, height;
        bool flipX, flipY;
        bool adjusted; // tinted and prepared for the (771, 771) blend, after sampling
        const char* what;
    } cases[] = {
        {0, 0, 128, 192, 312, 468, false, false, false, "a background at 2.44 pixels a point"},
        {0, 0, 128, 192, 192, 288, false, false, false, "enlarged by half"},
        {5, 9, 101, 143, 84, 119, false, false, false, "a piece reduced to 0.83"},
        {0, 0, 128, 192, 64, 96, false, false, false, "halved"},
        {0, 0, 128, 192, 40, 50, false, false, false, "strongly reduced (halved twice, then sampled)"},
        {3, 2, 63, 171, 65, 166, false, true, false, "one side larger, one smaller: the area kept"},
        {0, 0, 128, 192, 157, 203, true, false, false, "flipped across"},
        {7, 4, 90, 120, 70, 150, false, true, false, "a piece flipped upside down"},
        {0, 0, 128, 192, 200, 180, false, false, true, "tinted, for the inverse-alpha blend"},
    };
    const RefPtr<Texture> texture = noise(128, 192);
    for (const auto& c : cases) {
        PictureKey k;
        k.texture = texture->getId();
        k.srcX = c.srcX, k.srcY = c.srcY, k.srcW = c.srcW, k.srcH = c.srcH;
        k.width = c.width, k.height = c.height, k.flipX = c.flipX, k.flipY = c.flipY;
        if (c.adjusted) k.tint = {200, 100, 50}, k.mode = PictureMode::TimesInverseAlpha;
        const Bytes whole = derived(*texture, k, 1, 0);
        ASSERT_EQ(whole.size(), std::size_t(c.width) * c.height * 4) << c.what;
        if (!c.adjusted && !picture::isStrongReduction(k)) {
            EXPECT_TRUE(whole == paintedByCairo(*texture, k)) << c.what << ": not what cairo paints";
        }
        for (const auto& [threads, rows] : {std::pair{2, 0}, {4, 1}, {4, 7}, {8, 0}, {8, 64}})
            EXPECT_TRUE(derived(*texture, k, threads, rows) == whole)
                << c.what << ": " << threads << " threads, bands of " << rows << " rows";
    }
}

// A picture shown much smaller is halved (each pixel the mean of two) until it is at most twice the
// size shown, then sampled: every shown pixel is the mean of what it covers, as cairo's smoother
// filter makes it. A smooth picture comes out as cairo's within a few levels (a dozen at a
// 27th of its size); stripes of single pixels reduced across come out as their mean.
TEST_F(PictureCacheTest, AStrongReductionIsTheMeanOfWhatEachPixelCovers) {
    Image* smooth = Image::create(300, 200);
    Image* stripes = Image::create(300, 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x) {
            smooth->setPixel(x, y, {std::uint8_t(x * 255 / 299), std::uint8_t(y * 255 / 199), 128, 255});
            stripes->setPixel(x, y, x % 2 ? Color4B{255, 255, 255, 255} : Color4B{0, 0, 0, 255});
        }
    const RefPtr<Texture> smoothTexture(Texture::createWithImage(smooth));
    const RefPtr<Texture> striped(Texture::createWithImage(stripes));
    const struct {
        int w, h, levels; // off cairo's by at most `levels`
    } cases[] = {{60, 40, 4}, {37, 90, 4}, {300, 20, 4}, {11, 7, 12}};
    for (const auto& [w, h, levels] : cases) {
        PictureKey k;
        k.texture = smoothTexture->getId();
        k.srcW = 300, k.srcH = 200, k.width = w, k.height = h;
        ASSERT_TRUE(picture::isStrongReduction(k));
        const Bytes ours = derived(*smoothTexture, k, 1, 0), cairos = paintedByCairo(*smoothTexture, k);
        ASSERT_EQ(ours.size(), cairos.size());
        int most = 0;
        for (std::size_t i = 0; i < ours.size(); ++i)
            most = std::max(most, std::abs(int(ours[i]) - int(cairos[i])));
        EXPECT_LE(most, levels) << w << "x" << h << " against cairo's";
        if (w > 150) continue; // the stripes are not reduced across
        k.texture = striped->getId();
        for (unsigned char byte : derived(*striped, k, 1, 0))
            if (byte != 255) EXPECT_NEAR(byte, 128, 2) << w << "x" << h << " of the stripes";
    }
}

// A texture's pictures go with the texture; another texture's stay.
TEST_F(PictureCacheTest, ATexturesPicturesGoWithIt) {
    PictureCache& cache = PictureCache::shared();
    cache.clear();
    RefPtr<Texture> going = noise(32, 32), staying = noise(16, 16);
    for (Texture* t : {going.get(), staying.get()})
        for (int size : {40, 50}) {
            PictureKey k;
            k.texture = t->getId();
            k.srcW = t->getPixelsWide(), k.srcH = t->getPixelsHigh(), k.width = k.height = size;
            ASSERT_TRUE(cache.get(*t, k));
        }
    ASSERT_EQ(cache.size(), 4u);
    going = nullptr;
    AutoreleasePool::current().drain();
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_EQ(cache.bytes(), std::size_t(40 * 40 + 50 * 50) * 4);
}

// A texture drawn again and again (a render texture): once a picture of its new pixels is made,
// the pictures of its older ones go; a long session keeps only what can still be drawn.
TEST_F(PictureCacheTest, AChangedTexturesOlderPicturesGoOnceANewOneIsMade) {
    PictureCache& cache = PictureCache::shared();
    cache.clear();
    RefPtr<Texture> drawnAgain = noise(32, 32), other = noise(16, 16);
    auto picture = [&cache](const Texture& t, int size) {
        PictureKey k;
        k.texture = t.getId();
        k.version = t.getVersion();
        k.srcW = t.getPixelsWide(), k.srcH = t.getPixelsHigh(), k.width = k.height = size;
        return cache.get(t, k) != nullptr;
    };
    ASSERT_TRUE(picture(*other, 40));
    for (int frame = 0; frame < 50; ++frame) {
        ASSERT_TRUE(picture(*drawnAgain, 40));
        ASSERT_TRUE(picture(*drawnAgain, 50));
        drawnAgain->markChanged();
    }
    EXPECT_EQ(cache.size(), 3u); // the last version's two, and the other texture's
    EXPECT_EQ(cache.bytes(), std::size_t(2 * 40 * 40 + 50 * 50) * 4);
}
