// The game's invariants as the monkey asks them: each new missing node or resource once, food
// records that name a module and colours within the five, a hand-over picture and album photos
// that are whole whenever they are there, no looped sound of a screen still playing once the
// next screen is on, and no hint cut by the edge of the screen.
#include "game/support/GameFixture.h"

#include "app/GameChecks.h"
#include "common/album/AblumLayer.h"
#include "common/frame/BaseStepLayer.h"
#include "common/frame/Navigation.h"
#include "common/records/FoodData.h"
#include "common/records/HotchocolateFoodData.h"
#include "common/settings/AppSettings.h"

#include "engine/render/Image.h"

#include <filesystem>
#include <fstream>

namespace {

// Adds nothing to the fixture, but gives these tests a suite name of their own.
class GameChecksTest : public GameFixture {};

TEST_F(GameChecksTest, ANodeLookupThatFoundNothingFailsOnceForEachNewMiss) {
    checkLookups = false; // the misses are made up here
    // The check is a callable that remembers what it has already told. An empty answer means there
    // is nothing new, and any other text is the failure, so one object has to be kept for the
    // whole test.
    auto check = GameChecks::nodeLookups();
    EXPECT_EQ(check(), "");
    NodeLookups::record("btn_gone", "HomeLayer", "HomeLayer.csb");
    const std::string first = check();
    EXPECT_NE(first.find("\"btn_gone\" in HomeLayer (HomeLayer.csb)"), std::string::npos) << first;
    EXPECT_EQ(check(), ""); // the same miss again is no news
    // Here the miss is recorded a second time, not just asked about again; the same node in the
    // same layer and document still counts as told.
    NodeLookups::record("btn_gone", "HomeLayer", "HomeLayer.csb");
    EXPECT_EQ(check(), "");
    NodeLookups::record("logo", "LoadingLayer", "loading_zub/LoadingZUB.csb");
    EXPECT_NE(check().find("\"logo\" in LoadingLayer"), std::string::npos);
}

TEST_F(GameChecksTest, AResourceThatIsNotThereFailsOnceUnlessItMayBeMissing) {
    checkLookups = false; // the misses are made up here
    useBuiltResources();
    eng::FileUtils& files = eng::FileUtils::getInstance();
    auto check = GameChecks::missingResources();
    EXPECT_EQ(check(), "");
    // A path that is not empty proves that the file was found, so the quiet check after it is
    // about a lookup that succeeded.
    EXPECT_TRUE(files.fullPathForFilename("Hotchocolate/AddIngredients.csb").size() > 0);
    EXPECT_EQ(check(), "") << "a resource that is there";
    // The name has to be allowed before it is looked up, as the lookup is what the check hears of.
    files.allowMissing("later.png");
    (void)files.fullPathForFilename("later.png");
    EXPECT_EQ(check(), "") << "a resource that may be missing";
    (void)files.fullPathForFilename("Toast/PNG/no_such_picture.png");
    const std::string first = check();
    EXPECT_NE(first.find("\"Toast/PNG/no_such_picture.png\""), std::string::npos) << first;
    EXPECT_EQ(check(), "") << "the same miss again is no news";
    (void)files.fullPathForFilename("sound/no_such_sound.mp3");
    EXPECT_NE(check().find("\"sound/no_such_sound.mp3\""), std::string::npos);
    // FileUtils is shared by the whole process, so the allowed name is taken out again before
    // other tests run.
    files.clearAllowedMissing();
}

TEST_F(GameChecksTest, TheFoodRecordsNameAModuleAndColoursWithinTheFive) {
    auto check = GameChecks::foodRecords();
    EXPECT_EQ(check(), "");
    FoodData::setModuleName("Toast");
    // 0 and 4 are the two ends of the allowed range; the 5 used further down is the first index
    // past it.
    HotchocolateFoodData::saveRainbowFlavorIndex({0, 4});
    EXPECT_EQ(check(), "");
    FoodData::setModuleName("Pizza");
    EXPECT_NE(check(), "");
    FoodData::setModuleName("Hotchocolate");
    HotchocolateFoodData::saveRainbowFlavorIndex({1, 5, 2});
    EXPECT_NE(check(), "");
    // The rainbow colours are made good again first, so that the -1 among the cup's creams is the
    // one thing left to fail.
    HotchocolateFoodData::saveRainbowFlavorIndex({1, 2});
    HotchocolateFoodData::saveCupCreamIndex({1, -1});
    EXPECT_NE(check(), "") << "a cream in the cup outside the five";
}

TEST_F(GameChecksTest, TheHandOverPictureIsWholeWheneverItIsThere) {
    eng::FileUtils::getInstance().setWritablePath(temp.string());
    auto check = GameChecks::handOverPicture();
    EXPECT_EQ(check(), "") << "no picture yet";
    eng::RefPtr<eng::Image> picture = eng::Image::create(40, 30, eng::Color4B::WHITE);
    const std::vector<unsigned char> png = picture->encodePNG(true);
    std::ofstream(temp / "fileImage.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    EXPECT_EQ(check(), "");
    // Opening the file again empties it, and then just the first half of the bytes is written: the
    // file begins as a right PNG but its data breaks off.
    std::ofstream(temp / "fileImage.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size() / 2));
    EXPECT_NE(check(), "") << "half written";
    // The writable path is kept in a shared object, so it is cleared before the temp folder goes
    // out of use.
    eng::FileUtils::getInstance().setWritablePath("");
}

// The photos the eat steps' camera keeps: each is read once it is there (or changed), and a photo
// that is not a whole picture fails once.
TEST_F(GameChecksTest, EveryPhotoOfTheAlbumIsAWholePicture) {
    AppSettings::get().picturesDir = (temp / "pictures").string();
    const std::filesystem::path album = temp / "pictures" / AblumLayer::mailTitle;
    // Made while there is no album folder yet, so the photos written below all count as new to the
    // check.
    auto check = GameChecks::albumPhotos();
    EXPECT_EQ(check(), "") << "no album yet";
    std::filesystem::create_directories(album);
    const std::vector<unsigned char> jpeg = eng::Image::create(40, 30, eng::Color4B::WHITE)->encodeJPEG(90);
    // Writes the first bytes of one good JPEG under the given name: the full size gives a whole
    // photo, half of it a broken one.
    auto write = [&](const char* name, std::size_t bytes) {
        std::ofstream(album / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(bytes));
    };
    write("1000.jpg", jpeg.size());
    EXPECT_EQ(check(), "");
    write("2000.jpg", jpeg.size() / 2);
    write("note.txt", 3); // not a photo
    const std::string answer = check();
    EXPECT_NE(answer.find("2000.jpg"), std::string::npos) << answer;
    EXPECT_EQ(answer.find("1000.jpg"), std::string::npos) << answer;
    EXPECT_EQ(check(), "") << "the same photo is no news";
    write("3000.jpg", jpeg.size());
    EXPECT_EQ(check(), "");
}

// Photos the album held before the run (one the game never wrote, and not a picture at all) are
// not the run's: they fail nothing, until the run writes one of them again.
TEST_F(GameChecksTest, OnlyThePhotosTheRunWritesOrChangesAreChecked) {
    AppSettings::get().picturesDir = (temp / "pictures").string();
    const std::filesystem::path album = temp / "pictures" / AblumLayer::mailTitle;
    std::filesystem::create_directories(album);
    std::ofstream(album / "old.jpg") << "not a picture";
    std::ofstream(album / "older.jpg") << "nor this";
    // The order matters: the check takes the photos present when it is made as not the run's, so
    // both old files have to be written before this line.
    auto check = GameChecks::albumPhotos();
    EXPECT_EQ(check(), "") << "there before the run";
    const std::vector<unsigned char> jpeg = eng::Image::create(40, 30, eng::Color4B::WHITE)->encodeJPEG(90);
    std::ofstream(album / "new.jpg", std::ios::binary)
        .write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
    EXPECT_EQ(check(), "") << "a whole photo of the run";
    // The new text is longer than the old, so the file differs in size as well. older.jpg is not
    // touched and has to stay out of the answer, though it is no picture either.
    std::ofstream(album / "old.jpg") << "rewritten by the run, still no picture";
    const std::string answer = check();
    EXPECT_NE(answer.find("old.jpg"), std::string::npos) << answer;
    EXPECT_EQ(answer.find("older.jpg"), std::string::npos) << answer;
}

TEST_F(GameChecksTest, NoLoopOfAScreenPlaysOnceTheNextOneIsOn) {
    useBuiltResources();
    // The same change of screen is played twice, once with the loop stopped during the page turn
    // and once with it left playing; just the second may fail.
    for (bool stopsAsItLeaves : {true, false}) {
        SCOPED_TRACE(stopsAsItLeaves ? "stopped" : "left playing");
        resetGameState();
        useBuiltResources();
        driver.start(eng::Scene::create());
        auto check = GameChecks::soundLoops();
        EXPECT_EQ(check(), "");
        eng::AudioEngine* audio = eng::AudioEngine::getInstance();
        const int loop = audio->playEffect("sound/fire.mp3", true);
        ASSERT_NE(loop, eng::AudioEngine::INVALID_ID);
        EXPECT_EQ(check(), "") << "a loop of the screen that is on";
        Navigation::perform(SceneChange::pageTurn(1.0f), eng::Scene::create());
        driver.step();
        EXPECT_EQ(check(), "") << "during the change";
        if (stopsAsItLeaves) audio->stopEffect(loop);
        // The page turn takes 1 second, so 1.2 seconds goes past its end. Until then the old loop
        // may still sound, as the check after the single step shows.
        driver.advance(1.2);
        const std::string answer = check();
        EXPECT_EQ(answer.empty(), stopsAsItLeaves) << answer;
        if (!stopsAsItLeaves) {
            EXPECT_NE(answer.find("sound/fire.mp3"), std::string::npos) << answer;
        }
        // The same file is used on purpose. In the second pass the old loop is still playing, so
        // the check has to tell the two apart by more than their file name, and must not repeat
        // what it has told.
        const int next = audio->playEffect("sound/fire.mp3", true);
        EXPECT_NE(next, eng::AudioEngine::INVALID_ID);
        EXPECT_EQ(check(), "") << "the new screen's own loop";
    }
}

TEST_F(GameChecksTest, AHintCutByTheEdgeOfTheScreenFailsOnceWheneverItShowed) {
    start("HotchocolatePourInCup");
    auto check = GameChecks::promptsInFrame();
    EXPECT_EQ(check(), "");
    auto* step = dynamic_cast<BaseStepLayer*>(driver.runningScene()->getChildren().front());
    ASSERT_TRUE(step);
    eng::Node* hand = step->getPrompt();
    ASSERT_TRUE(hand);
    // A node's position is in its parent's space, so the point on the screen is converted first;
    // (320, 480) is the middle of the 640 by 960 screen.
    const eng::Vec2 inside = hand->getParent()->convertToNodeSpace({320, 480});
    hand->setPosition(inside);
    hand->setVisible(true);
    driver.advance(0.5);
    EXPECT_EQ(check(), "") << "on screen";
    // Out over the right edge for a moment, between two checks: the watcher saw it.
    hand->setPosition(hand->getParent()->convertToNodeSpace({630, 480}));
    driver.step();
    // The hand is back inside before the check is asked, so the failure can come only from what
    // was noted in the frame between.
    hand->setPosition(inside);
    driver.step();
    const std::string cut = check();
    EXPECT_NE(cut.find("the hand of HotchocolatePourInCup is cut at the right"), std::string::npos) << cut;
    hand->setPosition(hand->getParent()->convertToNodeSpace({620, 480}));
    driver.step();
    EXPECT_EQ(check(), "") << "told once however far it goes";
    // Made transparent before it is moved, so there is no frame in which a visible hand stands
    // over the top edge; height 1000 is past the screen's 960.
    hand->setOpacity(0);
    hand->setPosition(hand->getParent()->convertToNodeSpace({320, 1000}));
    driver.step();
    EXPECT_EQ(check(), "") << "a transparent hand shows nothing";
    // The hand has not moved, but now it can be seen. The top is a new edge, so it is told even
    // though the right edge was told before.
    hand->setOpacity(255);
    driver.step();
    EXPECT_NE(check().find("at the top"), std::string::npos);
}

} // namespace
