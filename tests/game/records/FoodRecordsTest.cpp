// The food records and their picture path rules, over a small resource tree of our own: the
// defaults, saving the chosen colours and the creams in the cup, every category rule of the icon
// lists and of the item pictures, the sprinkle variants that exist in their sheet, and folder
// counts asked only once.
#include "game/support/GameFixture.h"

#include "common/records/FilePathUtil.h"
#include "common/records/FoodData.h"
#include "common/records/HotchocolateFoodData.h"

#include "engine/render/Image.h"

#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;
using Paths = std::vector<std::string>;

namespace {

// Each case works on a resource tree of its own under temp, so a folder holds only what the case
// has put there.
class FoodRecordsTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Root and search paths are replaced after the base set-up, so that the values set here
        // are the ones in force. Files go under "studio/" or "android/", while the records name
        // them without that prefix.
        eng::FileUtils& files = eng::FileUtils::getInstance();
        files.setResourceRoot(temp.string());
        files.setSearchPaths({"studio/", "android/"});
    }
    // Makes a file with its folders, given relative to the root with the search folder in front.
    // One letter is enough content, since these files are only counted and never loaded as
    // pictures.
    void touch(const std::string& rel) {
        const fs::path p = temp / rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p) << "x";
    }
    // Writes a sheet whose listed frames all share one 4 by 4 corner of a blank picture, because
    // only the frame names matter. The names go into the JSON unescaped, so they must hold no
    // quotes or backslashes. A failed ASSERT in here leaves only this helper, not the case that
    // called it.
    void writeSprinkleSheet(const std::vector<std::string>& frames) {
        const fs::path dir = temp / "studio/Hotchocolate/PNG/chocolate_6/sprinkle";
        fs::create_directories(dir);
        eng::RefPtr<eng::Image> picture = eng::Image::create(8, 8, eng::Color4B::WHITE);
        ASSERT_TRUE(picture && picture->saveToFile((dir / "Plist.png").string()));
        std::string json = R"({"frames": {)";
        // The comma goes before every entry but the first, as JSON allows none after the last.
        for (std::size_t i = 0; i < frames.size(); ++i)
            json += (i ? "," : "") + ("\"" + frames[i] + "\": {\"x\": 0, \"y\": 0, \"w\": 4, \"h\": 4}");
        std::ofstream(dir / "Plist.plist") << json << "}}";
    }
};

// The colours are numbered green 0, blue 1, yellow 2, red 3, purple 4. getRainbowNames takes a
// place in the choice, not a colour: the default choice {1, 2, 3} reads blue, yellow, red, and
// after {4, 0, 3} place 0 is purple.
TEST_F(FoodRecordsTest, DefaultsAndSavedChoices) {
    EXPECT_EQ(FoodData::getAllModuleNames(), (Paths{"Hotchocolate", "Toast"}));
    EXPECT_EQ(FoodData::getModuleName(), "Hotchocolate");
    EXPECT_FALSE(FoodData::isHowAds);
    EXPECT_EQ(HotchocolateFoodData::getRainbowNames(0), "blue");
    EXPECT_EQ(HotchocolateFoodData::getRainbowNames(1), "yellow");
    EXPECT_EQ(HotchocolateFoodData::getRainbowNames(2), "red");

    FoodData::setModuleName("Toast");
    FoodData::setModuleName(FoodData::getModuleName()); // onto itself: unchanged
    EXPECT_EQ(FoodData::getModuleName(), "Toast");
    HotchocolateFoodData::saveRainbowFlavorIndex({4, 0, 3});
    // The list the getter gives is saved straight back; the choice must come through this whole.
    HotchocolateFoodData::saveRainbowFlavorIndex(HotchocolateFoodData::getRainbowFlavorIndexs());
    EXPECT_EQ(HotchocolateFoodData::getRainbowNames(0), "purple");
    EXPECT_EQ(HotchocolateFoodData::getRainbowNames(2), "red");
    EXPECT_EQ(HotchocolateFoodData::getIconPath("rainbowChooseFlavor"),
              (Paths{"Hotchocolate/PNG/4/Piping-bag_purple.png", "Hotchocolate/PNG/4/Piping-bag_green.png",
                     "Hotchocolate/PNG/4/Piping-bag_red.png"}));
    // The creams in the cup start as the choice, are what the cream step put in, and start again
    // with the next choice.
    EXPECT_EQ(HotchocolateFoodData::getCupCreamIndexs(), (std::vector<int>{4, 0, 3}));
    // Only the cup changes here. Place 0 now holds green in the cup, while the choice still says
    // purple there.
    HotchocolateFoodData::saveCupCreamIndex({0, 0, 3});
    EXPECT_EQ(HotchocolateFoodData::getCupCreamIndexs(), (std::vector<int>{0, 0, 3}));
    EXPECT_EQ(HotchocolateFoodData::getRainbowNames(0), "purple") << "the choice stays";
    HotchocolateFoodData::saveRainbowFlavorIndex({2, 1, 4});
    EXPECT_EQ(HotchocolateFoodData::getCupCreamIndexs(), (std::vector<int>{2, 1, 4}));

    resetGameState(); // a new start of the app
    EXPECT_EQ(FoodData::getModuleName(), "Hotchocolate");
    EXPECT_EQ(HotchocolateFoodData::getRainbowFlavorIndexs(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(HotchocolateFoodData::getCupCreamIndexs(), (std::vector<int>{1, 2, 3}));
}

// Valid colours run from 0 to 4, so 5 and -1 are the nearest values outside on either side.
TEST_F(FoodRecordsTest, ColourIndexesOutsideTheFiveAreRefused) {
    EXPECT_THROW(HotchocolateFoodData::getRainbowMixPath(5), std::out_of_range);
    EXPECT_THROW(HotchocolateFoodData::getRainbowMixPath(-1), std::out_of_range);
    EXPECT_THROW(HotchocolateFoodData::getDecorationPath("rainbowFlavor", 5), std::out_of_range);
    // Saving accepts the 9 without complaint. The range is checked only when a picture is asked
    // for, so the throw comes from the next call.
    HotchocolateFoodData::saveRainbowFlavorIndex({1, 9});
    EXPECT_THROW(HotchocolateFoodData::getIconPath("rainbowChooseFlavor"), std::out_of_range);
    EXPECT_EQ(HotchocolateFoodData::getRainbowMixPath(2),
              (Paths{"Toast/PNG/toast_4/bowl_mix_yellow0.png", "Toast/PNG/toast_4/bowl_mix_yellow1.png",
                     "Toast/PNG/toast_4/bowl_mix_yellow2.png"}));
}

// The folder categories list as many icons as their folder has files, numbered from 0, with the
// "no" icon in front; "cream" goes without it. The flavours come from the five colours and need no
// folder.
TEST_F(FoodRecordsTest, IconListsByCategory) {
    for (int n = 0; n < 3; ++n)
        touch("studio/Hotchocolate/PNG/chocolate_6/icon/candy/candy" + std::to_string(n) + ".png");
    for (int n = 0; n < 2; ++n)
        touch("studio/Hotchocolate/PNG/4/nomalCup/cup" + std::to_string(n) + ".png");
    // Lies only under the second search path, so the count has to look beyond "studio/". The path
    // in the list still carries no search folder.
    touch("android/Hotchocolate/PNG/chocolate_6/icon/cream/cream0.png");

    const struct {
        const char* category;
        Paths icons;
    } cases[] = {
        {"candy",
         {"ui/decorate/no.png", "Hotchocolate/PNG/chocolate_6/icon/candy/candy0.png",
          "Hotchocolate/PNG/chocolate_6/icon/candy/candy1.png",
          "Hotchocolate/PNG/chocolate_6/icon/candy/candy2.png"}},
        {"nomalCup",
         {"ui/decorate/no.png", "Hotchocolate/PNG/4/nomalCup/cup0.png",
          "Hotchocolate/PNG/4/nomalCup/cup1.png"}},
        {"cream", {"Hotchocolate/PNG/chocolate_6/icon/cream/cream0.png"}},
        {"straw", {"ui/decorate/no.png"}}, // an empty (missing) folder
        {"rainbowFlavor",
         {"Toast/PNG/toast_4/foodcoloring_green.png", "Toast/PNG/toast_4/foodcoloring_blue.png",
          "Toast/PNG/toast_4/foodcoloring_yellow.png", "Toast/PNG/toast_4/foodcoloring_red.png",
          "Toast/PNG/toast_4/foodcoloring_purple.png"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HotchocolateFoodData::getIconPath(c.category), c.icons) << c.category;
    // No cup files were made, yet there are 15 entries: this number is fixed, not counted. Entry
    // 14 being cup14 also shows that no "no" icon stands in front.
    const Paths cups = HotchocolateFoodData::getIconPath("rainbowCup");
    ASSERT_EQ(cups.size(), 15u);
    EXPECT_EQ(cups[14], "Hotchocolate/PNG/rainbow cupcake/4/cup/cup14_1.png");
}

// The first answer for a folder is kept, so files added later go unseen until reset(). A 0 for a
// missing folder is kept just the same and does not cause a second look.
TEST_F(FoodRecordsTest, FolderCountsAreAskedOnce) {
    touch("studio/Hotchocolate/PNG/chocolate_6/icon/candy/candy0.png");
    EXPECT_EQ(FilePathUtil::getFileNum("Hotchocolate/PNG/chocolate_6/icon/candy"), 1);
    EXPECT_EQ(FilePathUtil::getFileNum("Hotchocolate/PNG/chocolate_6/icon/straw"), 0);
    touch("studio/Hotchocolate/PNG/chocolate_6/icon/candy/candy1.png");
    touch("studio/Hotchocolate/PNG/chocolate_6/icon/straw/straw0.png");
    EXPECT_EQ(FilePathUtil::getFileNum("Hotchocolate/PNG/chocolate_6/icon/candy"), 1) << "cached";
    EXPECT_EQ(FilePathUtil::getFileNum("Hotchocolate/PNG/chocolate_6/icon/straw"), 0) << "a cached 0";
    FilePathUtil::reset();
    // Both candy files count now, as reset() has dropped the answer given when there was one.
    EXPECT_EQ(FilePathUtil::getFileNum("Hotchocolate/PNG/chocolate_6/icon/candy"), 2);
}

// Most of these paths are built by rule from category and number, without a look at the disk:
// candy7 is given although no such file exists. The sprinkle variants are the exception, as they
// depend on the frames in the sheet.
TEST_F(FoodRecordsTest, ItemPicturesByCategory) {
    // Sprinkle 2 has variants 0, 3 and 6 only, so the search must go on past the gaps at 1, 2, 4
    // and 5. The frame of sprinkle 1 must not turn up under 2, and sprinkle 5, with no frames,
    // gets just its base picture.
    writeSprinkleSheet({"Hotchocolate/PNG/chocolate_6/sprinkle/sprinkle2_0.png",
                        "Hotchocolate/PNG/chocolate_6/sprinkle/sprinkle2_3.png",
                        "Hotchocolate/PNG/chocolate_6/sprinkle/sprinkle2_6.png",
                        "Hotchocolate/PNG/chocolate_6/sprinkle/sprinkle1_1.png"});
    const struct {
        const char* category;
        // The item's number within its category. For "rainbowFlavor" it is the colour, so 4 gives
        // the purple pictures.
        int n;
        Paths pictures;
    } cases[] = {
        {"rainbowFlavor",
         4,
         {"Toast/PNG/toast_4/foodcoloring_purple.png", "Toast/PNG/toast_4/foodcoloring_purple_fall.png",
          "Toast/PNG/toast_4/bowl_foodcoloring_purple.png",
          "Hotchocolate/PNG/chocolate_6/rainbowFlavor/rainbowFlavor4.png"}},
        {"rainbowCup",
         3,
         {"Hotchocolate/PNG/rainbow cupcake/2/cup3.png", "Hotchocolate/PNG/rainbow cupcake/2/cup3_1.png",
          "Hotchocolate/PNG/chocolate_6/rainbowCup/rainbowCup3.png"}},
        {"nomalCup",
         0,
         {"Hotchocolate/PNG/7decoration/cup/cup0.png",
          "Hotchocolate/PNG/chocolate_6/nomalCup/nomalCup0.png"}},
        {"candy", 7, {"Hotchocolate/PNG/chocolate_6/candy/candy7.png"}},
        {"sprinkle",
         2,
         {"Hotchocolate/PNG/chocolate_6/sprinkle/sprinkle2.png",
          "Hotchocolate/PNG/chocolate_6/sprinkle/sprinkle2_0.png",
          "Hotchocolate/PNG/chocolate_6/sprinkle/sprinkle2_3.png",
          "Hotchocolate/PNG/chocolate_6/sprinkle/sprinkle2_6.png"}},
        {"sprinkle", 5, {"Hotchocolate/PNG/chocolate_6/sprinkle/sprinkle5.png"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HotchocolateFoodData::getDecorationPath(c.category, c.n), c.pictures) << c.category << c.n;
}

} // namespace
