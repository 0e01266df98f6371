// The texture cache's pixel budget: over it, the pictures no one holds go, then the large
// pictures of the resources that the last frame did not draw let their pixels go (pictures
// drawn into, or read from the writable folder, never do), and a picture drawn again shows the
// same pixels; a scene coming on over others lets the pictures only the hidden ones show go, and a
// transition keeps its incoming scene's pictures before it draws it.
// Pictures preloaded side by side are those addImage() would load.
#include "../documents/DocumentFixture.h"

#include "engine/hosts/Screenshot.h"
#include "engine/render/CairoRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"

#include <cstring>

using namespace eng;

namespace {

constexpr int kSide = 300; // 360,000 bytes of pixels: a large picture
constexpr std::size_t kPictureBytes = std::size_t(kSide) * kSide * 4;

struct TextureCacheTest : test::DocumentFixture {
    void SetUp() override {
        DocumentFixture::SetUp();
        Director::getInstance()->getOpenGLView().setFrameSize({64, 64});
        Director::getInstance()->getOpenGLView().setDesignResolutionSize(64, 64, ResolutionPolicy::ShowAll);
    }
    void TearDown() override {
        TextureCache::destroyInstance();
        DocumentFixture::TearDown();
    }
    // A picture file of the resources, with a pattern that shows any pixel out of place.
    Texture* picture(const std::string& name) {
        RefPtr<Image> img = Image::create(kSide, kSide);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                img->setPixel(
                    x, y,
                    {std::uint8_t(x), std::uint8_t(y), std::uint8_t(x ^ y), std::uint8_t(128 + y % 128)});
        EXPECT_TRUE(img->saveToFile((root / name).string()));
        return TextureCache::getInstance()->addImage(name);
    }
    static Sprite* shown(Texture* t, Node* parent) {
        Sprite* s = Sprite::createWithTexture(t);
        parent->addChild(s);
        return s;
    }
    void drawFrame() { renderScene(renderer, *Director::getInstance()); }
    CairoRenderer renderer;
};

TEST_F(TextureCacheTest, OverTheBudgetTheUnusedGoThenTheUndrawnLetTheirPixelsGo) {
    TextureCache* cache = TextureCache::getInstance();
    cache->setPixelBudget(2 * kPictureBytes);
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Texture* drawn = picture("drawn.png");
    Texture* undrawn = picture("undrawn.png");
    picture("unused.png");
    Texture* drawnInto = picture("drawn_into.png");
    shown(drawn, scene);
    RefPtr<Sprite> aside = Sprite::createWithTexture(undrawn); // held, never on screen
    RefPtr<Sprite> changed = Sprite::createWithTexture(drawnInto);
    drawnInto->markChanged(); // its pixels are no longer the file's
    RefPtr<Image> before = undrawn->newImage();
    Director::getInstance()->tick();
    EXPECT_EQ(cache->getPixelBytes(), 4 * kPictureBytes);

    drawFrame(); // a picture just made has a frame to be drawn in
    EXPECT_TRUE(undrawn->hasPixels());
    drawFrame();
    EXPECT_FALSE(cache->getTextureForKey("unused.png")) << "no one holds it: it goes first";
    EXPECT_FALSE(undrawn->hasPixels()) << "then the picture the frame did not draw";
    EXPECT_TRUE(drawn->hasPixels());
    EXPECT_TRUE(drawnInto->hasPixels());
    EXPECT_EQ(cache->getPixelBytes(), 2 * kPictureBytes);

    // Drawn again, the picture is decoded again, the same to the byte.
    RefPtr<Image> after = undrawn->newImage();
    EXPECT_TRUE(undrawn->hasPixels());
    ASSERT_EQ(after->getDataLen(), before->getDataLen());
    EXPECT_EQ(0, std::memcmp(after->getData(), before->getData(), before->getDataLen()));
    EXPECT_TRUE(errors.empty());
}

TEST_F(TextureCacheTest, WithinTheBudgetPicturesStayAndSmallOrWrittenOnesKeepTheirPixels) {
    TextureCache* cache = TextureCache::getInstance();
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    picture("unused.png");
    Director::getInstance()->tick();
    drawFrame();
    EXPECT_TRUE(cache->getTextureForKey("unused.png")) << "kept within the budget";

    cache->setPixelBudget(0);
    RefPtr<Image> small = Image::create(16, 16, {1, 2, 3, 255});
    ASSERT_TRUE(small->saveToFile((root / "small.png").string()));
    RefPtr<Texture> little(cache->addImage("small.png"));
    // The writable folder holds the pictures the game writes, which may change under the same name.
    const std::string writable = FileUtils::getInstance().getWritablePath();
    FileUtils::getInstance().setWritablePath(root.string() + "/");
    RefPtr<Texture> written(picture("written.png"));
    FileUtils::getInstance().setWritablePath(writable);
    RefPtr<Sprite> aside = Sprite::createWithTexture(picture("aside.png")); // held, never drawn
    Director::getInstance()->tick(); // what was made is no longer held by the frame's pool
    drawFrame();
    drawFrame();
    EXPECT_FALSE(cache->getTextureForKey("unused.png"));
    EXPECT_FALSE(aside->getTexture()->hasPixels());
    EXPECT_TRUE(little->hasPixels());
    EXPECT_TRUE(written->hasPixels());
}

TEST_F(TextureCacheTest, AScenePushedOverAnotherLetsThePicturesOnlyTheHiddenOneShowsGo) {
    TextureCache* cache = TextureCache::getInstance();
    Director* d = Director::getInstance();
    Scene* below = Scene::create();
    d->runWithScene(below);
    d->tick();
    Texture* own = picture("own.png");
    Texture* shared = picture("shared.png");
    shown(own, below);
    shown(shared, below);
    Scene* above = Scene::create();
    shown(shared, above);
    cache->setPixelBudget(kPictureBytes);
    d->pushScene(above);
    d->tick(); // on screen: no frame drawn yet
    EXPECT_FALSE(own->hasPixels());
    EXPECT_TRUE(shared->hasPixels());
    d->popScene();
    d->tick();
    drawFrame(); // the scene that came back draws its picture again
    EXPECT_TRUE(own->hasPixels());
    EXPECT_TRUE(errors.empty());
}

TEST_F(TextureCacheTest, PicturesPreloadedSideBySideAreThePicturesLoadedOneByOne) {
    const std::vector<std::string> names{"a.png", "b.png", "c.png", "a.png"};
    std::vector<RefPtr<Image>> oneByOne;
    for (std::size_t i = 0; i < 3; ++i)
        oneByOne.emplace_back(picture(names[i])->newImage());
    TextureCache::destroyInstance();
    write("not_a_picture.png", "text");
    TextureCache* cache = TextureCache::getInstance();
    cache->preload({"a.png", "b.png", "c.png", "a.png", "missing.png", "not_a_picture.png"});
    EXPECT_EQ(cache->getTextureCount(), 3u);
    EXPECT_TRUE(errors.empty()) << "a missing or unreadable file is for addImage() to report";
    for (std::size_t i = 0; i < 3; ++i) {
        Texture* t = cache->getTextureForKey(names[i]);
        ASSERT_TRUE(t) << names[i];
        RefPtr<Image> decoded(t->newImage());
        EXPECT_EQ(0, std::memcmp(decoded->getData(), oneByOne[i]->getData(), oneByOne[i]->getDataLen()));
        EXPECT_EQ(cache->addImage(names[i]), t) << "loaded once";
    }
    EXPECT_FALSE(cache->addImage("not_a_picture.png"));
    EXPECT_EQ(errors.size(), 1u);
}

} // namespace

// A transition's first frames may not draw the incoming scene (the page not yet turned, turning
// back in, a fade's first half): its pictures keep their pixels for it all the same, rather than
// being let go after the first frame and decoded again in the middle of the transition.
TEST_F(TextureCacheTest, ATransitionsIncomingSceneKeepsItsPicturesBeforeItIsDrawn) {
    const struct {
        const char* what;
        TransitionScene* (*make)(Scene* in);
    } cases[] = {
        {"a page turning",
         [](Scene* in) -> TransitionScene* { return TransitionPageTurn::create(1, in, false); }},
        {"a page turning back in",
         [](Scene* in) -> TransitionScene* { return TransitionPageTurn::create(1, in, true); }},
        {"a fade", [](Scene* in) -> TransitionScene* { return TransitionFade::create(1, in); }},
    };
    Director* d = Director::getInstance();
    TextureCache* cache = TextureCache::getInstance();
    int n = 0;
    for (const auto& c : cases) {
        ++n;
        Scene* out = Scene::create();
        shown(picture("out" + std::to_string(n) + ".png"), out);
        d->replaceScene(out); // the first time: runs it
        d->tick();
        Scene* in = Scene::create();
        Texture* incoming = picture("in" + std::to_string(n) + ".png");
        shown(incoming, in);
        cache->setPixelBudget(kPictureBytes);
        d->replaceScene(c.make(in));
        d->tick();
        for (int frame = 0; frame < 3; ++frame)
            drawFrame(); // the transition at its start: the incoming scene not drawn yet
        EXPECT_TRUE(incoming->hasPixels()) << c.what;
        cache->setPixelBudget(TextureCache::kDefaultPixelBudget);
    }
    EXPECT_TRUE(errors.empty());
}
