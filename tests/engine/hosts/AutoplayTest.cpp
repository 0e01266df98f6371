/*
 * Runs short play scripts against a headless game and checks the outcome they report. The fixture
 * starts a scene with one button whose tap replaces the scene; a case loads script text into an
 * Autoplay tied to the driver and an output folder, then runs it and reads the result. Loading has
 * to succeed before running, since syntax errors surface there. The Director and FileUtils are
 * shared by the whole process, so state left in them has to be cleared between cases.
 */
#include "engine/hosts/Autoplay.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/hosts/HeadlessDriver.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace eng;

namespace {

// An empty destination. Its scene is a plain Scene, so the name a script expects is that of the
// layer class inside it.
class SecondLayer : public Layer {
public:
    static Scene* scene() {
        Scene* s = Scene::create();
        auto* l = new SecondLayer();
        // Hands the reference from `new` to the pool; addChild takes the one that keeps the layer
        // alive.
        l->autorelease();
        s->addChild(l);
        return s;
    }
};

// A screen with a 100 × 100 button "go" at (100, 100) that opens SecondLayer when tapped.
class FirstLayer : public Layer {
public:
    static Scene* scene() {
        Scene* s = Scene::create();
        auto* l = new FirstLayer();
        l->autorelease();
        Node* go = Node::create();
        go->setName("go");
        go->setContentSize({100, 100});
        go->setPosition(100, 100);
        l->addChild(go);
        auto* touch = EventListenerTouchOneByOne::create();
        // Tests the touch in the button's own coordinates, so the rectangle starts at (0, 0)
        // wherever the button stands. A touch outside is declined and cannot change the scene.
        touch->onTouchBegan = [go](Touch* t, Event*) {
            const Vec2 p = go->convertToNodeSpace(t->getLocation());
            return Rect{0, 0, 100, 100}.containsPoint(p);
        };
        touch->onTouchEnded = [](Touch*, Event*) {
            Director::getInstance()->replaceScene(SecondLayer::scene());
        };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, go);
        s->addChild(l);
        return s;
    }
};

struct AutoplayTest : ::testing::Test {
    HeadlessDriver driver;
    // One folder per case: ctest runs cases in parallel.
    std::string dir = (std::filesystem::temp_directory_path() /
                       (std::string("mellowmug-autoplay-") +
                        ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                          .string();
    void SetUp() override {
        eng::FileUtils::getInstance().clearMissingFiles(); // what earlier cases asked for is not ours
        // A picture left by an interrupted run would satisfy the exists checks, so the folder is
        // emptied first.
        std::filesystem::remove_all(dir);
        driver.start(FirstLayer::scene());
    }
    void TearDown() override {
        Director::destroyInstance();
        std::filesystem::remove_all(dir);
    }
};

} // namespace

TEST_F(AutoplayTest, TapsNodesByNameChecksTheScreenAndTakesShots) {
    Autoplay play(driver, dir);
    std::string err;
    // The second argument is the name used in messages. The `within 0.5` gives the scene change
    // time to happen.
    ASSERT_TRUE(play.load(
        "# a comment\nexpect visible go\ntap go\nexpect scene SecondLayer within 0.5\nshot second\n",
        "t.play", err))
        << err;
    Autoplay::Result r = play.run();
    EXPECT_TRUE(r.ok) << r.message;
    ASSERT_EQ(r.shots.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(dir + "/second.png"));
}

TEST_F(AutoplayTest, AFailedExpectationStopsWithItsLineAndAScreenshot) {
    Autoplay play(driver, dir);
    std::string err;
    ASSERT_TRUE(play.load("wait 0.1\nexpect scene SecondLayer\ntap go\n", "t.play", err)) << err;
    Autoplay::Result r = play.run();
    EXPECT_FALSE(r.ok);
    // Script lines count from 1, and the same number names the failure picture.
    EXPECT_EQ(r.line, 2);
    EXPECT_EQ(r.message, "t.play:2: expected scene SecondLayer, the screen is FirstLayer");
    EXPECT_TRUE(std::filesystem::exists(dir + "/fail-2.png"));
    // The run stopped: the tap on line 3 never happened.
    EXPECT_NE(driver.find("go"), nullptr);
}

TEST_F(AutoplayTest, MissingNodesFailTheLineThatNamesThem) {
    Autoplay play(driver, dir);
    std::string err;
    // "go" exists, so the failure must come from the drag's second name.
    ASSERT_TRUE(play.load("drag go to nowhere over 0.2\n", "t.play", err)) << err;
    Autoplay::Result r = play.run();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "t.play:1: no node named \"nowhere\" on screen");
}

TEST_F(AutoplayTest, MalformedLinesAreRefusedBeforeAnythingRuns) {
    // Unknown commands, missing or surplus arguments, and shot names containing a path.
    const char* bad[] = {"jump go",        "wait",     "tap",    "hold go 2",
                         "shot ../escape", "shot a/b", "expect", "back now"};
    for (const char* line : bad) {
        Autoplay play(driver, dir);
        std::string err;
        EXPECT_FALSE(play.load(std::string("wait 1\n") + line + "\n", "t.play", err)) << line;
        EXPECT_EQ(err.rfind("t.play:2: ", 0), 0u) << err;
    }
}

TEST_F(AutoplayTest, AResourceTheGameAskedForAndDidNotFindFailsTheRun) {
    eng::FileUtils& files = eng::FileUtils::getInstance();
    files.clearMissingFiles();
    Autoplay play(driver, dir);
    std::string err;
    ASSERT_TRUE(play.load("wait 0.1\n", "t.play", err)) << err;
    files.fullPathForFilename("pictures/nowhere.png");
    files.fullPathForFilename("fileImage.png");
    // Allowed after it was asked for, and still left out of the report. The message has no line
    // number because the failure belongs to the whole run.
    files.allowMissing("fileImage.png");
    Autoplay::Result r = play.run();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "t.play: missing resources: \"pictures/nowhere.png\"");
    files.clearMissingFiles();
    // SetUp clears the missing list but not this one, so the case has to do it.
    files.clearAllowedMissing();
}
