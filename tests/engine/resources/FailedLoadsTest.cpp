// A broken resource is read, parsed and logged once for the run: every loader that
// caches what it read also remembers what failed, so a screen asking again and again
// costs nothing and adds no line, even after the file was mended (the next run reads it).
#include "../documents/DocumentFixture.h"

#include "engine/effects/ParticleConfig.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Node.h"

#include <functional>

using namespace eng;

namespace {

struct Loader {
    const char* name;
    const char* file;
    std::function<std::string()> good; // contents that load
    std::function<bool(const std::string& file)> load;
};

std::string goodPng() {
    RefPtr<Image> img = Image::create(4, 4, {255, 0, 0, 255});
    const auto bytes = img->encodePNG(true);
    return {bytes.begin(), bytes.end()};
}

struct FailedLoadsTest : test::DocumentFixture {
    void TearDown() override {
        SpriteFrameCache::destroyInstance();
        TextureCache::destroyInstance();
        DocumentFixture::TearDown();
    }
};

TEST_F(FailedLoadsTest, ABrokenFileIsReadAndLoggedOnceForTheRun) {
    const Loader loaders[] = {
        {"scene document", "broken.csb", [] { return test::document(R"({"type": "node"})"); },
         [](const std::string& f) { return RefPtr<Node>(doc::SceneReader::createNode(f)) != nullptr; }},
        {"picture", "broken.png", goodPng,
         [](const std::string& f) { return TextureCache::getInstance()->addImage(f) != nullptr; }},
        {"particle description", "broken_particles.plist",
         [] {
             return std::string(R"({"format": "mellowmug-particles", "version": 1, "texture": "dot.png",
                 "maxParticles": 5, "duration": -1, "emissionRate": 20, "life": 1, "angle": 90, "speed": 50})");
         },
         [](const std::string& f) { return loadParticleConfig(f).has_value(); }},
        {"sprite sheet", "broken_sheet.plist",
         [] {
             return std::string(R"({"texture": "sheet.png", "frames": {"a": {"x":0,"y":0,"w":2,"h":2}}})");
         },
         [](const std::string& f) { return SpriteFrameCache::getInstance()->addSpriteFramesWithFile(f); }},
    };
    write("sheet.png", goodPng());
    write("broken_sheet.png", goodPng()); // the picture a sheet without a readable texture uses
    for (const Loader& l : loaders) {
        SCOPED_TRACE(l.name);
        write(l.file, "{ broken");
        errors.clear();
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(l.load(l.file));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(l.file), std::string::npos) << errors[0];
        // Mended while the game runs: the failure stands (the file is not read again).
        write(l.file, l.good());
        EXPECT_FALSE(l.load(l.file));
        EXPECT_EQ(errors.size(), 1u);
    }

    // Forgetting is explicit: a purged document cache, or a picture removed from the cache
    // because the game writes it anew, reads the file again.
    doc::SceneReader::purgeCache();
    EXPECT_TRUE(loaders[0].load("broken.csb"));
    TextureCache::getInstance()->removeTextureForKey("broken.png");
    EXPECT_TRUE(loaders[1].load("broken.png"));
    // A missing picture is not a bad one: once written, it loads.
    EXPECT_FALSE(loaders[1].load("later.png"));
    write("later.png", goodPng());
    EXPECT_TRUE(loaders[1].load("later.png"));
}

} // namespace
