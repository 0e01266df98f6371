/*
 * Runs play scripts against small scenes and checks what comes out: the result, its line and
 * message, the screenshots, and the touches the game hears. A script goes through load, which
 * refuses malformed lines, and then run, which drives the scene through the shared HeadlessDriver.
 * The basic cases use a screen with one button. The gesture cases swap in a scene whose listener
 * logs touches with their finger, place and tick, and then measure that log at 60 ticks a second.
 * The Director and FileUtils are process-wide, so the fixture and some cases reset them, and the
 * log has to be cleared between scripts measured separately.
 */
#include "engine/hosts/Autoplay.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/hosts/HeadlessDriver.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "support/TestFolder.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace eng;

namespace {

// The screen that the button leads to. Its scene is a plain Scene, so the name that "expect scene
// SecondLayer" matches is that of the layer inside it.
class SecondLayer : public Layer {
public:
    static Scene* scene() {
        Scene* s = Scene::create();
        auto* l = new SecondLayer();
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
        // The button's corner is at (100, 100), so a tap at its centre, (150, 150), becomes (50,
        // 50) in node space and is claimed. A touch outside the box returns false and is left
        // alone.
        touch->onTouchBegan = [go](Touch* t, Event*) {
            const Vec2 p = go->convertToNodeSpace(t->getLocation());
            return Rect{0, 0, 100, 100}.containsPoint(p);
        };
        touch->onTouchEnded = [](Touch*, Event*) {
            // The screen changes on the lift, not on the press, so a tap has to deliver both
            // halves before SecondLayer can appear.
            Director::getInstance()->replaceScene(SecondLayer::scene());
        };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, go);
        s->addChild(l);
        return s;
    }
};

// Gives each case a running FirstLayer and an empty output folder. TearDown runs before the
// members are destroyed, so the Director goes first and the driver after it.
struct AutoplayTest : ::testing::Test {
    HeadlessDriver driver;
    // One folder per case: ctest runs cases in parallel.
    std::string dir = testFolder("autoplay").string();
    void SetUp() override {
        eng::FileUtils::getInstance().clearMissingFiles(); // what earlier cases asked for is not ours
        // A screenshot left by an earlier run would satisfy the exists checks even if this run
        // wrote none.
        std::filesystem::remove_all(dir);
        driver.start(FirstLayer::scene());
    }
    void TearDown() override {
        // The Director is a singleton: without this, the scene, its listeners and any pending
        // transition would carry over into the next case in the same process.
        Director::destroyInstance();
        std::filesystem::remove_all(dir);
    }
};

} // namespace

// Walks the plain successful path: comment lines are skipped, the tap finds "go" by name, and
// "shot second" writes second.png into the folder given to Autoplay.
TEST_F(AutoplayTest, TapsNodesByNameChecksTheScreenAndTakesShots) {
    Autoplay play(driver, dir);
    std::string err;
    ASSERT_TRUE(play.load(
        "# a comment\nexpect visible go\ntap go\nexpect scene SecondLayer within 0.5\nshot second\n",
        "t.play", err))
        << err;
    // The tap only asks for the new scene, so the script allows it half a second with "within 0.5"
    // instead of expecting it on the spot.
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
    EXPECT_EQ(r.line, 2);
    EXPECT_EQ(r.message, "t.play:2: expected scene SecondLayer, the screen is FirstLayer");
    EXPECT_TRUE(std::filesystem::exists(dir + "/fail-2.png"));
    // The run stopped: the tap on line 3 never happened.
    EXPECT_NE(driver.find("go"), nullptr);
}

// While the screen expected is still coming in under its transition, the failure says so rather
// than naming the screen it waits for as the one on screen.
TEST_F(AutoplayTest, AnExpectedScreenStillEnteringIsSaidToBeEntering) {
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"expect scene SecondLayer within 0.5",
         "t.play:1: expected scene SecondLayer, which is still entering (its transition has not ended)"},
        {"expect scene FirstLayer",
         "t.play:1: expected scene FirstLayer, the screen SecondLayer is still entering"},
    };
    // Both scripts run against the same half-entered SecondLayer. One waits for the screen that is
    // coming in, the other expects the one being left, and each has its own wording.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Puts FirstLayer back on screen, since the case before ended with SecondLayer there.
        driver.start(FirstLayer::scene());
        Director::getInstance()->replaceScene(
            TransitionFade::create(2, SecondLayer::scene(), Color3B::WHITE));
        // One tick lets the requested transition start. The fade lasts 2 seconds and the longer
        // script waits only 0.5, so the transition is still going on when either expectation gives
        // up.
        driver.step();
        Autoplay play(driver, dir);
        std::string err;
        ASSERT_TRUE(play.load(c.line, "t.play", err)) << err;
        const Autoplay::Result r = play.run();
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, c.message);
        // Longer than the 2-second fade, so the transition is over before the next case starts its
        // own scene.
        driver.advance(2.5);
    }
}

// The drag's first place exists and its second does not. The message must name the missing one,
// not merely say that the drag failed.
TEST_F(AutoplayTest, MissingNodesFailTheLineThatNamesThem) {
    Autoplay play(driver, dir);
    std::string err;
    ASSERT_TRUE(play.load("drag go to nowhere over 0.2\n", "t.play", err)) << err;
    Autoplay::Result r = play.run();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "t.play:1: no node named \"nowhere\" on screen");
}

TEST_F(AutoplayTest, MalformedLinesAreRefusedBeforeAnythingRuns) {
    const char* bad[] = {"jump go",        "wait",     "tap",    "hold go 2",
                         "shot ../escape", "shot a/b", "expect", "back now"};
    for (const char* line : bad) {
        Autoplay play(driver, dir);
        std::string err;
        EXPECT_FALSE(play.load(std::string("wait 1\n") + line + "\n", "t.play", err)) << line;
        // rfind with position 0 can match only at the very start, so this asks whether the message
        // begins with the script's name and line.
        EXPECT_EQ(err.rfind("t.play:2: ", 0), 0u) << err;
    }
}

TEST_F(AutoplayTest, AResourceTheGameAskedForAndDidNotFindFailsTheRun) {
    eng::FileUtils& files = eng::FileUtils::getInstance();
    // The record of missing files is shared by the process, and the message below is compared
    // whole, so one leftover name would break it.
    files.clearMissingFiles();
    Autoplay play(driver, dir);
    std::string err;
    ASSERT_TRUE(play.load("wait 0.1\n", "t.play", err)) << err;
    files.fullPathForFilename("pictures/nowhere.png");
    files.fullPathForFilename("fileImage.png");
    // The file is allowed after it was asked for and is still left out of the message, so the
    // allowed names are applied when the run reports, not when the file is looked up.
    files.allowMissing("fileImage.png");
    Autoplay::Result r = play.run();
    EXPECT_FALSE(r.ok);
    // No command is to blame for a missing resource, so the message carries the script's name
    // without a line number.
    EXPECT_EQ(r.message, "t.play: missing resources: \"pictures/nowhere.png\"");
    // Both lists outlive this case. A name left among the missing files would fail later runs, and
    // one left among the allowed would hide a real miss.
    files.clearMissingFiles();
    files.clearAllowedMissing();
}

namespace {

// What a touch listener heard: which finger, where, and at which tick.
struct Heard {
    EventTouch::EventCode code;
    int id;
    Vec2 at;
    // The Director's frame count when the touch arrived. Differences between ticks are times: 60
    // ticks are one second.
    std::uint64_t tick;
};
using Code = EventTouch::EventCode;

// A screen of still nodes and one listener that hears every finger: "spoon" (40 × 40 at
// 40, 40, with its point "tip" at 5, 8 inside it), "bowl" (200 × 120, scaled 1.5 and turned 20 degrees),
// "deco" (100 × 100 about 320, 750) and "dot" (no size).
Scene* gestureScene(std::vector<Heard>& heard) {
    Scene* s = Scene::create();
    // Nodes are placed by their lower left corner: "deco" at (270, 700) with size 100 × 100 has
    // its centre at (320, 750), and "spoon" at (40, 40) has its centre at (60, 60).
    auto add = [s](const char* name, Size size, Vec2 at) {
        Node* n = Node::create();
        n->setName(name);
        n->setContentSize(size);
        n->setPosition(at.x, at.y);
        s->addChild(n);
        return n;
    };
    Node* spoon = add("spoon", {40, 40}, {40, 40});
    Node* tip = Node::create(); // the spoon's working end, a named point of its picture
    tip->setName("tip");
    tip->setPosition(5, 8);
    spoon->addChild(tip);
    Node* bowl = add("bowl", {200, 120}, {200, 300});
    // With the scale and the turn, a distance on screen differs from one in the bowl's own space,
    // so a gesture that mixes up the two spaces misses its mark.
    bowl->setScale(1.5f);
    bowl->setRotation(20);
    add("deco", {100, 100}, {270, 700});
    add("dot", {0, 0}, {10, 10});
    auto* touch = EventListenerTouchAllAtOnce::create();
    // Builds one handler for each kind of event. The code is captured by value because the
    // parameter is gone once record returns, while the log is captured by reference and therefore
    // has to outlive the scene.
    auto record = [&heard](Code code) {
        return [&heard, code](const std::vector<Touch*>& touches, Event*) {
            for (Touch* t : touches)
                heard.push_back(
                    {code, t->getId(), t->getLocation(), Director::getInstance()->getTotalFrames()});
        };
    };
    touch->onTouchesBegan = record(Code::BEGAN);
    touch->onTouchesMoved = record(Code::MOVED);
    touch->onTouchesEnded = record(Code::ENDED);
    touch->onTouchesCancelled = record(Code::CANCELLED);
    // Tied to the scene itself and without any hit test, so touches are logged wherever they land,
    // on a node or beside one.
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, s);
    return s;
}

// Replaces the button screen with the gesture scene and keeps the log its listener writes to. The
// inherited TearDown destroys the Director while the log still exists, so no handler outlives it.
struct AutoplayGestureTest : AutoplayTest {
    std::vector<Heard> heard;
    void SetUp() override {
        AutoplayTest::SetUp();
        driver.start(gestureScene(heard));
    }
    // Loads and runs one script with a fresh Autoplay on the scene already running. A script that
    // does not load is reported as a test failure and gives a result that is not ok, so cases
    // about failing runs cannot pass on a parse error. The log is not cleared here: a caller that
    // plays twice does that itself.
    Autoplay::Result play(const std::string& script) {
        Autoplay autoplay(driver, dir);
        std::string err;
        if (!autoplay.load(script, "t.play", err)) {
            ADD_FAILURE() << err;
            return {false, 0, err, {}};
        }
        return autoplay.run();
    }
    // Picks one kind of event for one finger, in the order heard. Unlike strokeOf it expects
    // nothing of the ticks, which suits a finger that rests between moves.
    std::vector<Heard> of(int finger, Code code) const {
        std::vector<Heard> out;
        for (const Heard& h : heard)
            if (h.id == finger && h.code == code) out.push_back(h);
        return out;
    }
    // The whole life of one finger: exactly one down, moves on consecutive ticks, one up.
    std::vector<Heard> strokeOf(int finger) const {
        // Leave only one stroke of the finger in the log: a second press would sit in the middle,
        // where only moves are accepted. The tick of the final up is not compared, as the loop
        // stops before it.
        std::vector<Heard> stroke;
        for (const Heard& h : heard)
            if (h.id == finger) stroke.push_back(h);
        EXPECT_GE(stroke.size(), 2u);
        // EXPECT does not stop the function, so this keeps front and back from being called on an
        // empty stroke.
        if (stroke.size() < 2) return stroke;
        EXPECT_EQ(stroke.front().code, Code::BEGAN);
        EXPECT_EQ(stroke.back().code, Code::ENDED);
        for (std::size_t k = 1; k + 1 < stroke.size(); ++k) {
            EXPECT_EQ(stroke[k].code, Code::MOVED) << k;
            EXPECT_EQ(stroke[k].tick, stroke[k - 1].tick + 1) << "no move in a tick, at " << k;
        }
        return stroke;
    }
    Vec2 centre(const char* name) const { return HeadlessDriver::centreOf(driver.find(name)); }
    // Tests the point in the node's own space, so it holds for a turned and scaled node. The
    // margin is in that space too: 20 inside the bowl, scaled 1.5, is 30 points on screen. The
    // node must be on screen, since it is used without a check.
    bool inside(const char* name, Vec2 world, float margin = 0) const {
        const Node* n = driver.find(name);
        const Vec2 p = n->convertToNodeSpace(world);
        const Size s = n->getContentSize();
        return p.x >= margin && p.y >= margin && p.x <= s.width - margin && p.y <= s.height - margin;
    }
};

} // namespace

TEST_F(AutoplayGestureTest, PlacesNameANodeMovedByAnOffsetOrAPoint) {
    // The first half only parses, so names that are not in the scene, such as "left-arm", are
    // fine. That one also shows that a hyphen may belong to a name, while in "bowl-4.5,+3" the
    // minus starts the offset.
    struct Case {
        const char* line;
        const char* node;
        // Holds the whole position when a place is given as X Y: "120 -3.5" leaves the node name
        // empty and puts (120, -3.5) here.
        Vec2 offset;
        const char* point = "";
    } cases[] = {
        {"tap bowl", "bowl", {0, 0}},
        {"tap bowl+40,-20", "bowl", {40, -20}},
        {"tap bowl-4.5,+3", "bowl", {-4.5f, 3}},
        {"tap spoon_top-1,-2", "spoon_top", {-1, -2}},
        {"tap left-arm+10,0", "left-arm", {10, 0}},
        {"tap 120 -3.5", "", {120, -3.5f}},
        {"tap spoon:tip", "spoon", {0, 0}, "tip"},
        {"tap spoon:tip-2,+6", "spoon", {-2, 6}, "tip"},
    };
    for (const Case& c : cases) {
        std::vector<AutoplayCommand> commands;
        std::string err;
        ASSERT_TRUE(parseAutoplayScript(c.line, "t.play", commands, err)) << c.line << ": " << err;
        ASSERT_EQ(commands.size(), 1u);
        ASSERT_EQ(commands[0].places.size(), 1u);
        EXPECT_EQ(commands[0].places[0].node, c.node) << c.line;
        EXPECT_TRUE(commands[0].places[0].offset.fuzzyEquals(c.offset)) << c.line;
        EXPECT_EQ(commands[0].places[0].point, c.point) << c.line;
    }
    // Run, an offset is in design points from the node's centre, wherever the node is turned.
    ASSERT_TRUE(play("tap bowl+40,-20\n").ok);
    const Vec2 at = centre("bowl") + Vec2{40, -20};
    // A tap is a down and an up at the same place, one tick apart, with no move between them.
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_TRUE(heard[0].at.fuzzyEquals(at));
    EXPECT_TRUE(heard[1].at.fuzzyEquals(at));
    EXPECT_EQ(heard[1].tick, heard[0].tick + 1);
    // A named point of a node's picture, where it is on screen.
    heard.clear();
    ASSERT_TRUE(play("tap spoon:tip+1,0\n").ok);
    ASSERT_FALSE(heard.empty());
    // The spoon's corner (40, 40) plus the tip's (5, 8) is (45, 48), and the offset of (1, 0)
    // makes it (46, 48).
    EXPECT_TRUE(heard[0].at.fuzzyEquals(Vec2{46, 48}));
}

// A tool grabbed anywhere and moved so that its working end goes where the places say: the finger
// keeps the distance it had from that point as the gesture began.
TEST_F(AutoplayGestureTest, AGestureAimingAPointMovesTheFingerSoThatThePointFollowsThePath) {
    // The finger lands at (60, 60) + (10, 10) = (70, 70), so the shift from the tip is (25, 22).
    // To bring the tip to the deco's centre (320, 750), the finger must end at (345, 772). The
    // nodes stay still here, so the tip is at (45, 48) for all three scripts.
    const Vec2 grab = centre("spoon") + Vec2{10, 10}, tip{45, 48}, shift = grab - tip;
    ASSERT_TRUE(play("drag spoon+10,10 to bowl to deco aiming spoon:tip over 1\n").ok);
    std::vector<Heard> stroke = strokeOf(0);
    EXPECT_TRUE(stroke.front().at.fuzzyEquals(grab));
    EXPECT_TRUE(stroke.back().at.fuzzyEquals(centre("deco") + shift));
    EXPECT_TRUE(std::any_of(stroke.begin(), stroke.end(),
                            [&](const Heard& h) { return h.at.fuzzyEquals(centre("bowl") + shift); }));

    heard.clear();
    // The aim is given on the move, not on the press. The finger still rests where it went down,
    // so the shift comes out the same as for the drag.
    ASSERT_TRUE(play("press spoon+10,10\nmove to deco aiming spoon:tip\nrelease\n").ok);
    stroke = strokeOf(0);
    EXPECT_TRUE(stroke.back().at.fuzzyEquals(centre("deco") + shift));

    // The stirring finger circles about the bowl's centre moved by the same distance.
    heard.clear();
    ASSERT_TRUE(play("stir spoon+10,10 in bowl aiming spoon:tip for 2 at 1\n").ok);
    stroke = strokeOf(0);
    EXPECT_TRUE(stroke.front().at.fuzzyEquals(grab));
    ASSERT_GT(stroke.size(), 122u);
    const Vec2 c = centre("bowl") + shift;
    float swept = 0;
    // Looks at the end of the stroke, past the finger's way to the bowl. The size check above
    // keeps the unsigned subtraction from wrapping and leaves a point before the first one
    // measured. At one round a second each of the 119 steps is 1/60 of a round, about 1.98 in all,
    // within 0.05 of 2.
    for (std::size_t k = stroke.size() - 120; k + 1 < stroke.size(); ++k) {
        // Takes the shift off again, because it is the spoon's tip that has to stay in the bowl,
        // not the finger.
        EXPECT_TRUE(inside("bowl", stroke[k].at - shift, 20)) << k;
        const Vec2 a = stroke[k - 1].at - c, b = stroke[k].at - c;
        swept += std::atan2(a.cross(b), a.dot(b));
    }
    EXPECT_NEAR(std::abs(swept) / (2 * 3.14159f), 2, 0.05);
}

// String literals side by side join at compile time, so this list of accepted forms can end any
// expected message below.
#define PLACES "NODE, NODE+DX,DY, NODE:POINT, NODE:POINT+DX,DY or X Y"

TEST_F(AutoplayGestureTest, EveryMalformedLineIsRefusedWithItsReason) {
    // Messages are compared whole, with the line they blame. For a held finger that line depends
    // on the mistake: a second press is blamed on its own line and names the first, while a finger
    // never released is blamed on the line that pressed it, not on the script's end.
    struct Case {
        const char* script;
        const char* error;
    } cases[] = {
        {"tap bowl+4x,2", "t.play:1: \"bowl+4x,2\" is not a place: expected " PLACES},
        {"tap +4,2", "t.play:1: \"+4,2\" is not a place: expected " PLACES},
        {"tap bowl+4,", "t.play:1: \"bowl+4,\" is not a place: expected " PLACES},
        {"tap 100", "t.play:1: \"100\" is not a place: expected X Y"},
        {"tap spoon:", "t.play:1: \"spoon:\" is not a place: expected " PLACES},
        {"tap :tip+1,1", "t.play:1: \":tip+1,1\" is not a place: expected " PLACES},
        {"drag spoon to bowl aiming", "t.play:1: expected drag PLACE to PLACE [to PLACE ...] [aiming PLACE] "
                                      "[over SECONDS]"},
        {"stir spoon in bowl for 2 aiming spoon:tip",
         "t.play:1: expected stir PLACE in NODE [aiming PLACE] for SECONDS [at ROUNDS]"},
        // Beyond what a float holds (or any screen): no place at all rather than one at infinity.
        {"tap bowl+1e40,2",
         "t.play:1: \"bowl+1e40,2\": a place's numbers are points from -1000000 to 1000000"},
        {"tap 10 -2e6", "t.play:1: \"10 -2e6\": a place's numbers are points from -1000000 to 1000000"},
        {"tap bowl 12", "t.play:1: expected tap PLACE"},
        {"drag spoon", "t.play:1: expected drag PLACE to PLACE [to PLACE ...] [aiming PLACE] [over SECONDS]"},
        {"drag spoon to",
         "t.play:1: expected drag PLACE to PLACE [to PLACE ...] [aiming PLACE] [over SECONDS]"},
        {"drag spoon to bowl to",
         "t.play:1: expected drag PLACE to PLACE [to PLACE ...] [aiming PLACE] [over SECONDS]"},
        {"drag spoon to bowl over",
         "t.play:1: expected drag PLACE to PLACE [to PLACE ...] [aiming PLACE] [over SECONDS]"},
        {"drag spoon to bowl over -1", "t.play:1: \"-1\" is not a number of seconds"},
        {"drag spoon to bowl over 1 to deco",
         "t.play:1: expected drag PLACE to PLACE [to PLACE ...] [aiming PLACE] [over SECONDS]"},
        {"hold spoon 2", "t.play:1: expected hold PLACE for SECONDS"},
        {"stir spoon bowl for 2",
         "t.play:1: expected stir PLACE in NODE [aiming PLACE] for SECONDS [at ROUNDS]"},
        {"stir spoon in bowl",
         "t.play:1: expected stir PLACE in NODE [aiming PLACE] for SECONDS [at ROUNDS]"},
        {"stir spoon in bowl for 2 more",
         "t.play:1: expected stir PLACE in NODE [aiming PLACE] for SECONDS [at ROUNDS]"},
        {"stir spoon in bowl+1,1 for 2", "t.play:1: a node name is needed here, not \"bowl+1,1\""},
        {"stir spoon in bowl for x", "t.play:1: \"x\" is not a number of seconds"},
        {"stir spoon in bowl for 2 at 20", "t.play:1: a stir's rounds are a number from 0.1 to 10 a second"},
        {"stir spoon in bowl for 2 at",
         "t.play:1: expected stir PLACE in NODE [aiming PLACE] for SECONDS [at ROUNDS]"},
        {"pinch deco 2", "t.play:1: expected pinch NODE by FACTOR [over SECONDS]"},
        {"pinch deco by 0", "t.play:1: a pinch's factor is a number from 0.05 to 20"},
        {"pinch 10 by 2", "t.play:1: a node name is needed here, not \"10\""},
        {"pinch deco by 2 over", "t.play:1: expected pinch NODE by FACTOR [over SECONDS]"},
        {"turn deco by 9000", "t.play:1: a turn is a number of degrees from -3600 to 3600"},
        {"turn deco 90", "t.play:1: expected turn NODE by DEGREES [over SECONDS]"},
        {"turn deco by 90 over 1 2", "t.play:1: expected turn NODE by DEGREES [over SECONDS]"},
        {"press", "t.play:1: expected press PLACE"},
        {"press spoon\nmove bowl\nrelease",
         "t.play:2: expected move to PLACE [to PLACE ...] [aiming PLACE] [over SECONDS]"},
        {"press spoon\nrelease now", "t.play:2: expected release"},
        {"tilt 2", "t.play:1: a tilt is a number from -1 to 1"},
        {"expect scene", "t.play:1: expected expect scene CLASS [within SECONDS] | expect visible NODE | "
                         "expect gone NODE"},
        // The held finger, followed from line to line.
        {"release", "t.play:1: no finger is pressed (press PLACE first)"},
        {"move to bowl", "t.play:1: no finger is pressed (press PLACE first)"},
        {"press spoon\nrelease\nrelease", "t.play:3: no finger is pressed (press PLACE first)"},
        {"press spoon\npress bowl\nrelease", "t.play:2: the finger pressed on line 1 is still down"},
        {"press spoon\ntap bowl\nrelease",
         "t.play:2: the finger pressed on line 1 is still down (release it first)"},
        {"press spoon\nwait 1\npinch deco by 2\nrelease",
         "t.play:3: the finger pressed on line 1 is still down (release it first)"},
        {"wait 1\npress spoon\nwait 1", "t.play:2: the finger pressed here is never released"},
    };
    for (const Case& c : cases) {
        Autoplay play(driver, dir);
        std::string err;
        EXPECT_FALSE(play.load(c.script, "t.play", err)) << c.script;
        EXPECT_EQ(err, c.error) << c.script;
    }
    EXPECT_TRUE(heard.empty()); // nothing ran
}

#undef PLACES

TEST_F(AutoplayGestureTest, ADragGoesThroughEveryPlaceOneMoveATick) {
    ASSERT_TRUE(play("drag spoon to bowl to deco+10,0 over 1\n").ok);
    const std::vector<Heard> stroke = strokeOf(0);
    ASSERT_EQ(stroke.size(), 62u); // down, a move for each of 60 ticks, up
    EXPECT_TRUE(stroke.front().at.fuzzyEquals(centre("spoon")));
    EXPECT_TRUE(stroke.back().at.fuzzyEquals(centre("deco") + Vec2{10, 0}));
    // One move must land on the bowl's centre itself. A path that cut the corner between two ticks
    // would fail here.
    const bool throughBowl = std::any_of(stroke.begin(), stroke.end(),
                                         [&](const Heard& h) { return h.at.fuzzyEquals(centre("bowl")); });
    EXPECT_TRUE(throughBowl);
    // An even speed over both legs.
    float shortest = 1e9f, longest = 0;
    // Leaves out the final up, which is not a step of the path. Since a move lands on the corner,
    // each leg takes whole ticks and their step lengths need not match exactly, hence the 20
    // percent allowed below.
    for (std::size_t k = 1; k + 1 < stroke.size(); ++k) {
        const float step = stroke[k].at.distance(stroke[k - 1].at);
        shortest = std::min(shortest, step);
        longest = std::max(longest, step);
    }
    EXPECT_LT(longest, shortest * 1.2f);
}

// With no "at", the stir picks its own pace, and the case asks only for a lower bound: about four
// rounds in two seconds.
TEST_F(AutoplayGestureTest, AStirCirclesInsideTheNodeWithTheFingerDownThroughout) {
    ASSERT_TRUE(play("stir spoon in bowl for 2\n").ok);
    const std::vector<Heard> stroke = strokeOf(0);
    EXPECT_TRUE(stroke.front().at.fuzzyEquals(centre("spoon")));
    EXPECT_GE(stroke.back().tick - stroke.front().tick, 120u); // down at least the two seconds
    // The last two seconds of moves (before the up) are the stirring: inside the turned, scaled bowl, well
    // clear of its edges, each a few points long, going round its centre.
    ASSERT_GT(stroke.size(), 122u);
    const Vec2 c = centre("bowl");
    float swept = 0;
    for (std::size_t k = stroke.size() - 121; k + 1 < stroke.size(); ++k) {
        EXPECT_TRUE(inside("bowl", stroke[k].at, 20)) << k;
        EXPECT_GT(stroke[k].at.distance(stroke[k - 1].at), 4.0f) << k;
        const Vec2 a = stroke[k - 1].at - c, b = stroke[k].at - c;
        // The signed angle between two successive spokes from the centre. Summing small steps
        // counts whole rounds, which a single angle from first to last could not. The sign gives
        // the direction, which does not matter here, so the total is taken without it.
        swept += std::atan2(a.cross(b), a.dot(b));
    }
    EXPECT_GE(std::abs(swept) / (2 * 3.14159f), 3.9f); // at least two turns a second
}

// The same measure as above, but with the pace given, so too many rounds fail as well as too few.
// Over two seconds, 1 a second must give about 2 rounds and 0.5 about 1.
TEST_F(AutoplayGestureTest, AStirAtRoundsGoesRoundExactlyThatOften) {
    for (const double rounds : {1.0, 0.5}) {
        heard.clear();
        ASSERT_TRUE(play("stir spoon in bowl for 2 at " + std::to_string(rounds) + "\n").ok);
        const std::vector<Heard> stroke = strokeOf(0);
        ASSERT_GT(stroke.size(), 122u);
        const Vec2 c = centre("bowl");
        float swept = 0;
        for (std::size_t k = stroke.size() - 120; k + 1 < stroke.size(); ++k) {
            EXPECT_TRUE(inside("bowl", stroke[k].at, 20)) << k;
            const Vec2 a = stroke[k - 1].at - c, b = stroke[k].at - c;
            swept += std::atan2(a.cross(b), a.dot(b));
        }
        EXPECT_NEAR(std::abs(swept) / (2 * 3.14159f), 2 * rounds, 0.05) << rounds << " rounds a second";
    }
}

TEST_F(AutoplayGestureTest, APressedFingerStaysDownWhileOtherCommandsRun) {
    ASSERT_TRUE(play("press spoon\nmove to bowl over 0.5\nwait 1\ntilt 0.5 0.2\nexpect visible bowl\n"
                     "move to bowl+30,0 to deco\nrelease\n")
                    .ok);
    // One touch from the first line to the last, held still (no moves) while waiting and tilting.
    ASSERT_EQ(of(0, Code::BEGAN).size(), 1u);
    ASSERT_EQ(of(0, Code::ENDED).size(), 1u);
    EXPECT_TRUE(of(0, Code::CANCELLED).empty());
    const Heard down = heard.front(), up = heard.back();
    EXPECT_EQ(down.code, Code::BEGAN);
    EXPECT_EQ(up.code, Code::ENDED);
    EXPECT_TRUE(down.at.fuzzyEquals(centre("spoon")));
    EXPECT_TRUE(up.at.fuzzyEquals(centre("deco")));
    // Adds up the script's times: the first move 0.5, the wait 1, the tilt 0.2 and the last move
    // 0.5, which is 2.2 seconds or 132 ticks.
    EXPECT_GE(up.tick - down.tick, static_cast<std::uint64_t>(60 * (0.5 + 1 + 0.2 + 0.5)));
    const std::vector<Heard> moves = of(0, Code::MOVED);
    // The second move names no time and still takes 30 ticks, so a move lasts half a second by
    // default, however many places it goes through.
    ASSERT_EQ(moves.size(), 60u);                    // 30 for each move
    // Move 29 ends the first command and move 30 starts the second. Between them lie 60 ticks of
    // waiting and 12 of tilting, in which the finger stays down without a move.
    EXPECT_GE(moves[30].tick - moves[29].tick, 72u); // the second second and the tilt between
    EXPECT_TRUE(moves[29].at.fuzzyEquals(centre("bowl")));
    const bool throughCorner = std::any_of(moves.begin(), moves.end(), [&](const Heard& h) {
        return h.at.fuzzyEquals(centre("bowl") + Vec2{30, 0});
    });
    EXPECT_TRUE(throughCorner);
    EXPECT_FALSE(driver.isTouching(0));
}

TEST_F(AutoplayGestureTest, AHoldKeepsTheFingerStillForItsTime) {
    ASSERT_TRUE(play("hold deco for 1\n").ok);
    // Only the down and the up are heard: holding still sends no moves.
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1].code, Code::ENDED);
    EXPECT_EQ(heard[1].tick - heard[0].tick, 60u);
    EXPECT_TRUE(heard[1].at.fuzzyEquals(centre("deco")));
}

TEST_F(AutoplayGestureTest, APinchSpreadsOrClosesTwoFingersByItsFactor) {
    for (double factor : {2.0, 0.5}) {
        heard.clear();
        ASSERT_TRUE(play("pinch deco by " + std::to_string(factor) + " over 0.5\n").ok) << factor;
        const std::vector<Heard> a = strokeOf(0), b = strokeOf(1);
        ASSERT_EQ(a.size(), b.size());
        ASSERT_EQ(a.size(), 32u); // down, 30 moves, up
        EXPECT_TRUE(inside("deco", a.front().at) && inside("deco", b.front().at));
        const float first = a.front().at.distance(b.front().at), last = a.back().at.distance(b.back().at);
        // The factor applies to the distance between the fingers, so "by 2" doubles it and "by
        // 0.5" halves it.
        EXPECT_NEAR(last / first, factor, 1e-3) << factor;
        for (std::size_t k = 0; k < a.size(); ++k) {
            // Both fingers act in the same tick and stay opposite each other about the centre, so
            // the pinch does not drift across the node.
            EXPECT_EQ(a[k].tick, b[k].tick);
            EXPECT_TRUE(Vec2::lerp(a[k].at, b[k].at, 0.5f).fuzzyEquals(centre("deco")));
        }
        // Halfway through, the distance must lie between its first and last values, so the fingers
        // travel there gradually and do not jump at the end.
        const float middle = a[15].at.distance(b[15].at);
        EXPECT_TRUE(factor > 1 ? middle > first && middle < last : middle < first && middle > last);
    }
}

TEST_F(AutoplayGestureTest, ATurnTakesTwoFingersRoundTheCentreClockwiseForPositiveDegrees) {
    struct Case {
        double degrees;
    } cases[] = {{90}, {-45}, {270}};
    for (const Case& c : cases) {
        heard.clear();
        ASSERT_TRUE(play("turn deco by " + std::to_string(c.degrees) + "\n").ok) << c.degrees;
        const std::vector<Heard> a = strokeOf(0), b = strokeOf(1);
        ASSERT_EQ(a.size(), b.size());
        float swept = 0;
        for (std::size_t k = 1; k < a.size(); ++k) {
            // The spoke from one finger to the other. A pure turn keeps its length and only
            // changes its direction, and adding up the small changes tells 270 degrees from a
            // quarter turn the other way.
            const Vec2 before = b[k - 1].at - a[k - 1].at, after = b[k].at - a[k].at;
            EXPECT_NEAR(after.length(), before.length(), 1e-3);
            EXPECT_TRUE(Vec2::lerp(a[k].at, b[k].at, 0.5f).fuzzyEquals(centre("deco")));
            swept += std::atan2(before.cross(after), before.dot(after));
        }
        // Counter-clockwise angles are positive; a node's rotation grows clockwise.
        EXPECT_NEAR(-swept * 180 / 3.14159265f, c.degrees, 0.01) << c.degrees;
    }
}

TEST_F(AutoplayGestureTest, TwoFingerGesturesFailWhenTheSecondFingerIsNotDelivered) {
    // The view now lets only one finger through, so a gesture that needs two cannot be carried out
    // and has to report that instead of passing with half its touches.
    Director::getInstance()->getOpenGLView().setMultipleTouchEnabled(false);
    for (const char* line : {"pinch deco by 2\n", "turn deco by 30\n"}) {
        heard.clear();
        Autoplay::Result r = play(line);
        EXPECT_FALSE(r.ok) << line;
        EXPECT_EQ(r.message, "t.play:1: the second finger was not delivered (the view's multi-touch is off)");
        // The first finger was put down and lifted again; nothing is left down.
        ASSERT_EQ(heard.size(), 2u) << line;
        EXPECT_EQ(heard[0].code, Code::BEGAN);
        EXPECT_EQ(heard[1].code, Code::ENDED);
        EXPECT_FALSE(driver.isTouching(0));
    }
}

TEST_F(AutoplayGestureTest, GesturesOnNodesThatAreNotThereOrHaveNoSizeFailNamingThem) {
    struct Case {
        const char* line;
        const char* message;
    } cases[] = {
        {"tap nowhere", "t.play:1: no node named \"nowhere\" on screen"},
        {"tap nowhere+10,10", "t.play:1: no node named \"nowhere\" on screen"},
        {"drag spoon to bowl to nowhere", "t.play:1: no node named \"nowhere\" on screen"},
        {"hold nowhere for 1", "t.play:1: no node named \"nowhere\" on screen"},
        {"stir nowhere in bowl for 1", "t.play:1: no node named \"nowhere\" on screen"},
        {"stir spoon in nowhere for 1", "t.play:1: no node named \"nowhere\" on screen"},
        {"stir spoon in dot for 1", "t.play:1: \"dot\" has no size to stir in"},
        {"tap spoon:handle", "t.play:1: \"spoon\" has no point named \"handle\""},
        {"drag spoon to bowl aiming nowhere:tip", "t.play:1: no node named \"nowhere\" on screen"},
        {"stir spoon in bowl aiming spoon:handle for 1", "t.play:1: \"spoon\" has no point named \"handle\""},
        {"pinch nowhere by 2", "t.play:1: no node named \"nowhere\" on screen"},
        {"pinch dot by 2", "t.play:1: \"dot\" has no size to put two fingers on"},
        {"turn dot by 2", "t.play:1: \"dot\" has no size to put two fingers on"},
        {"press nowhere\nrelease", "t.play:1: no node named \"nowhere\" on screen"},
        {"press spoon\nmove to nowhere\nrelease", "t.play:2: no node named \"nowhere\" on screen"},
    };
    for (const Case& c : cases) {
        heard.clear();
        // These lines are well formed, so load accepts them and they fail only in run, when the
        // names are looked up on screen.
        Autoplay::Result r = play(c.line);
        EXPECT_FALSE(r.ok) << c.line;
        EXPECT_EQ(r.message, c.message);
        // Nothing was touched, or what was is let go again.
        EXPECT_TRUE(heard.empty() || heard.back().code == Code::CANCELLED) << c.line;
        EXPECT_FALSE(driver.isTouching(0)) << c.line;
    }
}

TEST_F(AutoplayTest, AScriptStartsWithTheFirstSceneOnScreen) {
    // A host's launch only asks for the first scene; it is on screen from the first tick.
    Director::destroyInstance();
    // Goes past driver.start, so the scene is only asked for and no tick has shown it yet, as the
    // null running scene confirms.
    Director::getInstance()->runWithScene(FirstLayer::scene());
    ASSERT_EQ(driver.runningScene(), nullptr);
    Autoplay play(driver, dir);
    std::string err;
    // The first line has no "within", so it passes only if run brings the scene on screen before
    // it carries out any command.
    ASSERT_TRUE(play.load("expect scene FirstLayer\nexpect visible go\n", "t.play", err)) << err;
    Autoplay::Result r = play.run();
    EXPECT_TRUE(r.ok) << r.message;
}

TEST_F(AutoplayTest, TheGamesChecksFailTheRunAfterTheCommandThatBrokeThem) {
    // The check answers on its n-th call: after lines 1, 2, 3, and once at the end.
    struct Case {
        // Counts from 1, so 0 never matches and stands for a run without a failure.
        int failingCall;
        bool ok;
        int line;
        const char* message;
        const char* shot;
    } cases[] = {
        {0, true, 0, "", ""},
        {1, false, 1, "t.play:1: no node \"lid\"", "fail-1.png"},
        {2, false, 3, "t.play:3: no node \"lid\"", "fail-3.png"},
        {3, false, 5, "t.play:5: no node \"lid\"", "fail-5.png"},
        {4, false, 0, "t.play: no node \"lid\"", "fail-end.png"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(dir);
        driver.start(FirstLayer::scene());
        Autoplay play(driver, dir);
        std::string err;
        ASSERT_TRUE(play.load("wait 0.1\n\nwait 0.1\n# the end\nwait 0.1\n", "t.play", err)) << err;
        int calls = 0, quiet = 0;
        // An empty string means that nothing is wrong. This check never complains and is added
        // before the failing one, so equal counts show that both are asked each time.
        play.addCheck([&] { return ++quiet, std::string(); });
        play.addCheck(
            [&] { return ++calls == c.failingCall ? std::string("no node \"lid\"") : std::string(); });
        Autoplay::Result r = play.run();
        EXPECT_EQ(r.ok, c.ok) << c.failingCall;
        EXPECT_EQ(r.line, c.line) << c.failingCall;
        EXPECT_EQ(r.message, c.message);
        // Three commands and the end make four calls in a clean run. A failing run makes no call
        // after the one that failed.
        EXPECT_EQ(calls, c.failingCall ? c.failingCall : 4); // the run stops at the failure
        EXPECT_EQ(quiet, calls);
        if (*c.shot) {
            EXPECT_TRUE(std::filesystem::exists(dir + "/" + c.shot)) << c.shot;
        }
    }
}
