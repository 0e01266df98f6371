// The make-step base over a small document of its own (a bowl with its rim and contents, three
// containers, the spoon and the areas): pours counted with the bowl's bounce, the spoon after the
// last pour, the bowl rising once per pour, the tilt hint, stirring only inside the bowl, sending
// a container away, the clipped inner picture and the wiggling "rote" buttons.
#include "game/make/MakePlay.h"
#include "game/support/GameFixture.h"

#include "common/make/BaseMakeLayer.h"

#include "engine/effects/GridNode.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"

#include <algorithm>
#include <fstream>

namespace {

using Op = eng::RecordingAudioBackend::Op;

// Runs BaseMakeLayer through a thin subclass that counts two of its hooks and passes both calls
// on. The fixture writes the scene text to a temporary file, creates the layer from it and starts
// the headless driver on a scene holding that layer. Each test then calls the layer directly,
// sends pour events to the pourers or moves nodes by touch through MakePlay. Waits are chosen to
// land just before and just after a deadline, so changing a delay in the layer usually means
// changing the waits here as well.
class ProbeMake : public BaseMakeLayer {
public:
    static ProbeMake* create() { return dynFinishCreate(new (std::nothrow) ProbeMake()); }
    // The base must be initialised before the document is loaded, and the spoon can be looked up
    // only after that. The lookup is used unchecked, so the document has to contain a node named
    // "spoon".
    bool init() override {
        if (!BaseMakeLayer::init()) return false;
        if (!loadStudio("probe_make.csb")) return false;
        // The document leaves the spoon visible. Hiding it here lets the tests take its appearance
        // as proof that showSpoon has run.
        _studioLayer->getNodeByName("spoon")->setVisible(false);
        // Three pictures give the mix timer the indices 0 to 2, with -1 before the first. The
        // stirring test relies on this count: at 2.4 s a picture the whole sequence takes 7.2 s.
        _mixPictures = {"Hotchocolate/PNG/chocolate_2/bowl_mix0.png",
                        "Hotchocolate/PNG/chocolate_2/bowl_mix1.png",
                        "Hotchocolate/PNG/chocolate_2/bowl_mix2.png"};
        return true;
    }
    // Counts before passing the call on, so a test can tell a spoon brought once from one brought
    // again after a long wait.
    void showSpoon() override {
        ++spoons;
        BaseMakeLayer::showSpoon();
    }
    // Counted in the same way, to show that the end of stirring is reported once and not before
    // the last picture.
    void mixEnd(ZoComponent* c, OperateListner* l) override {
        ++mixEnds;
        BaseMakeLayer::mixEnd(c, l);
    }
    int spoons = 0;
    int mixEnds = 0;
};

// The poses are keyed by frame, and each named animation starts on the frame its pose uses. For
// the bowl, "pouring" at frame 10 gives y 430, "mixPos" at 20 gives y 380 and "addPos" at 40 gives
// scale 1.1. Containers "a" and "b" turn by -40 and 40 at frame 10, which sets the two directions
// of the tilt hint, while "c" has no tracks. The tests repeat these numbers, so change both
// together.
const char* const kDoc = R"({"format": "mellowmug-scene", "version": 1,
 "root": {"type": "node", "name": "root", "size": [640, 960], "children": [
  {"type": "sprite", "name": "bowl", "picture": {"file": "Hotchocolate/PNG/chocolate_2/bowl.png"}, "position": [320, 400],
   "children": [
    {"type": "sprite", "name": "noshade", "picture": {"file": "Hotchocolate/PNG/chocolate_2/bowl_noshade.png"}, "position": [200, 130]},
    {"type": "node", "name": "mixLayer", "size": [400, 260], "anchor": [0.5, 0.5], "position": [200, 130], "children": [
     {"type": "sprite", "name": "aInbowl", "picture": {"file": "hand.png"}, "position": [200, 180]}]},
    {"type": "audio", "name": "Audio", "file": "sound/hotchocolate/plop.mp3"}],
   "tracks": {"position": [{"frame": 0, "value": [320, 400]}, {"frame": 10, "value": [320, 430]}, {"frame": 20, "value": [320, 380]}],
              "scale": [{"frame": 0, "value": 1}, {"frame": 40, "value": 1.1}]}},
  {"type": "sprite", "name": "bowlUp", "picture": {"file": "Hotchocolate/PNG/chocolate_2/bowl_up.png"}, "position": [320, 400]},
  {"type": "node", "name": "limit", "anchor": [0.5, 0.5], "size": [400, 300], "position": [320, 560]},
  {"type": "node", "name": "spoonLImit", "anchor": [0.5, 0.5], "size": [240, 100], "position": [320, 450]},
  {"type": "sprite", "name": "mixing", "picture": {"file": "hand.png"}, "position": [320, 450], "visible": false},
  {"type": "sprite", "name": "a", "picture": {"file": "hand.png"}, "position": [100, 150],
   "tracks": {"position": [{"frame": 10, "value": [320, 580]}], "rotation": [{"frame": 10, "value": -40}]}},
  {"type": "sprite", "name": "abowl", "picture": {"file": "hand.png"}, "position": [100, 60]},
  {"type": "sprite", "name": "b", "picture": {"file": "hand.png"}, "position": [320, 150],
   "tracks": {"position": [{"frame": 10, "value": [320, 580]}], "rotation": [{"frame": 10, "value": 40}]}},
  {"type": "sprite", "name": "c", "picture": {"file": "hand.png"}, "position": [540, 150]},
  {"type": "sprite", "name": "spoon", "picture": {"file": "Hotchocolate/PNG/chocolate_1/spoon.png"}, "position": [560, 640],
   "children": [{"type": "sprite", "name": "mixing", "picture": {"file": "Hotchocolate/PNG/chocolate_1/spoon_mixing.png"},
                 "position": [80, 130], "visible": false},
                {"type": "audio", "name": "Audio", "file": "sound/hotchocolate/stir.mp3", "loop": true}],
   "tracks": {"rotation": [{"frame": 30, "value": 0}]}},
  {"type": "sprite", "name": "mixPrompt", "picture": {"file": "common/mixPrompt.png"}, "position": [320, 460], "visible": false},
  {"type": "sprite", "name": "gravityPrompt", "picture": {"file": "common/gravityPrompt.png"}, "position": [320, 880], "visible": false},
  {"type": "sprite", "name": "down", "picture": {"file": "common/down.png"}, "position": [320, 700], "visible": false},
  {"type": "sprite", "name": "finger", "picture": {"file": "hand.png"}, "position": [100, 150], "visible": false}]},
 "timeline": {"fps": 60, "animations": [{"name": "start", "start": 0, "end": 5}, {"name": "pouring", "start": 10, "end": 15},
   {"name": "mixPos", "start": 20, "end": 25}, {"name": "mixing", "start": 30, "end": 35}, {"name": "addPos", "start": 40, "end": 45}]}})";

// Gives every test a fresh probe layer, already running in a scene, with no pourers made yet. A
// test makes the pourers it needs itself, because their number decides which pour is the last.
class BaseMakeLayerTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        useBuiltResources();
        eng::FileUtils& files = eng::FileUtils::getInstance();
        // The search paths below are absolute, so the resource root is the file system's own root.
        // The temporary folder is searched first, which is where the probe document lies.
        files.setResourceRoot("/");
        const auto res = builtResources();
        files.setSearchPaths(
            {temp.string() + "/", (res / "studio").string() + "/", (res / "android").string() + "/"});
        // Written before the layer is created, because its init loads this file. The stream is a
        // temporary, so it is flushed and closed by the end of this statement.
        std::ofstream(temp / "probe_make.csb") << kDoc;
        eng::Scene* scene = eng::Scene::create();
        step = ProbeMake::create();
        ASSERT_TRUE(step);
        scene->addChild(step);
        driver.start(scene);
    }
    eng::Node* node(const std::string& name) { return play.node(name); }
    // Pourers for the named containers, without gravity unless asked.
    DragFall* pourer(const std::string& name, bool gravity = false) {
        DragFall* fall = step->createDraOperate(node(name));
        fall->setNeedGravity(gravity);
        return fall;
    }
    // Counts every recorded start of a matching sound since the test began, whether or not it has
    // finished, so expected values add up from pour to pour.
    int playsOf(const std::string& sound) {
        int n = 0;
        for (const auto& c : audio().callsOf(Op::PlayEffect))
            n += c.path.find(sound) != std::string::npos;
        return n;
    }
    // Looks at all recorded starts, not just the latest. A loop stopped and started again has
    // several entries, and one that is still active is enough.
    bool loopActive(const std::string& sound) {
        for (const auto& c : audio().callsOf(Op::PlayEffect))
            if (c.path.find(sound) != std::string::npos && audio().isEffectActive(c.id)) return true;
        return false;
    }
    // The spoon brought in and ready to be dragged.
    void spoonReady() {
        // Calls the step directly, so stirring can be tested without pouring first. The wait lets
        // the spoon come in before a test touches it.
        step->showSpoon();
        driver.advance(1.2);
    }

    ProbeMake* step = nullptr;
    MakePlay play{driver};
};

TEST_F(BaseMakeLayerTest, PoursAreCountedWithABounceAndTheSpoonComes0_4sAfterTheLast) {
    // All three are made before the first pour. With fewer containers an earlier pour would
    // already be the last and would bring the spoon too soon.
    std::vector<DragFall*> falls{pourer("a"), pourer("b"), pourer("c")};
    EXPECT_EQ(step->getContainerCount(), 3);
    eng::Node* bowl = node("bowl");
    for (std::size_t i = 0; i < falls.size(); ++i) {
        // Sends the end-of-pour event straight to the pourer, so neither the drag nor the pouring
        // animation adds to the times measured below.
        falls[i]->dispatcherEvent(FallThingfallEnd);
        EXPECT_EQ(step->getPouredCount(), static_cast<int>(i + 1));
        EXPECT_EQ(playsOf("plop.mp3"), static_cast<int>(i + 1)) << "the bowl's sound";
        // The bounce goes from 1 to 1.05 and back in two halves. The two waits also add 0.34 s to
        // the time since this pour, which the checks after the loop build on.
        driver.advance(0.17);
        EXPECT_NEAR(bowl->getScale(), 1.05f, 0.01f);
        driver.advance(0.17);
        EXPECT_NEAR(bowl->getScale(), 1.0f, 0.01f);
    }
    EXPECT_EQ(step->spoons, 0);
    driver.advance(0.04); // 0.38 s after the last pour
    EXPECT_EQ(step->spoons, 0);
    EXPECT_FALSE(node("spoon")->isVisible());
    // Brings the total to 0.34 + 0.04 + 0.05 = 0.43 s, just past the 0.4 s delay.
    driver.advance(0.05);
    EXPECT_EQ(step->spoons, 1);
    EXPECT_TRUE(node("spoon")->isVisible());
    driver.advance(0.8);
    EXPECT_NEAR(bowl->getPositionY(), 380, 0.5) << "the stirring pose";
    // A long wait, to show that the spoon is not brought a second time.
    driver.advance(5);
    EXPECT_EQ(step->spoons, 1);
}

TEST_F(BaseMakeLayerTest, TheBowlRisesOncePerPourAndTheHandStops) {
    DragFall* a = pourer("a");
    pourer("b");
    pourer("c");
    eng::Node* bowl = node("bowl");
    step->showAddPrompt();
    EXPECT_TRUE(node("finger")->isVisible());
    play.dragToLimit("a");
    EXPECT_FALSE(node("finger")->isVisible());
    EXPECT_FALSE(node("down")->isVisible());
    driver.advance(0.3);
    EXPECT_TRUE(step->isBowlRaised());
    EXPECT_NEAR(bowl->getPositionY(), 430, 0.5);
    // Puts the bowl back by hand while it still counts as raised. A second rise would take it to
    // 430 again, so staying at 400 proves that there was none.
    bowl->setPositionY(400);
    play.dragToLimit("b"); // before the first pour has ended
    driver.advance(0.3);
    EXPECT_NEAR(bowl->getPositionY(), 400, 0.5) << "not raised a second time";
    // Ending the first pour clears the raised state, which is what allows the drag of "c" below to
    // lift the bowl again.
    a->dispatcherEvent(FallThingfallEnd);
    EXPECT_FALSE(step->isBowlRaised());
    driver.advance(0.4);
    play.dragToLimit("c");
    driver.advance(0.3);
    EXPECT_NEAR(bowl->getPositionY(), 430, 0.5);
}

// The phone tips the way the container pours, twice, then rests; a pour takes it away.
TEST_F(BaseMakeLayerTest, TheTiltHintTipsTowardsThePour) {
    struct Case {
        const char* container;
        float scaleX, angle;
    };
    pourer("a", true);
    pourer("b", true);
    eng::Node* hint = node("gravityPrompt");
    for (const Case c : {Case{"a", 1, -30}, Case{"b", -1, 30}}) {
        SCOPED_TRACE(c.container);
        play.dragToLimit(c.container);
        ASSERT_TRUE(hint->getActionByTag(BaseMakeLayer::kGravityHintTag));
        EXPECT_TRUE(hint->isVisible());
        EXPECT_EQ(hint->getScaleX(), c.scaleX);
        float reached = 0; // the largest turn in the direction of the pour
        // Follows the hint for 72 ticks, 1.2 s, and keeps the extreme. The hint swings back to
        // rest, so its angle at the end would not show how far it tipped.
        for (int tick = 0; tick < 72; ++tick) {
            driver.step();
            reached =
                c.angle < 0 ? std::min(reached, hint->getRotation()) : std::max(reached, hint->getRotation());
        }
        EXPECT_NEAR(reached, c.angle, 0.5f);
        // The tilt waits now: tapping pours.
        driver.tap(eng::HeadlessDriver::centreOf(node(c.container)));
        driver.advance(0.7);
        EXPECT_FALSE(hint->isVisible());
        EXPECT_FALSE(hint->getActionByTag(BaseMakeLayer::kGravityHintTag));
    }
}

TEST_F(BaseMakeLayerTest, StirringAdvancesOnlyInsideTheBowlAndEndsAfterTheWholeSequence) {
    spoonReady();
    eng::Node* spoon = node("spoon");
    EXPECT_TRUE(node("mixPrompt")->isVisible());
    ASSERT_TRUE(step->getMixGrid());
    EXPECT_EQ(node("mixLayer")->getParent(), step->getMixGrid()) << "the contents ripple inside the grid";
    play.spoonIn();
    play.stirFor(2.0);
    TimerChangeComponent* timer = step->getMixTimer();
    ASSERT_TRUE(timer);
    EXPECT_EQ(timer->getCurrentIndex(), -1);
    EXPECT_EQ(spoon->getLocalZOrder(), BaseMakeLayer::kSpoonInZOrder);
    EXPECT_TRUE(node("mixing")->isVisible());
    EXPECT_FALSE(node("mixPrompt")->isVisible());
    EXPECT_TRUE(step->getMixGrid()->getActionByTag(BaseMakeLayer::kRippleTag));
    EXPECT_TRUE(loopActive("stir.mp3"));
    // Out of the bowl for a while: the pictures wait.
    for (int i = 0; i < 180; ++i)
        play.moveTo(play.centre() + eng::Vec2{i % 2 ? 0.0f : 8.0f, 200});
    EXPECT_EQ(timer->getCurrentIndex(), -1);
    EXPECT_EQ(spoon->getLocalZOrder(), BaseMakeLayer::kSpoonOutZOrder);
    EXPECT_FALSE(node("mixing")->isVisible());
    // Back inside: 0.4 s more makes 2.4 s of stirring, the first picture.
    play.stirFor(0.3);
    EXPECT_EQ(timer->getCurrentIndex(), -1);
    play.stirFor(0.2);
    EXPECT_EQ(timer->getCurrentIndex(), 0);
    // Stops short of the 7.2 s needed for three pictures: 2.0 + 0.3 + 0.2 + 4.6 makes 7.1 s. The
    // next 0.4 s crosses it.
    play.stirFor(4.6);
    EXPECT_EQ(step->mixEnds, 0);
    play.stirFor(0.4);
    EXPECT_EQ(timer->getCurrentIndex(), 2);
    EXPECT_EQ(step->mixEnds, 1);
    EXPECT_FALSE(step->getSpoonDrag()->isEnabled());
    EXPECT_FALSE(loopActive("stir.mp3"));
    EXPECT_FALSE(node("mixing")->isVisible());
    play.release();
    driver.advance(0.6);
    EXPECT_NEAR(node("bowl")->getScale(), 1.1f, 0.01f) << "the addPos pose";
    driver.advance(0.3);
    EXPECT_FALSE(driver.find("spoon")) << "the spoon has left";
}

// A slow hand that holds the spoon by its bowl and goes on moving while the spoon settles into its
// stirring pose keeps the bowl under the finger: the spoon stirs where the hand is.
TEST_F(BaseMakeLayerTest, TheSpoonStaysUnderTheFingerWhileItTakesItsStirringPose) {
    spoonReady();
    eng::Node* spoon = node("spoon");
    const eng::Size size = spoon->getContentSize();
    // The point a fifth of the way in from the spoon's lower left corner, worked out afresh on
    // each call because the spoon moves and turns while it settles.
    auto checkPoint = [&] { return spoon->convertToWorldSpace({0.2f * size.width, 0.2f * size.height}); };
    eng::Vec2 finger = checkPoint();
    const eng::Vec2 to = eng::HeadlessDriver::centreOf(node("spoonLImit")) + eng::Vec2{-60, 0};
    driver.touchDown(0, finger);
    driver.step();
    for (int tick = 1; tick <= 90; ++tick) { // 1.5 s at a child's pace
        // Covers an equal share of the way each tick: 1/90 of the whole at first, then 1/89 of
        // what is left, and the full remainder at tick 90, so the finger ends exactly on the
        // target.
        finger = eng::Vec2::lerp(finger, to, 1.0f / static_cast<float>(91 - tick));
        driver.touchMove(0, finger);
        driver.step();
    }
    EXPECT_TRUE(checkPoint().fuzzyEquals(finger, 0.5f))
        << "the spoon's bowl is " << checkPoint().distance(finger) << " points from the finger";
    play.moveTo(finger + eng::Vec2{10, 5});
    play.moveTo(finger + eng::Vec2{20, 0});
    EXPECT_EQ(spoon->getLocalZOrder(), BaseMakeLayer::kSpoonInZOrder) << "stirring where the hand is";
    play.release();
}

TEST_F(BaseMakeLayerTest, AFingerHeldStillInsidePausesLikeLiftingIt) {
    spoonReady();
    play.spoonIn();
    play.stirFor(1.0);
    EXPECT_TRUE(loopActive("stir.mp3"));
    play.holdStill(3.0); // after 0.4 s without a longer move it counts as let go
    EXPECT_EQ(step->getMixTimer()->getCurrentIndex(), -1);
    EXPECT_FALSE(loopActive("stir.mp3"));
    EXPECT_EQ(node("spoon")->getLocalZOrder(), BaseMakeLayer::kSpoonOutZOrder);
    // Together with the first second this passes 2.4 s but stays well below 4.8 s, so index 0
    // shows that the time was kept and that the hold did not count in full.
    play.stirFor(1.5);
    EXPECT_EQ(step->getMixTimer()->getCurrentIndex(), 0) << "it went on where it stopped";
    play.release();
    EXPECT_FALSE(loopActive("stir.mp3"));
    // With the finger lifted, 5 s would be enough for two more pictures if the timer were still
    // running.
    driver.advance(5);
    EXPECT_EQ(step->getMixTimer()->getCurrentIndex(), 0);
}

TEST_F(BaseMakeLayerTest, HideThingBringsInputBackAndSendsTheContainerWithItsDishToItsSide) {
    // Input is switched off first, as otherwise its return after the 0.5 s given to hideThing
    // could not be seen. The checks fall at 0.45 and 0.55 s.
    eng::Director::getInstance()->getEventDispatcher()->setEnabled(false);
    step->hideThing(node("a"), 0.5f);
    step->hideThing(node("c"), 0.5f);
    driver.advance(0.45);
    EXPECT_FALSE(MakePlay::inputOn());
    driver.advance(0.1);
    EXPECT_TRUE(MakePlay::inputOn());
    // At 1.15 s the containers are on their way out but still in the scene, so their direction can
    // be read. By 1.45 s they are gone.
    driver.advance(0.6);
    ASSERT_TRUE(driver.find("a") && driver.find("abowl") && driver.find("c"));
    EXPECT_LT(driver.find("a")->getPositionX(), 100) << "left of the bowl: to the left";
    EXPECT_LT(driver.find("abowl")->getPositionX(), 100) << "its dish goes with it";
    EXPECT_GT(driver.find("c")->getPositionX(), 540) << "right of the bowl: to the right";
    EXPECT_NEAR(driver.find("a")->getRotation(), 0, 0.01f);
    driver.advance(0.3);
    EXPECT_FALSE(driver.find("a"));
    EXPECT_FALSE(driver.find("abowl"));
    EXPECT_FALSE(driver.find("c"));
    // "b" was never sent away, so it shows that only the named containers and the dish are
    // removed.
    EXPECT_TRUE(driver.find("b"));
}

TEST_F(BaseMakeLayerTest, ClippingKeepsTheOutlineAndShowsAnInnerCopyInsideIt) {
    auto* picture = dynamic_cast<eng::Sprite*>(node("a"));
    step->changeNodeToClipping({"a"});
    EXPECT_EQ(picture->getName(), "");
    EXPECT_EQ(picture->getOpacity(), 0);
    // The clipped copy hangs below this picture, which is now transparent. If opacity cascaded,
    // the copy would vanish with it.
    EXPECT_FALSE(picture->isCascadeOpacityEnabled());
    ASSERT_EQ(picture->getChildren().size(), 1u);
    auto* clip = dynamic_cast<eng::ClippingNode*>(picture->getChildren().front());
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->getAlphaThreshold(), 0.5f);
    auto* stencil = dynamic_cast<eng::Sprite*>(clip->getStencil());
    auto* inner = dynamic_cast<eng::Sprite*>(clip->getChildByName("inner"));
    ASSERT_TRUE(stencil && inner);
    const eng::Size size = picture->getContentSize();
    for (eng::Sprite* copy : {stencil, inner}) {
        EXPECT_EQ(copy->getTexture(), picture->getTexture());
        EXPECT_EQ(copy->getContentSize(), size);
        EXPECT_EQ(copy->getPosition(), eng::Vec2(size.width / 2, size.height / 2));
    }
}

TEST_F(BaseMakeLayerTest, ButtonsNamedWithRoteWiggle) {
    struct Case {
        const char* name;
        bool wiggles;
    };
    // "rote" is tried at the end and at the start of a name, and "btn_next" is the control that
    // must not move.
    for (const Case c : {Case{"btn_rote", true}, Case{"roteKnob", true}, Case{"btn_next", false}}) {
        SCOPED_TRACE(c.name);
        eng::ui::Button* button = eng::ui::Button::create("common/btn_home.png");
        button->setName(c.name);
        step->addChild(button);
        // Starting from 5 degrees separates the outcomes: a wiggling button passes 10 and comes to
        // rest at 0, while the other keeps its 5.
        button->setRotation(5);
        step->touchEnd(button);
        driver.advance(0.22);
        EXPECT_NEAR(button->getRotation(), c.wiggles ? 10.0f : 5.0f, 0.5f);
        driver.advance(2);
        EXPECT_NEAR(button->getRotation(), c.wiggles ? 0.0f : 5.0f, 0.5f);
    }
}

} // namespace
