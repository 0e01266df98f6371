// The renderer's derived pictures live as long as what they were made from: a texture's go when it
// does, and a changed texture's older pictures go once one of its new pixels is made, so that a
// long session (a render texture drawn again and again, pictures loaded and dropped) keeps only
// what can still be drawn. The others stay.
#include "engine/render/PictureCache.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

struct PictureCacheTest : ::testing::Test {
    void TearDown() override { PictureCache::shared().clear(); }
    static RefPtr<Texture> texture() {
        return RefPtr<Texture>(Texture::createWithImage(Image::create(40, 20)));
    }
    // The picture of the whole texture at `width` x `height` pixels, of its present pixels.
    static bool picture(const Texture& t, int width, int height) {
        PictureKey key;
        key.texture = t.getId();
        key.version = t.getVersion();
        key.srcW = t.getPixelsWide();
        key.srcH = static_cast<int>(t.getContentSize().height);
        key.width = width;
        key.height = height;
        return PictureCache::shared().get(t, key) != nullptr;
    }
};

TEST_F(PictureCacheTest, ATexturesPicturesGoWithIt) {
    PictureCache& cache = PictureCache::shared();
    RefPtr<Texture> kept = texture(), dropped = texture();
    ASSERT_TRUE(picture(*kept, 20, 10));
    ASSERT_TRUE(picture(*dropped, 20, 10));
    ASSERT_TRUE(picture(*dropped, 80, 40));
    EXPECT_EQ(cache.size(), 3u);
    dropped.reset();
    AutoreleasePool::current().drain();
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.bytes(), 20u * 4 * 10);
    EXPECT_TRUE(picture(*kept, 20, 10)); // still there, not made again
    EXPECT_EQ(cache.size(), 1u);
}

TEST_F(PictureCacheTest, AChangedTexturesOlderPicturesGoOnceANewOneIsMade) {
    PictureCache& cache = PictureCache::shared();
    RefPtr<Texture> drawnAgain = texture(), other = texture();
    ASSERT_TRUE(picture(*other, 20, 10));
    for (int frame = 0; frame < 50; ++frame) {
        ASSERT_TRUE(picture(*drawnAgain, 20, 10));
        ASSERT_TRUE(picture(*drawnAgain, 10, 5));
        drawnAgain->markChanged();
    }
    EXPECT_EQ(cache.size(), 3u); // the last version's two, and the other texture's
    EXPECT_EQ(cache.bytes(), 2u * 20 * 4 * 10 + 10u * 4 * 5);
}

} // namespace
