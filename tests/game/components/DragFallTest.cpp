// The pourer: dragged into its area it takes the "pouring" pose of the scene
// timeline, waits for a tilt or a tap when it needs gravity, then pours with its
// picture, particles and sound. FrameStatus reads the poses.
#include "ComponentFixture.h"
#include "engine/documents/DocumentFixture.h"

#include "common/components/DragFall.h"
#include "common/motion/FrameStatus.h"
#include "common/registry/DynObject.h"

#include "engine/actions/Action.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/documents/Timeline.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/platform/Device.h"

#include <sstream>

namespace {

using Op = eng::RecordingAudioBackend::Op;

// A cup at (100, 100) with the children a pourer looks for, and the area "limit"
// (300, 500, 200, 200). "pouring" (frames 10..20) puts the cup at (400, 600) with
// the given rotation; "pourEnd" (frames 30..40), when asked for, at (420, 620).
std::string cupDocument(float rotation, bool pourEnd, const std::string& skew = "") {
    // The text is joined from pieces because the rotation, the second position key and the skew
    // track vary by case. `skew` is inserted as it stands and must be a JSON array such as "[10,
    // 30]"; when empty, the cup has no skew track at all.
    std::ostringstream cup;
    cup << R"({"type": "node", "name": "root", "size": [640, 960], "children": [
        {"type": "node", "name": "limit", "position": [300, 500], "size": [200, 200]},
        {"type": "node", "name": "cup", "position": [100, 100], "size": [100, 100], "anchor": [0.5, 0.5],
         "children": [
           {"type": "node", "name": "noshade"},
           {"type": "node", "name": "pouring", "opacity": 0},
           {"type": "node", "name": "inner"},
           {"type": "particle", "name": "particle", "file": "drops.plist"},
           {"type": "audio", "name": "Audio", "file": "pour.mp3"}],
         "tracks": {
           "position": [{"frame": 10, "value": [400, 600]})"
        << (pourEnd ? R"(, {"frame": 30, "value": [420, 620]})" : "") << R"(],
           "rotation": [{"frame": 10, "value": )"
        << rotation << "}]" << (skew.empty() ? "" : R"(, "skew": [{"frame": 10, "value": )" + skew + "}]")
        << R"(}}]})";
    // A pose is a named frame range, found by the keys that lie inside it. So the ranges here must
    // enclose the key frames above: 10 lies in 10..20 and 30 in 30..40.
    std::string animations = R"({"name": "pouring", "start": 10, "end": 20})";
    if (pourEnd) animations += R"(, {"name": "pourEnd", "start": 30, "end": 40})";
    return eng::test::document(cup.str(), R"({"fps": 60, "animations": [)" + animations + "]}");
}

// Gives each case a running scene, a recorder for audio calls and counters for the start of a pour
// and for cancelled drags. The node pointers stay null until load fills them, and a second load
// points them at the new document.
class DragFallTest : public eng::test::DocumentFixture {
protected:
    void SetUp() override {
        DocumentFixture::SetUp();
        // The cup document names both files, so they are written before a case loads it.
        write("pour.mp3", "x");
        write(
            "drops.plist",
            R"({"format": "mellowmug-particles", "version": 1, "texture": "particles/dot.png", "maxParticles": 20, "duration": -1, "emissionRate": 20, "life": 0.5, "angle": 90, "speed": 50})");
        // The silent backend is chosen before the recorder is fetched, so that `rec` is the one
        // that sees the calls counted later.
        eng::AudioEngine::useSilentBackend();
        rec = eng::AudioEngine::getInstance()->getRecorder();
        scene = eng::Scene::create();
        driver.start(scene);
        eng::Device::setAccelerometerEnabled(true); // as the pouring steps do when they start
    }
    void TearDown() override {
        eng::Device::setAccelerometerEnabled(false);
        eng::AudioEngine::destroyInstance();
        DocumentFixture::TearDown();
    }
    // Loads the document, attaches a pourer to the cup and gives it the timeline.
    DragFall* load(const std::string& text, bool gravity) {
        // Documents are cached by path: each load has its own file.
        const std::string file = "cup" + std::to_string(++loads) + ".csb";
        write(file, text);
        root = eng::doc::SceneReader::createNode(file);
        // A fatal gtest assertion cannot be used in a function that returns a value, so a failed
        // load is passed on as null and the cases assert on it.
        if (!root) return nullptr;
        cup = root->getChildByName("cup");
        particle = cup->getChildByName<eng::ParticleSystem>("particle");
        if (particle) particle->stopSystem(); // waits for the pour
        timeline = eng::doc::SceneReader::createTimeline(file, root);
        root->runAction(timeline);
        scene->addChild(root);
        DragFall* fall = DragFall::create();
        fall->setNeedGravity(gravity);
        // The same area as the "limit" node: x from 300 to 500 and y from 500 to 700.
        fall->setTargetRect({300, 500, 200, 200});
        cup->addComponent(fall);
        // FrameStatus finds no frames without a search action, so the pourer would have no pose to
        // take.
        fall->getFrameStatus()->setSearchAction(timeline);
        fall->addListners(FallThingstartFall, [this](ZoComponent*, OperateListner*) { ++startFalls; });
        fall->getMoveComponent()->addListners(ComponentTouchCancle,
                                              [this](ZoComponent*, OperateListner*) { ++cancels; });
        return fall;
    }
    // Takes the cup at its centre, passes (200, 300) outside the area and reaches (400, 600), the
    // middle of it. The pourer ends the drag by itself at that point, so the release comes after
    // the drag is over.
    void dragIntoTheArea() {
        driver.touchDown(0, {100, 100});
        driver.touchMove(0, {200, 300}); // not there yet
        driver.touchMove(0, {400, 600});
        driver.touchUp(0, {400, 600});
    }

    eng::HeadlessDriver driver;
    eng::Scene* scene = nullptr;
    eng::Node* root = nullptr;
    eng::Node* cup = nullptr;
    eng::ParticleSystem* particle = nullptr;
    eng::doc::Timeline* timeline = nullptr;
    eng::RecordingAudioBackend* rec = nullptr;
    int startFalls = 0;
    int cancels = 0;
    int loads = 0;
};

TEST_F(DragFallTest, EveryClassIsMadeByName) {
    auto* fall = dynamic_cast<DragFall*>(DynObject::createDynObject("DragFall"));
    ASSERT_NE(fall, nullptr);
    EXPECT_EQ(fall->getName(), "DragFall");
    EXPECT_EQ(DragFall::fallingAnimation, "pouring");
    // The pourer has its parts as soon as it is made, before it is attached to a node.
    ASSERT_NE(fall->getComponent("MoveHideShade"), nullptr);
    EXPECT_EQ(fall->getMoveComponent()->getMoveType(), MOVE_TO_TARGET);
    EXPECT_FLOAT_EQ(fall->getMoveToTargetTime(), 0.4f);
    EXPECT_FALSE(fall->getNeedGravity());
    EXPECT_TRUE(fall->getAutoRemoveFrameStatus());
}

struct AngleCase {
    float rotation; // of the "pouring" pose
    float normalised;
    float tiltEnd; // limited to -55..55
};

TEST_F(DragFallTest, TheEndAngleIsNormalisedAndLimited) {
    // Whole turns are taken off and the fraction is dropped towards zero: 200 - 360 = -160, 540.9
    // becomes 540 - 360 = 180, and -725.5 becomes -725 + 720 = -5. Exactly 180 keeps its sign.
    for (AngleCase c : {AngleCase{200, -160, -55}, AngleCase{30, 30, 30}, AngleCase{-200, 160, 55},
                        AngleCase{540.9f, 180, 55}, AngleCase{-725.5f, -5, -5}}) {
        EXPECT_FLOAT_EQ(DragFall::normaliseAngle(c.rotation), c.normalised) << c.rotation;
        // The limit is applied by the test itself here; the one the pourer sets on its tilt
        // component is checked in the flow cases below.
        EXPECT_FLOAT_EQ(std::clamp(DragFall::normaliseAngle(c.rotation), -55.0f, 55.0f), c.tiltEnd);
    }
}

// Tilted or tapped, the tilt ends at the limited angle and the cup then turns to the
// normalised angle of the pose and pours.
struct FlowCase {
    const char* how;
    float rotation, normalised, tiltEnd;
    bool tap;
};

class GravityFlowTest : public DragFallTest, public ::testing::WithParamInterface<FlowCase> {};

TEST_P(GravityFlowTest, DragIntoTheAreaThenTiltOrTapPours) {
    const FlowCase& c = GetParam();
    DragFall* fall = load(cupDocument(c.rotation, false), true);
    ASSERT_NE(fall, nullptr);
    ASSERT_NE(particle, nullptr);
    dragIntoTheArea();
    EXPECT_FALSE(fall->getMoveComponent()->isEnabled()); // the drag ended at once
    // Longer than the 0.4 s the cup takes to move into the pose.
    driver.advance(0.5);
    EXPECT_EQ(cup->getPosition(), (eng::Vec2{400, 600})); // the pose of the timeline
    EXPECT_EQ(cancels, 0);                                // no return to the origin
    // The tilt component is held by the pourer, not by the cup node, so it is looked up there.
    auto* tilt = dynamic_cast<TouchAccleRoteComponent*>(fall->getComponent("TouchAccleRoteComponent"));
    ASSERT_NE(tilt, nullptr);
    EXPECT_TRUE(tilt->isEnabled());
    EXPECT_FLOAT_EQ(tilt->getEndRote(), c.tiltEnd);
    EXPECT_EQ(startFalls, 0);
    EXPECT_FALSE(particle->isActive());

    if (c.tap) {
        driver.tap(eng::Vec2{400, 600});
    } else {
        // With 90 degrees per unit of x, an end of -55 gives -27.5 here and -66 for the second
        // sample; an end of 30 gives 15 and then 36. x and z both change enough between the two
        // samples for the second to be accepted.
        driver.accelerate(c.tiltEnd / 90 * 0.5, 0, -0.9); // half way: nothing yet
        EXPECT_EQ(startFalls, 0);
        driver.step();
        driver.accelerate(c.tiltEnd / 90 * 1.2, 0, -0.8); // beyond the end
    }
    // Reaching the end, by tilt or by tap, switches the tilt off and puts its end angle back to 0,
    // so later samples no longer turn the cup.
    EXPECT_FALSE(tilt->isEnabled());
    EXPECT_FLOAT_EQ(tilt->getEndRote(), 0);
    driver.advance(0.7);
    EXPECT_EQ(startFalls, 1) << c.how;
    // The cup stops at the angle of the pose, not at the limit of the tilt: with a rotation of 200
    // the tilt ends at -55 and the cup then turns on to -160.
    EXPECT_FLOAT_EQ(cup->getRotation(), c.normalised);
    // The two pictures change places: "pouring" starts at opacity 0 in the document, and "noshade"
    // starts visible.
    EXPECT_EQ(cup->getChildByName("pouring")->getOpacity(), 255);
    EXPECT_EQ(cup->getChildByName("noshade")->getOpacity(), 0);
    EXPECT_TRUE(particle->isActive());
    EXPECT_EQ(rec->callsOf(Op::PlayEffect).size(), 1u);
    // The inner part shrinks gradually during the pour, so its final scale is read only after
    // another second.
    driver.advance(1.0);
    EXPECT_FLOAT_EQ(cup->getChildByName("inner")->getScaleX(), 0.7f);
    EXPECT_FLOAT_EQ(cup->getChildByName("inner")->getScaleY(), 0.5f);

    // More tilting after the pour changes nothing.
    driver.accelerate(0, 0, -0.5);
    EXPECT_FLOAT_EQ(cup->getRotation(), c.normalised);

    // The case sends the end event itself. The pourer listens to its own event and stops the
    // particles and the sound, without counting as a new pour.
    fall->dispatcherEvent(FallThingfallEnd);
    EXPECT_FALSE(particle->isActive());
    EXPECT_GE(rec->callsOf(Op::StopEffect).size(), 1u);
    EXPECT_EQ(startFalls, 1);
}

// The rotation of 200 separates the limited angle from the final one, while at 30 both are the
// same and no further turn is needed. Each is reached once by tilt and once by tap.
INSTANTIATE_TEST_SUITE_P(Pours, GravityFlowTest,
                         ::testing::Values(FlowCase{"tilt to -55", 200, -160, -55, false},
                                           FlowCase{"tap at -55", 200, -160, -55, true},
                                           FlowCase{"tilt to 30", 30, 30, 30, false},
                                           FlowCase{"tap at 30", 30, 30, 30, true}));

TEST_F(DragFallTest, WithoutGravityItPoursInThePose) {
    DragFall* fall = load(cupDocument(-40, false), false);
    ASSERT_NE(fall, nullptr);
    dragIntoTheArea();
    // 0.3 s and then 0.45 s in total lie on either side of the 0.4 s move, so the pour is shown to
    // start on arrival and not at the drop.
    driver.advance(0.3);
    EXPECT_EQ(startFalls, 0);
    driver.advance(0.15);
    EXPECT_EQ(startFalls, 1);
    EXPECT_EQ(cup->getPosition(), (eng::Vec2{400, 600}));
    EXPECT_FLOAT_EQ(cup->getRotation(), -40);
    // The tilt component is absent without gravity, not merely disabled.
    EXPECT_EQ(fall->getComponent("TouchAccleRoteComponent"), nullptr);
    EXPECT_TRUE(particle->isActive());
}

TEST_F(DragFallTest, APourEndPoseFromTheTimelineFollowsTheTilt) {
    DragFall* fall = load(cupDocument(-50, true), true);
    ASSERT_NE(fall, nullptr);
    dragIntoTheArea();
    driver.advance(0.5);
    driver.tap(eng::Vec2{400, 600});
    EXPECT_EQ(startFalls, 1); // pours first, then moves
    // The cup does not rest at the pourEnd pose, so it is only required to be within one point of
    // (420, 620) here. It moves on afterwards and ends at x = 430, 10 past the pose.
    driver.advance(0.98);
    EXPECT_NEAR(cup->getPositionX(), 420, 1.0);
    EXPECT_NEAR(cup->getPositionY(), 620, 1.0);
    driver.advance(2.1);
    EXPECT_NEAR(cup->getPositionX(), 430, 1e-3);
    EXPECT_FLOAT_EQ(cup->getRotation(), -60); // the end angle, then 10 more
}

TEST_F(DragFallTest, ReleasedOutsideTheAreaItGoesBackAndWaits) {
    DragFall* fall = load(cupDocument(-40, false), false);
    ASSERT_NE(fall, nullptr);
    // The release at (200, 200) is outside the area, so the cup springs back to (100, 100) and one
    // cancel is reported.
    driver.drag({100, 100}, {200, 200}, 0.1);
    driver.advance(0.3);
    EXPECT_EQ(cup->getPosition(), (eng::Vec2{100, 100}));
    EXPECT_EQ(cancels, 1);
    EXPECT_TRUE(fall->getMoveComponent()->isEnabled());
    // This works only if the cup is back at its origin and its move component is enabled again,
    // because the new drag takes hold at (100, 100).
    dragIntoTheArea();
    driver.advance(0.5);
    EXPECT_EQ(startFalls, 1);
}

TEST_F(DragFallTest, LeavingTheSceneDetachesTheCupFromTheTimeline) {
    DragFall* fall = load(cupDocument(-40, false), false);
    ASSERT_NE(fall, nullptr);
    // Holds the cup alive after its removal. Without it the node could be freed, and comparing
    // track pointers with its old address would prove nothing.
    eng::RefPtr<eng::Node> keep(cup);
    cup->removeFromParent();
    for (const auto& track : timeline->getTimelines())
        EXPECT_NE(track->getNode(), cup);
}

TEST_F(DragFallTest, FrameStatusTurnsThePoseIntoActions) {
    ASSERT_NE(load(cupDocument(-40, false, "[10, 10.5]"), false), nullptr);
    // Held: the pool drains while the game runs below.
    eng::RefPtr<FrameStatus> status = FrameStatus::create("cup");
    EXPECT_TRUE(status->searchFrame("pouring").empty()); // no search action yet
    EXPECT_EQ(status->createAction(1, "pouring"), nullptr);
    status->setSearchAction(timeline);
    // One key each for position, rotation and skew lies within frames 10..20.
    EXPECT_EQ(status->searchFrame("pouring").size(), 3u);
    EXPECT_TRUE(status->searchFrame("pourEnd").empty());
    // The "limit" node exists in the document but has no tracks, so there is nothing to find for
    // it.
    EXPECT_TRUE(FrameStatus::create("limit")->searchFrame("pouring").empty());
    // The action runs on a separate node, which shows that it carries the values of the pose and
    // is not tied to the cup.
    eng::Node* probe = eng::Node::create();
    scene->addChild(probe);
    probe->runAction(status->createAction(1, "pouring"));
    driver.advance(1.1);
    EXPECT_EQ(probe->getPosition(), (eng::Vec2{400, 600}));
    // The rotation frame and the nearly equal skew both rotate; the skew comes later.
    EXPECT_FLOAT_EQ(probe->getRotation(), 10);
    // Skew values of 10 and 10.5 are close enough to be taken as a rotation by 10, so no skew is
    // left. In the second document 10 and 30 are too far apart and stay a real skew.
    EXPECT_FLOAT_EQ(probe->getSkewX(), 0);

    ASSERT_NE(load(cupDocument(-40, false, "[10, 30]"), false), nullptr);
    // The second load replaced the timeline, while `status` keeps its node name "cup" and has to
    // be pointed at the new one.
    status->setSearchAction(timeline);
    eng::Node* skewed = eng::Node::create();
    scene->addChild(skewed);
    skewed->runAction(status->createAction(0.5f, "pouring"));
    driver.advance(0.6);
    EXPECT_FLOAT_EQ(skewed->getSkewX(), 10);
    EXPECT_FLOAT_EQ(skewed->getSkewY(), 30);
    // The skew no longer acts as a rotation, so the value of the rotation track stands.
    EXPECT_FLOAT_EQ(skewed->getRotation(), -40);
}

} // namespace
