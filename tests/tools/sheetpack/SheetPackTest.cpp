// Sprite-sheet packing: frames never overlap and stay inside the sheet, bad input is refused,
// and a written sheet is read back by the engine's sprite-frame cache with the right pixels.
#include "tools/sheetpack/Pack.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <unistd.h>

using namespace sheet;

namespace {

// Checks the packer at three levels: the bare layout from pack, the text that describe makes of
// it, and a sheet on disk written by writeSheet and loaded through the engine's frame cache. The
// helper here grows both rectangles by the padding before comparing them, so neighbours pass when
// their pictures lie at least twice the padding apart. With padding 2, a 10 wide frame at x 2 and
// the next at x 16 meet at 14 and do not count as overlapping. The load test changes process-wide
// state (log sink, caches, director) and puts it back at its end.
bool overlap(const Placement& a, const Placement& b, int pad) {
    return a.x - pad < b.x + b.width + pad && b.x - pad < a.x + a.width + pad &&
           a.y - pad < b.y + b.height + pad && b.y - pad < a.y + a.height + pad;
}

} // namespace

TEST(SheetPack, FramesDoNotOverlapAndFitTheSheet) {
    std::vector<Item> items;
    // The multipliers scatter the sizes without a random source, so a failure repeats: widths fall
    // in 10..99 and heights in 8..77. Item 1 is 47 by 61, item 2 is 84 by 44.
    for (int i = 0; i < 40; ++i)
        items.push_back({"f" + std::to_string(i) + ".png", 10 + (i * 37) % 90, 8 + (i * 53) % 70});
    for (int pad : {0, 2}) {
        auto layout = pack(items, 256, pad);
        ASSERT_TRUE(layout);
        ASSERT_EQ(layout->frames.size(), items.size());
        EXPECT_LE(layout->width, 256);
        for (std::size_t i = 0; i < items.size(); ++i) {
            const Placement& p = layout->frames[i];
            EXPECT_EQ(p.name, items[i].name); // in the order given
            EXPECT_EQ(p.width, items[i].width);
            EXPECT_GE(p.x, pad);
            EXPECT_GE(p.y, pad);
            // The right and bottom edges need their padding inside the sheet too, just as the left
            // and top do.
            EXPECT_LE(p.x + p.width + pad, layout->width);
            EXPECT_LE(p.y + p.height + pad, layout->height);
            for (std::size_t j = i + 1; j < items.size(); ++j)
                EXPECT_FALSE(overlap(p, layout->frames[j], pad))
                    << p.name << " and " << layout->frames[j].name;
        }
    }
}

TEST(SheetPack, LayoutDoesNotDependOnInputOrder) {
    std::vector<Item> a{{"a.png", 30, 20}, {"b.png", 30, 20}, {"c.png", 50, 10}};
    // The same items reversed. The first two have equal sizes, so their places can only be settled
    // by name.
    std::vector<Item> b{a[2], a[1], a[0]};
    EXPECT_EQ(describe(*pack(a, 64, 1), "s.png"), describe(*pack(b, 64, 1), "s.png"));
}

TEST(SheetPack, RefusesWhatCannotBePacked) {
    EXPECT_FALSE(pack({{"wide.png", 300, 10}}, 256, 0));
    // 254 + 2 * 2 = 258, which is over 256 although the picture alone would fit.
    EXPECT_FALSE(pack({{"edge.png", 254, 10}}, 256, 2)); // no room for its padding
    EXPECT_FALSE(pack({{"empty.png", 0, 10}}, 256, 0));
    // Names are the keys of the written sheet, so a repeat is refused even when the sizes differ.
    EXPECT_FALSE(pack({{"twice.png", 10, 10}, {"twice.png", 12, 12}}, 256, 0));
    EXPECT_TRUE(pack({{"exact.png", 256, 10}}, 256, 0));
}

TEST(SheetPack, WrittenSheetLoadsIntoTheFrameCache) {
    const auto dir = std::filesystem::temp_directory_path() / ("mm_sheetpack_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const eng::Color4B colours[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 128}};
    const char* names[] = {"Hotchocolate/PNG/fire0.png", "Hotchocolate/PNG/fire1.png", "dot.png"};
    std::vector<Source> sources;
    for (int i = 0; i < 3; ++i) {
        // Sizes are 12x9, 22x10 and 32x11. With padding 2 the widths become 16, 26 and 36: the two
        // larger pictures fill 62 of 64, and the smallest goes to a second shelf, so this covers a
        // shelf change as well.
        eng::RefPtr<eng::Image> img = eng::Image::create(12 + 10 * i, 9 + i, colours[i]);
        const std::string file = (dir / ("part" + std::to_string(i) + ".png")).string();
        ASSERT_TRUE(img->saveToFile(file));
        sources.push_back({names[i], file});
    }
    std::string error;
    const std::string plist = (dir / "fire.plist").string();
    ASSERT_TRUE(writeSheet(sources, plist, (dir / "fire.png").string(), 64, 2, error)) << error;
    EXPECT_EQ(nlohmann::json::parse(*eng::FileUtils::getInstance().getStringFromFile(plist))["texture"],
              "fire.png");

    int errors = 0;
    // The sink holds a reference to the local counter, so it has to be cleared before this test
    // returns.
    eng::setLogSink([&](eng::LogLevel l, const std::string&) { errors += l == eng::LogLevel::Error; });
    auto* cache = eng::SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile(plist));
    for (int i = 0; i < 3; ++i) {
        eng::SpriteFrame* frame = cache->getSpriteFrameByName(names[i]);
        ASSERT_TRUE(frame) << names[i];
        EXPECT_EQ(frame->getRect().size, (eng::Size{float(12 + 10 * i), float(9 + i)}));
    }
    eng::RefPtr<eng::Image> sheetImage = eng::Image::createWithImageFile((dir / "fire.png").string());
    ASSERT_TRUE(sheetImage);
    for (int i = 0; i < 3; ++i) {
        const eng::Rect r = cache->getSpriteFrameByName(names[i])->getRect();
        // One pixel in from the frame's corner, so a frame placed wrongly reads padding or another
        // colour.
        const eng::Color4B inside = sheetImage->getPixel(int(r.origin.x + 1), int(r.origin.y + 1));
        EXPECT_EQ(inside.a, colours[i].a) << names[i];
        // The tolerance leaves room for rounding where the half-transparent blue is multiplied by
        // its alpha and divided back.
        EXPECT_NEAR(inside.b, colours[i].b, 2) << names[i];
        EXPECT_EQ(sheetImage->getPixel(int(r.origin.x - 1), int(r.origin.y)).a, 0)
            << "padding of " << names[i];
    }
    EXPECT_EQ(errors, 0);
    eng::setLogSink({});
    eng::SpriteFrameCache::destroyInstance();
    eng::TextureCache::destroyInstance();
    eng::Director::destroyInstance();
    std::filesystem::remove_all(dir);
}

TEST(SheetPack, UnreadablePictureIsAnError) {
    std::string error;
    EXPECT_FALSE(writeSheet({{"a.png", "/nonexistent/a.png"}}, "/tmp/x.plist", "/tmp/x.png", 64, 0, error));
    EXPECT_NE(error.find("/nonexistent/a.png"), std::string::npos);
    // An empty list is an error as well: pack returns a layout of width 0 for it, and writeSheet
    // refuses that.
    EXPECT_FALSE(writeSheet({}, "/tmp/x.plist", "/tmp/x.png", 64, 0, error));
}
