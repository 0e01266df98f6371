/*
 * Loads small sprite sheets from a scratch folder and checks how frames, textures and animations
 * are shared, refused, dropped and played. A sheet names a picture and cuts it into frames;
 * SpriteFrameCache hands those out by name, while TextureCache holds the picture behind them. The
 * fixture writes the picture and counts logged errors, so a test can tell a quiet success from a
 * reported failure. Lifetimes matter here: new objects stay referenced by the pool until a
 * Director tick, so the tests on unused items tick before they expect anything to go.
 */
#include "support/TestFolder.h"
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/hosts/HeadlessDriver.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Animation.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <filesystem>

using namespace eng;

namespace {
struct SpriteSheetTest : ::testing::Test {
    std::filesystem::path dir;
    // Error lines logged since the last reset; tests set it back to 0 before a step whose errors
    // they count.
    int errors = 0;
    void SetUp() override {
        dir = testFolder("sheet");
        std::filesystem::create_directories(dir);
        // A 40 x 20 sheet: red left half, blue right half.
        RefPtr<Image> img = Image::create(40, 20, {255, 0, 0, 255});
        for (int y = 0; y < 20; ++y)
            for (int x = 20; x < 40; ++x)
                img->setPixel(x, y, {0, 0, 255, 255});
        img->saveToFile(path("sheet.png"));
        // The comparison adds 1 for an error and 0 for other levels. The sink captures the
        // fixture, so TearDown has to replace it before the fixture is destroyed.
        setLogSink([this](LogLevel l, const std::string&) { errors += l == LogLevel::Error; });
    }
    void TearDown() override {
        setLogSink({});
        SpriteFrameCache::destroyInstance();
        TextureCache::destroyInstance();
        std::filesystem::remove_all(dir);
        Director::destroyInstance();
    }
    std::string path(const std::string& n) const { return (dir / n).string(); }
    void write(const std::string& n, const std::string& text) const {
        FileUtils::getInstance().writeStringToFile(text, path(n));
    }
    // "sheet.plist": the frames "red.png" (20 x 20) and "blue_top.png" (20 x 8) of sheet.png.
    void writeTwoFrameSheet() const {
        // The sheet is JSON despite its extension, and it names the picture relative to its own
        // folder.
        write("sheet.plist", R"({"texture": "sheet.png", "frames": {
            "red.png": {"x": 0, "y": 0, "w": 20, "h": 20},
            "blue_top.png": {"x": 20, "y": 0, "w": 20, "h": 8}}})");
    }
};
} // namespace

TEST_F(SpriteSheetTest, FramesComeFromTheSheetAndGiveTheSpriteItsSize) {
    writeTwoFrameSheet();
    auto* cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile(path("sheet.plist")));
    EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded(path("sheet.plist")));
    Sprite* s = Sprite::createWithSpriteFrameName("blue_top.png");
    ASSERT_TRUE(s);
    // The sprite takes the frame's 20 x 8, not the 40 x 20 of the whole sheet, and its texture
    // rectangle is the frame's place in the sheet.
    EXPECT_EQ(s->getContentSize(), (Size{20, 8}));
    EXPECT_EQ(s->getTextureRect(), (Rect{20, 0, 20, 8}));
    s->setSpriteFrame("red.png");
    EXPECT_EQ(s->getContentSize(), (Size{20, 20}));
    EXPECT_TRUE(s->isFrameDisplayed(cache->getSpriteFrameByName("red.png")));
    // Both frames share the one cached picture.
    EXPECT_EQ(cache->getSpriteFrameByName("red.png")->getTexture(),
              cache->getSpriteFrameByName("blue_top.png")->getTexture());
    cache->removeSpriteFramesFromFile(path("sheet.plist"));
    EXPECT_EQ(cache->getSpriteFrameByName("red.png"), nullptr);
    // The lookup of a removed name just above gives null without logging an error.
    EXPECT_EQ(errors, 0);
}

TEST_F(SpriteSheetTest, BadSheetsAddNothingAndSayWhy) {
    // One fault per sheet: text that is not JSON, no frames entry, a frame past the picture's edge
    // (x 30 + w 20 = 50 on a width of 40), and a picture that does not exist.
    struct Case {
        const char* name;
        const char* text;
    } cases[] = {
        {"notjson.plist", "<plist>"},
        {"noframes.plist", R"({"texture": "sheet.png"})"},
        {"outside.plist", R"({"texture": "sheet.png", "frames": {"a": {"x":0,"y":0,"w":10,"h":10},
                                                                   "b": {"x": 30, "y": 0, "w": 20, "h": 5}}})"},
        {"nopicture.plist", R"({"texture": "nothere.png", "frames": {}})"},
    };
    for (const Case& c : cases) {
        write(c.name, c.text);
        errors = 0;
        EXPECT_FALSE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(path(c.name))) << c.name;
        EXPECT_GE(errors, 1) << c.name;
    }
    // Frame "a" of outside.plist is valid by itself, yet it must not be left behind when "b" is
    // refused: a sheet is added whole or not at all.
    EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameCount(), 0u);
    errors = 0;
    EXPECT_EQ(Sprite::createWithSpriteFrameName("nothing.png"), nullptr);
    EXPECT_EQ(Sprite::create(path("missing.png")), nullptr);
    // One error for each of the two failed creations.
    EXPECT_EQ(errors, 2);
}

// A sheet's texture path is read from a resource, so it may not climb out of the resource
// folders, even to a picture that is there and fine.
TEST_F(SpriteSheetTest, ATexturePathOutsideTheResourceFoldersIsRefused) {
    // The sheets go one folder down, so that "../sheet.png" points at the real picture and a
    // refusal cannot be put down to a missing file.
    std::filesystem::create_directories(dir / "sub");
    std::vector<std::string> lines;
    // Takes the place of the fixture's counting sink, because the text of the error is checked
    // here too.
    setLogSink([&](LogLevel l, const std::string& line) {
        if (l == LogLevel::Error) lines.push_back(line);
    });
    // The tail of a sheet, to be joined after the texture's value; it starts with the comma and
    // closes the outer object.
    const std::string frames = R"(, "frames": {"red.png": {"x": 0, "y": 0, "w": 20, "h": 20}}})";
    int n = 0;
    // A plain climb, a climb followed by an absolute path, an absolute path, and a climb with a
    // backslash. The raw string holds two backslashes, which JSON reads as one.
    for (const std::string& texture :
         {std::string("../sheet.png"), std::string("../../../../../../..") + path("sheet.png"),
          path("sheet.png"), std::string(R"(..\\sheet.png)")}) {
        const std::string sheet = "sub/sheet" + std::to_string(n++) + ".plist";
        write(sheet, R"({"texture": ")" + texture + "\"" + frames);
        lines.clear();
        EXPECT_FALSE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(path(sheet))) << texture;
        ASSERT_EQ(lines.size(), 1u) << texture;
        EXPECT_NE(lines[0].find("texture"), std::string::npos) << lines[0];
        EXPECT_EQ(TextureCache::getInstance()->getTextureCount(), 0u) << texture; // nothing was read
    }
    EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameCount(), 0u);
    // Inside the folders it loads.
    std::filesystem::copy_file(path("sheet.png"), path("sub/sheet.png"));
    // The same frames with a picture beside the sheet, which shows that the texture path alone
    // caused the refusals above.
    write("sub/sheet.plist", R"({"texture": "sheet.png")" + frames);
    EXPECT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(path("sub/sheet.plist")));
}

TEST_F(SpriteSheetTest, TextureCacheSharesAndForgets) {
    auto* tc = TextureCache::getInstance();
    Texture* t = tc->addImage(path("sheet.png"));
    ASSERT_TRUE(t);
    // A second request for the same path gives the same object, and the path also serves as its
    // key.
    EXPECT_EQ(tc->addImage(path("sheet.png")), t);
    EXPECT_EQ(tc->getTextureForKey(path("sheet.png")), t);
    RefPtr<Sprite> user = Sprite::create(path("sheet.png"));
    Director::getInstance()->tick(); // the pool lets go of the sprite; `user` keeps it
    tc->removeUnusedTextures();
    EXPECT_EQ(tc->getTextureCount(), 1u);
    // This was the last reference outside the cache, so the next sweep may drop the texture that
    // the first one had to keep.
    user.reset();
    tc->removeUnusedTextures();
    EXPECT_EQ(tc->getTextureCount(), 0u);
    tc->addImage(path("sheet.png"));
    tc->removeTextureForKey(path("sheet.png"));
    EXPECT_EQ(tc->getTextureForKey(path("sheet.png")), nullptr);
}

// Frames nothing else holds go; a sheet that lost some is loaded in full again on request.
TEST_F(SpriteSheetTest, UnusedFramesAreDroppedAndTheirSheetCanBeLoadedAgain) {
    writeTwoFrameSheet();
    auto* cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile(path("sheet.plist")));
    // The animation holds the red frame itself, while the sprite below holds only the picture and
    // rectangle of its frame. That difference decides which frame outlives the second sweep.
    RefPtr<Animation> held =
        Animation::createWithSpriteFrames({cache->getSpriteFrameByName("red.png")}, 0.1f);
    RefPtr<Sprite> shows = Sprite::createWithSpriteFrameName("blue_top.png");
    cache->removeUnusedSpriteFrames(); // still in the pool: in use until the frame ends
    EXPECT_EQ(cache->getSpriteFrameCount(), 2u);
    Director::getInstance()->tick(); // the pool lets go

    cache->removeUnusedSpriteFrames();
    EXPECT_NE(cache->getSpriteFrameByName("red.png"), nullptr); // the animation holds it
    EXPECT_EQ(cache->getSpriteFrameByName("blue_top.png"), nullptr);
    EXPECT_EQ(shows->getTextureRect(), (Rect{20, 0, 20, 8})); // a sprite keeps its picture
    // With one of its two frames gone the sheet no longer counts as loaded, so the next add brings
    // the missing frame back.
    EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded(path("sheet.plist")));
    ASSERT_TRUE(cache->addSpriteFramesWithFile(path("sheet.plist")));
    EXPECT_NE(cache->getSpriteFrameByName("blue_top.png"), nullptr);
    EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded(path("sheet.plist")));
    EXPECT_EQ(errors, 0);
}

TEST_F(SpriteSheetTest, AnimateShowsEachFrameForItsDelayAndLoops) {
    HeadlessDriver driver;
    Scene* scene = Scene::create();
    driver.start(scene); // drains the pool: everything below is made after it
    Texture* t = TextureCache::getInstance()->addImage(path("sheet.png"));
    // Held by RefPtr because the frames are compared after many steps, beyond the life of the
    // pool's own references.
    RefPtr<SpriteFrame> a = SpriteFrame::createWithTexture(t, {0, 0, 20, 20});
    RefPtr<SpriteFrame> b = SpriteFrame::createWithTexture(t, {20, 0, 20, 10});
    Animation* anim = Animation::createWithSpriteFrames({a.get(), b.get()}, 0.2f, 2);
    Sprite* s = Sprite::create();
    scene->addChild(s);
    Animate* play = Animate::create(anim);
    ASSERT_TRUE(play);
    // 2 frames x 0.2 s x 2 loops = 0.8 s; the tolerance allows for 0.2f not being exact.
    EXPECT_NEAR(play->getDuration(), 0.8, 1e-6);
    s->runAction(play);
    driver.step(1);
    EXPECT_TRUE(s->isFrameDisplayed(a));
    // Frame changes at 0.2 s (12 ticks), loops back at 0.4 s, ends on the last frame at 0.8 s.
    driver.step(10);
    // 11 ticks have run, about 0.183 s at 60 per second, one short of the change.
    EXPECT_TRUE(s->isFrameDisplayed(a));
    driver.step(1);
    EXPECT_TRUE(s->isFrameDisplayed(b));
    driver.step(12);
    EXPECT_TRUE(s->isFrameDisplayed(a));
    driver.step(24);
    // 12 + 12 + 24 = 48 ticks make 0.8 s. The end stays on the last frame instead of wrapping to
    // the first, and the finished action leaves the sprite.
    EXPECT_TRUE(s->isFrameDisplayed(b));
    EXPECT_EQ(s->getNumberOfRunningActions(), 0u);
}
