/*
 * Checks how a timeline read from a document drives nodes frame by frame. The fixture builds one
 * document, puts its root into a running scene and runs the timeline as an action on that root, so
 * the steps of the headless driver move it on. The tests then play or jump to frames and look at
 * the nodes, the callbacks and the lookups by name or index. The last one covers the document
 * cache shared by node and timeline creation.
 */
#include "DocumentFixture.h"

#include "engine/documents/SceneReader.h"
#include "engine/hosts/HeadlessDriver.h"
#include "engine/scene/Scene.h"

using namespace eng;
using namespace eng::doc;

namespace {

// A root with one node "cup" moved by the timeline: x from 0 to 300 over frames 0..30
// (linear), rotation 0 → 90 eased in over 0..10, hidden at frame 20, opacity held.
// Animations: "move" 0..30, "tail" 20..30.
struct TimelineTest : test::DocumentFixture {
    HeadlessDriver driver;
    Node* root = nullptr;
    Node* cup = nullptr;
    Timeline* timeline = nullptr;

    void SetUp() override {
        DocumentFixture::SetUp();
        write("t.csb", test::document(R"({"type": "node", "name": "root", "children": [
            {"type": "node", "name": "cup", "position": [5, 5], "tracks": {
              "position": [{"frame": 0, "value": [0, 0]}, {"frame": 30, "value": [300, 60]}],
              "rotation": [{"frame": 0, "value": 0, "ease": "quadIn"}, {"frame": 10, "value": 90}],
              "visible": [{"frame": 0, "value": true}, {"frame": 20, "value": false}],
              "opacity": [{"frame": 0, "value": 255, "tween": false}, {"frame": 30, "value": 0}]}},
            {"type": "node", "name": "plate", "tracks": {"scale": [{"frame": 10, "value": 2}]}}]})",
                                      R"({"fps": 60, "animations": [{"name": "move", "start": 0, "end": 30},
                                          {"name": "tail", "start": 20, "end": 30}]})"));
        Scene* scene = Scene::create();
        // The scene must be running before the steps count, because the timeline advances as an
        // action of a node inside it.
        driver.start(scene);
        root = SceneReader::createNode("t.csb");
        ASSERT_NE(root, nullptr);
        scene->addChild(root);
        cup = root->getChildByName("cup");
        // The tracks are tied to the nodes of this root, so the tree has to exist first and the
        // same root is passed in.
        timeline = SceneReader::createTimeline("t.csb", root);
        ASSERT_NE(timeline, nullptr);
        root->runAction(timeline);
    }
};

TEST_F(TimelineTest, ValuesAtKeyFramesBetweenThemAndAtTheEnd) {
    ASSERT_TRUE(timeline->play("move", false));
    EXPECT_EQ(cup->getPosition(), Vec2(0, 0)); // the start frame is applied at once
    driver.step(10);
    EXPECT_EQ(timeline->getCurrentFrame(), 10);
    // Ten of the 30 frames are a third of the way: 300 / 3 = 100 for x and 60 / 3 = 20 for y.
    EXPECT_FLOAT_EQ(cup->getPositionX(), 100);
    EXPECT_FLOAT_EQ(cup->getPositionY(), 20);
    EXPECT_FLOAT_EQ(cup->getRotation(), 90); // key frame reached exactly
    EXPECT_EQ(cup->getOpacity(), 255);       // not tweened: held
    EXPECT_TRUE(cup->isVisible());
    driver.step(10);
    EXPECT_FALSE(cup->isVisible());
    // The steps add up to 35 while the animation ends at 30. Played once, it stops on its last
    // frame and does not run over, so the values of frame 30 stay, with the held opacity now
    // switched to 0.
    driver.step(15); // past the end
    EXPECT_EQ(cup->getPosition(), Vec2(300, 60));
    EXPECT_EQ(cup->getOpacity(), 0);
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_EQ(timeline->getCurrentFrame(), 30);
}

TEST_F(TimelineTest, EasedTweenAndTrackBeforeItsFirstKeyFrame) {
    root->getChildByName("plate")->setScale(0.5f);
    timeline->gotoFrameAndPause(5);
    // Frame 5 is half of the way from 0 to 10, and quadIn squares that: 0.5 * 0.5 = 0.25 of the 90
    // degrees.
    EXPECT_FLOAT_EQ(cup->getRotation(), 90 * 0.25f);                   // quadIn at half way
    EXPECT_FLOAT_EQ(root->getChildByName("plate")->getScaleX(), 0.5f); // left alone before frame 10
    driver.step(5);
    EXPECT_FLOAT_EQ(cup->getPositionX(), 50); // paused: stays
    // Past its single key frame at 10 a track holds that value, so the scale is 2 although no
    // later key frame exists.
    timeline->gotoFrameAndPause(12);
    EXPECT_FLOAT_EQ(root->getChildByName("plate")->getScaleX(), 2);
}

TEST_F(TimelineTest, LastFrameCallbackOnceWhenPlayedOnce) {
    int calls = 0;
    timeline->setLastFrameCallFunc([&] { ++calls; });
    timeline->play("tail", false);
    // "tail" starts at frame 20, so nine steps reach 29 and the tenth reaches the last frame, 30.
    driver.step(9);
    EXPECT_EQ(calls, 0);
    driver.step(1);
    EXPECT_EQ(calls, 1);
    driver.step(30);
    EXPECT_EQ(calls, 1);
}

TEST_F(TimelineTest, LoopingGoesBackToTheStartAndReportsEachEnd) {
    int calls = 0;
    timeline->setLastFrameCallFunc([&] { ++calls; });
    timeline->play("tail", true);
    // The step that reaches frame 30 reports the end and goes back to 20 at once, so frame 30 is
    // not left as the current frame. Five more steps give frame 25, where x is 300 * 25 / 30 =
    // 250.
    driver.step(10);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(timeline->getCurrentFrame(), 20);
    driver.step(5);
    EXPECT_TRUE(timeline->isPlaying());
    EXPECT_FLOAT_EQ(cup->getPositionX(), 250);
    driver.step(5);
    EXPECT_EQ(calls, 2);
}

TEST_F(TimelineTest, CallbackMayStartAnotherAnimation) {
    timeline->setLastFrameCallFunc([&] {
        // Clearing comes first, or the end of "move" would call this again and start it over. The
        // timeline must cope with its callback being removed and another animation being started
        // while that callback is still running.
        timeline->clearLastFrameCallFunc();
        timeline->play("move", false);
    });
    timeline->play("tail", false);
    driver.step(10);
    EXPECT_TRUE(timeline->isPlaying());
    // Shows that the frame range set inside the callback survives the rest of the step that called
    // it.
    EXPECT_EQ(timeline->getStartFrame(), 0);
    driver.step(30);
    EXPECT_EQ(cup->getPosition(), Vec2(300, 60));
}

TEST_F(TimelineTest, DetachedNodeIsNoLongerDriven) {
    timeline->removeNode(cup);
    for (const auto& track : timeline->getTimelines())
        EXPECT_NE(track->getNode(), cup);
    // A position no track would produce, so a track still tied to the cup would show after 40
    // steps.
    cup->setPosition(7, 7);
    timeline->play("move", false);
    driver.step(40);
    EXPECT_EQ(cup->getPosition(), Vec2(7, 7));
}

TEST_F(TimelineTest, AnswersAnimationsAndKeyFramesByIndex) {
    const AnimationInfo* tail = timeline->getAnimationInfo("tail");
    ASSERT_NE(tail, nullptr);
    EXPECT_EQ(tail->startIndex, 20);
    EXPECT_EQ(tail->endIndex, 30);
    EXPECT_EQ(timeline->getAnimationInfo("nope"), nullptr);
    EXPECT_FALSE(timeline->play("nope", false));
    EXPECT_EQ(timeline->getDuration(), 30);
    // What a reader of one node's key frames at an animation's start sees.
    int atStart = 0;
    for (const auto& track : timeline->getTimelines()) {
        if (track->getNode() != cup) continue;
        // getFrame gives a key frame that lies exactly on the index, or null, and does not
        // interpolate. At frame 20 the cup has only the visibility key, as its other tracks have
        // theirs at 0, 10 or 30.
        if (const KeyFrame* k = track->getFrame(20)) {
            ++atStart;
            EXPECT_EQ(track->getProperty(), TrackProperty::Visible);
            EXPECT_FALSE(k->flag);
        }
    }
    EXPECT_EQ(atStart, 1);
}

TEST_F(TimelineTest, CacheIsReadAfreshOnlyAfterPurge) {
    // The file changes on disk, yet the copy read during SetUp still answers until the cache is
    // purged.
    write("t.csb", test::document(R"({"type": "node", "name": "changed"})"));
    Node* again = SceneReader::createNode("t.csb");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getName(), "root");
    SceneReader::purgeCache();
    again = SceneReader::createNode("t.csb");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getName(), "changed");
    // The new text has no timeline, so null here shows that the timeline part was dropped from the
    // cache together with the nodes.
    EXPECT_EQ(SceneReader::createTimeline("t.csb", again), nullptr);
}

} // namespace
