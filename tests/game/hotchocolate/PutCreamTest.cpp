// Cream into the cup, played through the headless driver on the built resources: the bowls take
// the chosen colours whatever they are, which strokes scoop, a bowl's two spoonfuls, the layers in
// the cup and the record of their colours, the prompts, and the stirring that runs only while the
// stick moves inside the cup and shows only the creams put in.
#include "game/support/FoodColours.h"
#include "game/support/GameFixture.h"

#include "common/components/TouchMoveComponent.h"
#include "common/frame/MyDialog.h"
#include "common/frame/particleLayer.h"
#include "common/records/HotchocolateFoodData.h"
#include "common/spoon/SpoonScoop.h"
#include "hotchocolate/HotchocolatePutCream.h"
#include "screens/HomeLayer.h"

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <cmath>

namespace {

using eng::HeadlessDriver;
using eng::Vec2;
using Op = eng::RecordingAudioBackend::Op;

bool endsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

std::string pictureOf(eng::Node* node) {
    auto* sprite = dynamic_cast<eng::Sprite*>(node);
    return sprite && sprite->getTexture() ? sprite->getTexture()->getPath() : "";
}

class PutCreamTest : public GameFixture {
protected:
    // Opens the step with these colours saved by the flavour step (the defaults when empty).
    void open(const std::vector<int>& colours = {}) {
        if (!colours.empty()) HotchocolateFoodData::saveRainbowFlavorIndex(colours);
        start("HotchocolatePutCream");
        step = top<HotchocolatePutCream>();
        ASSERT_TRUE(step);
        driver.advance(3.2); // the bowls at 0, 0.35 and 0.7 s, 1.25 s each; then the spoon, 1.1 s
        spoon = driver.find("spoon");
        ASSERT_TRUE(spoon);
    }
    TouchMoveComponent* dragOf(eng::Node* node) const {
        return dynamic_cast<TouchMoveComponent*>(node->getComponent("TouchMoveComponent"));
    }
    Vec2 checkPointOf(eng::Node* node, float fx, float fy) const {
        const eng::Size s = node->getContentSize();
        return node->convertToWorldSpace({s.width * fx, s.height * fy});
    }
    Vec2 scoopEnd() const {
        return checkPointOf(spoon, SpoonScoop::kCheckPoint.x, SpoonScoop::kCheckPoint.y);
    }
    Vec2 bowlCentre(int k) const { return HeadlessDriver::centreOf(step->getBowl(k)); }
    // The finger takes the spoon, brings its scoop end to `at` (from below: going up) and strokes by d.
    void strokeAt(Vec2 at, Vec2 d) {
        const Vec2 grip = HeadlessDriver::centreOf(spoon);
        const Vec2 to = grip + (at - scoopEnd());
        std::vector<Vec2> path{grip};
        for (int i = 1; i <= 20; ++i)
            path.push_back(Vec2::lerp(grip, to, i / 20.0f));
        for (int i = 1; i <= 6; ++i)
            path.push_back(to + d * (i / 6.0f));
        driver.dragAlong(path);
    }
    void scoopFrom(int k) {
        strokeAt(bowlCentre(k) + Vec2{12, 18}, {-12, -12});
        driver.advance(1.1);
    }
    // Carries the full spoon's scoop end over the cup and lets go; the next scoop may start after.
    void dropInCup() {
        const Vec2 at = HeadlessDriver::centreOf(spoon);
        driver.drag(at, at + (HeadlessDriver::centreOf(driver.find("creamcontainer")) - scoopEnd()), 0.5);
        driver.advance(2.5); // 0.5 s to the cup, 0.9 s pour, 1.0 s pulse
    }
    int plays(const std::string& file) {
        int n = 0;
        for (const auto& call : audio().callsOf(Op::PlayEffect))
            n += endsWith(call.path, file);
        return n;
    }

    HotchocolatePutCream* step = nullptr;
    eng::Node* spoon = nullptr;
};

TEST_F(PutCreamTest, EveryBowlTakesItsColourAndCanBeScoopedWhateverColoursWereChosen) {
    // Colours whose names are other bowls' scene names ("red" first, "blue" last) included.
    const std::vector<std::vector<int>> choices = {{1, 2, 3}, {1, 3, 0}, {3, 4, 1}, {4, 1, 3}};
    for (const auto& chosen : choices) {
        SCOPED_TRACE(::testing::PrintToString(chosen));
        open(chosen);
        for (int k = 0; k < 3; ++k) {
            const std::string& colour = HotchocolateFoodData::rainbowNames[chosen[k]];
            eng::Node* bowl = step->getBowl(k);
            ASSERT_TRUE(bowl) << k;
            EXPECT_EQ(bowl->getName(), colour);
            EXPECT_TRUE(bowl->isVisible());
            EXPECT_TRUE(
                endsWith(pictureOf(bowl->getChildByName("bowlInner")), "bowl_mix_" + colour + "2.png"));
            // The target is the bowl's rectangle shrunk by (100, 80) about its centre.
            const eng::Size size = bowl->getContentSize();
            const eng::Rect r(bowl->convertToWorldSpace({0, 0}),
                              {size.width * bowl->getScaleX(), size.height * bowl->getScaleY()});
            const auto& corners = step->getBowlTarget(k)->getPolygonPoits();
            EXPECT_LT(corners[0].distance(r.origin + Vec2{50, 40}), 0.01f);
            EXPECT_LT(corners[2].distance(r.origin + Vec2{r.size.width - 50, r.size.height - 40}), 0.01f);
        }
        for (int k = 0; k < 3; ++k) {
            scoopFrom(k);
            EXPECT_EQ(step->getCurrentBowl(), k);
            EXPECT_TRUE(endsWith(pictureOf(driver.find("spoonInner")),
                                 "spoon_" + HotchocolateFoodData::rainbowNames[chosen[k]] + ".png"));
            dropInCup();
        }
        EXPECT_EQ(step->getCreamsPut(), 3);
        for (int n = 0; n < 3; ++n)
            EXPECT_TRUE(endsWith(pictureOf(driver.find("cream" + std::to_string(n))),
                                 "cup_" + HotchocolateFoodData::rainbowNames[chosen[n]] + ".png"))
                << n;
        resetGameState();
    }
}

TEST_F(PutCreamTest, AShortColourListIsMadeUpWithTheFirstColoursNotChosen) {
    open({2}); // only yellow saved: the flavour step always saves three, so this is a fault elsewhere
    EXPECT_EQ(step->getColourNames(), (std::vector<std::string>{"yellow", "green", "blue"}));
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(step->getBowl(k)->getName(), step->getColourNames()[k]);
}

TEST_F(PutCreamTest, OnlyASlantedStrokeDownAndToTheLeftInsideTheShrunkenTargetScoops) {
    open();
    const Vec2 rest = spoon->getPosition();
    auto fromVertical = [](float degrees) {
        const float r = degrees * 3.14159265f / 180;
        return Vec2{-20 * std::sin(r), -20 * std::cos(r)};
    };
    const Vec2 inside = bowlCentre(0) + Vec2{12, 18};
    const Vec2 corner = step->getBowl(0)->convertToWorldSpace({25, 30}); // on the bowl, off the target
    const struct {
        const char* what;
        Vec2 at, d;
    } misses[] = {{"10 degrees", inside, fromVertical(10)},
                  {"80 degrees", inside, fromVertical(80)},
                  {"up", inside, {0, 20}},
                  {"right", inside, {20, 0}},
                  {"down and right", inside, {14, -14}},
                  {"off the target", corner, fromVertical(45)}};
    for (const auto& m : misses) {
        SCOPED_TRACE(m.what);
        strokeAt(m.at, m.d);
        driver.advance(1.1);
        EXPECT_EQ(step->getCurrentBowl(), -1);
        EXPECT_TRUE(dragOf(spoon)->isEnabled());
        spoon->setPosition(rest);
    }
    for (float degrees : {20.0f, 70.0f}) {
        SCOPED_TRACE(degrees);
        strokeAt(inside, fromVertical(degrees));
        driver.advance(1.1);
        EXPECT_EQ(step->getCurrentBowl(), 0);
        EXPECT_EQ(dragOf(spoon)->getMoveType(), MOVE_TO_TARGET) << "carrying";
        dropInCup();
    }
    EXPECT_EQ(plays("sound/scrape_ice.mp3"), 2);
}

TEST_F(PutCreamTest, AFullBowlGivesTwoSpoonfulsAndLeavesAtTheNextDrop) {
    open();
    eng::Node* bowl0 = step->getBowl(0);
    eng::Node* cream = bowl0->getChildByName("bowlInner");
    scoopFrom(0);
    EXPECT_FLOAT_EQ(cream->getScale(), 0.75f);
    EXPECT_TRUE(cream->isVisible());
    dropInCup();
    scoopFrom(0);
    EXPECT_FALSE(cream->isVisible());
    EXPECT_EQ(step->getBowlTarget(0), ZoPolygon::ZERO);
    EXPECT_TRUE(bowl0->getParent()) << "still there until the spoonful is in the cup";
    dropInCup();
    EXPECT_EQ(bowl0->getParent(), nullptr) << "sent away and removed";
    EXPECT_LT(bowl0->getPositionX(), 0) << "to the left, being left of the cup";

    // The first bowl is empty: a stroke over the second scoops from the second.
    strokeAt(bowlCentre(1) + Vec2{12, 18}, {-12, -12});
    driver.advance(1.1);
    EXPECT_EQ(step->getCurrentBowl(), 1);
}

TEST_F(PutCreamTest, ThePromptAtTheSpoonComesOnceAndTheOneTowardsTheCupEveryTime) {
    open();
    eng::Node* hand = driver.find("finger");
    EXPECT_GT(hand->getNumberOfRunningActions(), 0u) << "the hint at the spoon";
    scoopFrom(0);
    driver.advance(1.1);
    EXPECT_LT(hand->getPosition().distance(driver.find("creamcontainer")->convertToWorldSpaceAR({0, 0})), 15)
        << "the hint towards the cup";
    dropInCup();
    EXPECT_EQ(hand->getNumberOfRunningActions(), 0u) << "no hint at the spoon for the second spoonful";
    EXPECT_FALSE(hand->isVisible());
    scoopFrom(1);
    EXPECT_GT(hand->getNumberOfRunningActions(), 0u) << "the hint towards the cup again";
}

TEST_F(PutCreamTest, APlayerWhoWaitsIsShownTheNextScoopAgain) {
    open();
    eng::Node* hand = driver.find("finger");
    scoopFrom(0);
    dropInCup(); // the second spoonful has no hint at the spoon at first
    EXPECT_FALSE(hand->isVisible());
    ASSERT_TRUE(hintShowsAgainAfterTheWait(hand));
    EXPECT_LT(hand->convertToWorldSpaceAR({0, 0}).distance(HeadlessDriver::centreOf(spoon)), 60)
        << "a stroke at the spoon";
    EXPECT_EQ(hintsCutWithin(BaseStepLayer::kHintAgainShowsFor), "");
    scoopFrom(1);
    EXPECT_TRUE(hand->isVisible()) << "the way to the cup shows at once, every time";
}

TEST_F(PutCreamTest, TheCreamsPutInAreKeptAndTheStirringShowsOnlyThem) {
    open({0, 3, 4}); // green, red, purple
    scoopFrom(0);
    dropInCup();
    EXPECT_EQ(HotchocolateFoodData::getCupCreamIndexs(), (std::vector<int>{0}))
        << "kept spoonful by spoonful";
    scoopFrom(0); // the green bowl's second and last spoonful
    dropInCup();
    scoopFrom(2);
    dropInCup();
    EXPECT_EQ(HotchocolateFoodData::getCupCreamIndexs(), (std::vector<int>{0, 0, 4}));
    EXPECT_EQ(HotchocolateFoodData::getRainbowFlavorIndexs(), (std::vector<int>{0, 3, 4}))
        << "the choice stays";
    driver.advance(1.0); // the stirring pictures are made
    const std::vector<eng::Node*>& pictures = step->getCreamPictures();
    ASSERT_EQ(pictures.size(), 6u);
    for (std::size_t i = 3; i < pictures.size(); ++i) {
        SCOPED_TRACE(i);
        auto* picture = dynamic_cast<eng::Sprite*>(pictures[i]);
        ASSERT_TRUE(picture);
        EXPECT_EQ(FoodColours::shown(FoodColours::shares(picture->getTexture())), (std::vector<int>{0, 4}))
            << "streaks of the green and the purple cream only";
    }
}

class StirringTest : public PutCreamTest {
protected:
    void SetUp() override {
        PutCreamTest::SetUp();
        open();
        for (int k : {0, 1, 2}) {
            scoopFrom(k);
            dropInCup();
        }
        driver.advance(1.0); // the stick has come in (0.9 s); the stirring was set up after 0.5 s
        stick = driver.find("stick");
        ASSERT_TRUE(stick);
        ASSERT_TRUE(dragOf(stick));
        container = driver.find("creamcontainer");
    }
    Vec2 tip() const {
        return checkPointOf(stick, HotchocolatePutCream::kStickCheck, HotchocolatePutCream::kStickCheck);
    }
    // Takes the stick by its tip and brings the tip to the middle of the cup, keeping the finger down.
    void takeStickIntoCup() {
        finger = tip();
        driver.touchDown(0, finger);
        driver.step();
        const Vec2 to = HeadlessDriver::centreOf(container);
        for (int i = 1; i <= 10; ++i)
            driver.touchMove(0, Vec2::lerp(finger, to, i / 10.0f));
        finger = to;
        driver.step();
    }
    // Circles the tip round the middle of the cup for `seconds`, a move every tick.
    void stir(double seconds) {
        const Vec2 centre = HeadlessDriver::centreOf(container);
        const int ticks = static_cast<int>(std::lround(seconds * 60));
        for (int i = 0; i < ticks; ++i) {
            ++turn;
            finger = centre + Vec2{20 * std::cos(turn * 0.5f), 20 * std::sin(turn * 0.5f)};
            driver.touchMove(0, finger);
            driver.step();
        }
    }
    std::vector<int> opacities() const {
        std::vector<int> out;
        for (eng::Node* picture : step->getCreamPictures())
            out.push_back(picture->getOpacity());
        return out;
    }

    eng::Node* stick = nullptr;
    eng::Node* container = nullptr;
    Vec2 finger;
    int turn = 0;
};

TEST_F(StirringTest, FadesRunOnlyWhileTheStickMovesInsideTheCup) {
    ASSERT_EQ(step->getCreamPictures().size(), 6u) << "three layers and three stirring pictures";
    eng::Node* stirringPose = stick->getChildByName("opreating");
    EXPECT_EQ(opacities(), (std::vector<int>{255, 255, 255, 0, 0, 0}));

    takeStickIntoCup();
    stir(1.5);
    EXPECT_EQ(stirringPose->getOpacity(), 255);
    EXPECT_EQ(stick->getOpacity(), 0);
    EXPECT_EQ(audio().activeEffectCount() > 0, true) << "the stirring sound";
    const std::vector<int> afterStirring = opacities();
    EXPECT_GT(afterStirring[3], 0) << "the first stirring picture fades in";

    driver.touchUp(0, finger); // lifted: everything holds
    driver.advance(3);
    EXPECT_EQ(opacities(), afterStirring);
    EXPECT_EQ(stirringPose->getOpacity(), 0);
    EXPECT_EQ(stick->getOpacity(), 255);

    takeStickIntoCup(); // held still: after 0.4 s everything holds too
    driver.advance(1);
    const std::vector<int> held = opacities();
    driver.advance(2);
    EXPECT_EQ(opacities(), held);

    const Vec2 outside = finger + Vec2{0, 300}; // the tip well above the cup
    for (int i = 1; i <= 10; ++i)
        driver.touchMove(0, Vec2::lerp(finger, outside, i / 10.0f));
    finger = outside;
    driver.advance(2);
    EXPECT_EQ(opacities(), held);
    driver.touchUp(0, finger);

    takeStickIntoCup();
    stir(7.6); // 9 s of stirring in all, with the moves into the cup
    EXPECT_EQ(opacities()[0], 0) << "the layers have faded out";
    EXPECT_EQ(opacities()[5], 255) << "the last stirring picture is in";
    driver.touchUp(0, finger);
    eng::Node* cup = driver.find("cup");
    driver.advance(1.0);
    EXPECT_EQ(driver.find("stick"), nullptr) << "left and removed";
    EXPECT_FLOAT_EQ(cup->getScale(), 1.2f);
    const eng::Size parent = cup->getParent()->getContentSize();
    EXPECT_LT(cup->getPosition().distance(Vec2{parent.width / 2 + 70, parent.height / 2}), 0.01f);
    int celebrations = 0;
    for (eng::Node* child : step->getChildren())
        celebrations += dynamic_cast<particleLayer*>(child) != nullptr;
    EXPECT_EQ(celebrations, 2) << "one when the stick comes, one when the cup has grown";
}

TEST_F(StirringTest, AStirrerWhoStopsIsShownTheStirringAgain) {
    eng::Node* hand = driver.find("finger");
    EXPECT_TRUE(hand->isVisible()) << "the stirring hint";
    takeStickIntoCup();
    stir(2);
    driver.touchUp(0, finger);
    EXPECT_FALSE(hand->isVisible());
    ASSERT_TRUE(hintShowsAgainAfterTheWait(hand));
    EXPECT_LT(hand->convertToWorldSpaceAR({0, 0}).distance(HeadlessDriver::centreOf(container)), 80);
    takeStickIntoCup();
    stir(0.5);
    EXPECT_FALSE(hand->isVisible()) << "stirring again sends it away";
    driver.touchUp(0, finger);
    ASSERT_TRUE(hintShowsAgainAfterTheWait(hand));
    EXPECT_EQ(hintsCutWithin(BaseStepLayer::kHintAgainShowsFor), "");
}

TEST_F(StirringTest, TheStirringSoundStopsWhenTheStepIsLeftForANewGame) {
    takeStickIntoCup();
    stir(1);
    ASSERT_GT(audio().activeEffectCount(), 0u);
    BaseStepLayer::keyBack();
    driver.advance(0.5);
    driver.tap(driver.find("btn_yes"));
    driver.advance(6);
    ASSERT_TRUE(top<HomeLayer>());
    for (const auto& call : audio().callsOf(Op::PlayEffect)) {
        eng::RecordingAudioBackend::State state;
        if (call.loop) {
            EXPECT_FALSE(audio().effectState(call.id, state)) << call.path << " still playing";
        }
    }
}

} // namespace
