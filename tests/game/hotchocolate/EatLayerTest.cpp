// The hot chocolate's eat step: the cup jumps in while the input is off; the drink sinks only while a
// finger holds the cup, however often it pauses and wherever the finger is lifted, and ends after the
// same holding time; next and eat-again come only then; next restarts the food from its first step
// through the overlay; back returns to the very scene below, also after eat-again; without a picture
// to drink the cup's own chocolate is drunk; leaving stops the drinking sound.
#include "game/support/GameFixture.h"

#include "common/album/AblumLayer.h"
#include "common/frame/AdLoadingLayerBase.h"
#include "common/records/FoodData.h"
#include "hotchocolate/HotchocolateAddIngredients.h"
#include "hotchocolate/HotchocolateDecorationLayer.h"
#include "hotchocolate/HotchocolateEatLayer.h"
#include "screens/LoadingLayer.h"

#include "engine/events/EventDispatcher.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"

#include <filesystem>
#include <fstream>

namespace {

using Op = eng::RecordingAudioBackend::Op;

// The 0.5 s before the cup comes and its 1.4 s jump, with a tick to spare.
constexpr double kArrival = 0.5 + 1.4 + 0.05;
// Seconds of holding that empty the cup: the distance the drink sinks divided by its speed. Tests
// split this time into several holds, and the parts have to add up to it.
constexpr double kWholeDrink = HotchocolateEatLayer::kDrinkDistance / Mip::ShadeSprite::kDefaultSpeed;

// Holds the eat step in step and plays the finger on the cup. startStep opens the screen, the test
// then advances by kArrival because input is off before that, and hold drinks for a given time.
// drink and sunk read the result from the layer, while cup, hold and visible go through the driver
// and also work when step is not set.
class HotchocolateEatLayerTest : public GameFixture {
protected:
    // The sound log is emptied before the start, so the entry sounds are counted and each case of
    // a loop begins at zero. The ASSERT leaves this helper only, not the test that called it.
    void startStep() {
        audio().clearCalls();
        start("HotchocolateEatLayer");
        ASSERT_TRUE(step = top<HotchocolateEatLayer>());
    }
    // Null as long as the layer has no drink: before the food is made half a second after the
    // entry, and again after the step has been left.
    Mip::ShadeSprite* drink() const {
        return step->getDrinks().empty() ? nullptr : step->getDrinks()[0].get();
    }
    // The source sprite moves down, so the start minus the present height is positive: from 0 to
    // -30 it has sunk 30. Needs a drink, so call it after the arrival.
    float sunk() const { return drink()->getStartY() - drink()->getSrcSprite()->getPositionY(); }
    eng::Vec2 cup() const { return driver.centreOf(driver.find("toucNode")); }
    // The finger on the cup for `seconds`; lifted there, or first slid off the cup and lifted outside.
    void hold(double seconds, bool liftOutside = false) {
        // The drink sinks while the clock runs between this touch and the lift. The single step at
        // the end lets the lift take effect before the caller looks at the result.
        driver.touchDown(0, cup());
        driver.advance(seconds);
        const eng::Vec2 away{20, 20};
        if (liftOutside) driver.touchMove(0, away);
        driver.touchUp(0, liftOutside ? away : cup());
        driver.step();
    }
    bool visible(const char* name) const {
        eng::Node* node = driver.find(name);
        // A missing node counts as not visible, so a check that something is hidden also passes
        // for a misspelt name.
        return node && node->isVisible();
    }
    static bool inputOn() { return eng::Director::getInstance()->getEventDispatcher()->isEnabled(); }
    std::size_t played(const std::string& sound, Op op = Op::PlayEffect) {
        std::size_t n = 0;
        // Compares the end of the path. Keep the folder in the name asked for, since two different
        // sounds are both called ingredients_fly_in.mp3.
        for (const auto& call : audio().callsOf(op))
            if (call.path.size() >= sound.size() && call.path.ends_with(sound)) ++n;
        return n;
    }

    HotchocolateEatLayer* step = nullptr;
};

TEST_F(HotchocolateEatLayerTest, TheCupJumpsInWithTheInputOffAndTheButtonsSlideIn) {
    startStep();
    eng::Node* cupdec = driver.find("cupdec");
    // Place and size are read before the cup moves, as the values of the layout that the jump has
    // to end at.
    const eng::Vec2 place = cupdec->getPosition();
    const float scale = cupdec->getScale();
    EXPECT_FALSE(cupdec->isVisible());
    EXPECT_FALSE(inputOn()) << "no touch or key while the cup arrives";
    EXPECT_EQ(played("sound/start page.mp3", Op::PlayMusic), 1u);
    EXPECT_EQ(played("sound/general/ingredients_fly_in.mp3"), 1u);
    EXPECT_EQ(played("/sound/ingredients_fly_in.mp3"), 1u) << "the step's own fly-in too";

    // One frame beyond the half second, so the cup has just set off. It has already moved a little
    // by then, hence the tolerance of 5 on its position.
    driver.advance(0.5 + 1.0 / 60);
    EXPECT_TRUE(cupdec->isVisible());
    EXPECT_NEAR(cupdec->getScale(), HotchocolateEatLayer::kArrivalScale * scale, 0.01f);
    EXPECT_NEAR(cupdec->getPositionX(), place.x - HotchocolateEatLayer::kJumpFromX, 5);
    EXPECT_EQ(played("sound/general/ingredients_fly_in.mp3"), 2u) << "as the cup sets off";
    EXPECT_FALSE(inputOn());

    driver.advance(kArrival - 0.5);
    // Compared without tolerance: the jump has to end exactly on the layout's place, whatever the
    // frame times add up to.
    EXPECT_EQ(cupdec->getPosition(), place);
    EXPECT_FLOAT_EQ(cupdec->getScale(), scale);
    EXPECT_TRUE(inputOn());
    for (const char* name : {"btn_home", "btn_camer", "btn_pre"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(visible(name));
        EXPECT_EQ(driver.find(name)->getNumberOfRunningActions(), 0u) << "arrived at its place";
    }
    EXPECT_FALSE(visible("btn_next"));
    EXPECT_FALSE(visible("eat_again"));
    EXPECT_TRUE(visible("finger")) << "the hand shows where to hold";
    EXPECT_TRUE(visible("title"));
}

TEST_F(HotchocolateEatLayerTest, TheDrinkSinksOnlyWhileHeldAndEndsAfterTheSameHoldingTime) {
    // The holds of each case add up to kWholeDrink, for example 4 + 5 + (kWholeDrink - 9). This
    // needs a whole drink longer than 9 seconds, or the last hold would be negative.
    const struct {
        const char* label;
        std::vector<double> holds;
        bool liftOutside;
    } cases[] = {
        {"one long hold", {kWholeDrink}, false},
        {"three holds", {4, 5, kWholeDrink - 9}, false},
        {"lifted outside the cup", {3, 6, kWholeDrink - 9}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        startStep();
        driver.advance(kArrival);
        ASSERT_TRUE(drink());
        double held = 0;
        for (std::size_t i = 0; i < c.holds.size(); ++i) {
            hold(c.holds[i], c.liftOutside);
            held += c.holds[i];
            // The last hold finishes the drink, so the checks of a paused drink apply to the
            // earlier ones.
            if (i + 1 == c.holds.size()) break;
            const float now = sunk();
            // Time is cut into frames, so the depth may be off by up to one unit: after holds of 4
            // and 5 seconds it should be about nine times the speed.
            EXPECT_NEAR(now, held * Mip::ShadeSprite::kDefaultSpeed, 1.0) << "sinks at the steady speed";
            driver.advance(2);
            EXPECT_FLOAT_EQ(sunk(), now) << "the lifted finger pauses it";
            EXPECT_FALSE(drink()->isEnded());
            EXPECT_FALSE(visible("btn_next")) << "not before the drink is finished";
        }
        driver.advance(0.05);
        EXPECT_TRUE(drink()->isEnded());
        // The end is exact although the frames are not: the drink must stop at the full distance
        // and not run past it.
        EXPECT_FLOAT_EQ(sunk(), HotchocolateEatLayer::kDrinkDistance);
        EXPECT_FALSE(drink()->getSrcSprite()->isVisible()) << "the drink vanishes";
        driver.advance(1.2);
        EXPECT_TRUE(visible("btn_next"));
        EXPECT_TRUE(visible("eat_again"));
        EXPECT_EQ(driver.find("eat_again")->getPosition(), step->getEatAgainPosition());
        // The drinking sound played at each hold and stopped at each lift; the cup takes no more touches.
        EXPECT_EQ(played("sound/drink.mp3"), c.holds.size());
        // The count is taken before one more hold on the empty cup. Neither the drinking sound nor
        // a stop may be added by it.
        const std::size_t stops = audio().callsOf(Op::StopEffect).size();
        hold(1);
        EXPECT_EQ(played("sound/drink.mp3"), c.holds.size());
        EXPECT_EQ(audio().callsOf(Op::StopEffect).size(), stops);
        // Each case needs a fresh game, since the next startStep opens the screen again.
        resetGameState();
    }
}

TEST_F(HotchocolateEatLayerTest, TheDrinkIsThePictureAndTheCupsChocolateSinkingTogether) {
    startStep();
    driver.advance(kArrival);
    ASSERT_TRUE(drink());
    eng::Sprite* source = drink()->getSrcSprite();
    eng::Node* container = driver.find("eatContainer");
    EXPECT_EQ(source->getContentSize(),
              (eng::Size{container->getContentSize().width + 150, container->getContentSize().height + 300}))
        << "the decoration's picture: the container widened by 150 and raised by 300";
    EXPECT_EQ(drink()->getParent(), container);
    // The drink's own origin is taken to world space and back into the container's, so the check
    // holds whatever anchor or offset the drink was given.
    EXPECT_FLOAT_EQ(container->convertToNodeSpace(drink()->convertToWorldSpace({0, 0})).y, 0)
        << "standing on the container's bottom edge";
    eng::Node* chocolate = driver.find("cup_hotchocolate");
    EXPECT_EQ(chocolate->getParent(), source);
    EXPECT_EQ(chocolate->getLocalZOrder(), -1) << "behind the decoration";
    // The outline: the picture, a strip over the cup from 100 to its left, and the chocolate's shape.
    const auto& outline = drink()->getMaskSprite()->getChildren();
    ASSERT_EQ(outline.size(), 2u);
    const eng::Size cupSize = driver.find("cupdec")->getContentSize();
    EXPECT_EQ(outline[0]->getPosition(), (eng::Vec2{-100, cupSize.height}));
    // The strip is 200 wider than the cup and starts 100 to its left, so it reaches 100 past both
    // sides: for a cup 300 wide it runs from -100 to 400.
    EXPECT_NEAR(outline[0]->getBoundingBox().size.width, cupSize.width + 200, 0.01);
    EXPECT_NEAR(outline[0]->getBoundingBox().size.height, 406, 0.01);
    EXPECT_EQ(outline[1]->getPosition(), chocolate->getPosition());

    const eng::Vec2 before = chocolate->convertToWorldSpace({0, 0});
    hold(2);
    // The speed counts in the cup's own units, while the positions here are in world space, hence
    // the factor. At a speed of 20 and a scale of 0.5, two seconds make 20 units.
    EXPECT_NEAR(before.y - chocolate->convertToWorldSpace({0, 0}).y,
                2 * Mip::ShadeSprite::kDefaultSpeed * driver.find("cupdec")->getScale(), 1.0)
        << "the chocolate sinks with the drink";
}

TEST_F(HotchocolateEatLayerTest, WithoutAPictureToDrinkTheCupsOwnChocolateIsDrunk) {
    const struct {
        const char* label;
        const char* contents; // nullptr: no file
    } cases[] = {{"no picture", nullptr}, {"a file that is no picture", "not a picture"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        startStep();
        // Before the food is made, 0.5 s after the entry.
        const std::string picture = BaseEatLayer::handOverPath();
        // File and cached texture both have to go. With the file alone removed, the picture loaded
        // earlier could still come from the cache.
        std::filesystem::remove(picture);
        eng::TextureCache::getInstance()->removeTextureForKey(picture);
        if (c.contents) std::ofstream(picture) << c.contents;
        driver.advance(kArrival);
        ASSERT_TRUE(drink());
        // The drink still has a source sprite, only without a texture. It carries the cup's
        // chocolate as its child, so there is something to sink and the drink can end.
        EXPECT_EQ(drink()->getSrcSprite()->getTexture(), nullptr);
        EXPECT_EQ(driver.find("cup_hotchocolate")->getParent(), drink()->getSrcSprite());
        // A little longer than a whole drink, so that rounding to frames cannot leave it just
        // short of its end.
        hold(kWholeDrink + 0.05);
        driver.advance(1.2);
        EXPECT_TRUE(drink()->isEnded());
        EXPECT_TRUE(visible("btn_next")) << "the child is not stuck";
        resetGameState();
    }
}

TEST_F(HotchocolateEatLayerTest, NextRestartsTheFoodFromItsFirstStepThroughTheOverlay) {
    startStep();
    driver.advance(kArrival);
    hold(kWholeDrink + 0.05);
    driver.advance(1.2);
    // The flag is static, so its clear state is checked first; the tap below must be what sets it.
    ASSERT_FALSE(FoodData::isHowAds);
    driver.tap(driver.find("btn_next"));
    EXPECT_TRUE(FoodData::isHowAds);
    EXPECT_TRUE(AdLoadingLayerBase::loadingDoneCallback);
    EXPECT_TRUE(AdLoadingLayerBase::s_currentInstance) << "the overlay is up";
    // Waits until the overlay has finished and the food's first step has replaced the scenes.
    driver.advance(3.1 + 1.25);
    EXPECT_TRUE(top<HotchocolateAddIngredients>());
    // The eat step was started over the decoration, so there were two scenes. A plain replacement
    // of the top one would leave the old decoration underneath.
    EXPECT_EQ(eng::Director::getInstance()->getSceneStackSize(), 1u) << "the decoration below is dropped";
    EXPECT_TRUE(inputOn());
}

TEST_F(HotchocolateEatLayerTest, BackReturnsToTheSceneBelowAsItWasAlsoAfterEatingAgain) {
    useBuiltResources();
    LoadingLayer::installSharedHandlers();
    // The scenes are set up by hand here, so the picture to drink must be put in place as well.
    // step stays null in this test, which rules out drink() and sunk().
    StartScreens::putHandOverSample("HotchocolateEatLayer");
    // An empty scene stands in for the decoration. The reference keeps it alive so that its
    // address can be compared at the end.
    eng::RefPtr<eng::Scene> below(eng::Scene::create());
    driver.start(below.get());
    Navigation::perform(SceneChange::plain().pushed(), HotchocolateEatLayer::createScene());
    driver.step();
    auto* first = top<HotchocolateEatLayer>();
    ASSERT_TRUE(first);
    driver.advance(kArrival);
    hold(kWholeDrink + 0.05);
    driver.advance(1.2);

    driver.tap(driver.find("eat_again"));
    driver.step();
    auto* again = top<HotchocolateEatLayer>();
    ASSERT_TRUE(again);
    EXPECT_NE(again, first);
    // If eat-again pushed its scene, there would be three here, and back would lead to the
    // finished eat step instead of the scene below.
    EXPECT_EQ(eng::Director::getInstance()->getSceneStackSize(), 2u)
        << "eat-again only replaced the eat scene";
    driver.advance(kArrival);
    ASSERT_FALSE(again->getDrinks().empty()) << "the same picture again";
    EXPECT_FALSE(visible("btn_next"));

    driver.tap(driver.find("btn_pre"));
    driver.step();
    EXPECT_EQ(driver.runningScene(), below.get());
}

TEST_F(HotchocolateEatLayerTest, StartedDirectlyItLiesOverTheDecoration) {
    startStep();
    driver.advance(kArrival);
    EXPECT_EQ(eng::Director::getInstance()->getSceneStackSize(), 2u);
    driver.tap(driver.find("btn_pre"));
    driver.step();
    EXPECT_TRUE(top<HotchocolateDecorationLayer>());
    // With nothing below, back stays (it does not end the game).
    resetGameState();
    useBuiltResources();
    // Started as the sole scene this time, unlike startStep, which puts the decoration under it.
    driver.start(HotchocolateEatLayer::createScene());
    driver.advance(kArrival);
    driver.tap(driver.find("btn_pre"));
    driver.step();
    EXPECT_TRUE(top<HotchocolateEatLayer>());
}

TEST_F(HotchocolateEatLayerTest, TheCameraOpensTheAlbumAndLeavingStopsTheDrinkingSound) {
    startStep();
    driver.advance(kArrival);
    driver.tap(driver.find("btn_camer"));
    EXPECT_EQ(played("sound/camera.mp3"), 1u);
    EXPECT_EQ(played("sound/general/pop_up_open.mp3"), 1u);
    AblumLayer* album = nullptr;
    // The camera button adds the album as a direct child of the layer, so no deeper search is
    // needed.
    for (eng::Node* child : step->getChildren())
        if (auto* a = dynamic_cast<AblumLayer*>(child)) album = a;
    ASSERT_TRUE(album);
    EXPECT_TRUE(album->makeImage());
    EXPECT_TRUE(driver.find("uiLayer")->isVisible()) << "the buttons are back after the photo";
    driver.advance(0.5);
    // The album is closed and given time to go before the cup is touched again.
    driver.tap(driver.find("btn_close"));
    driver.advance(0.5);

    // Holding the cup while a second finger goes back to the scene below.
    eng::RefPtr<HotchocolateEatLayer> keep(step);
    // Finger 0 stays down until the last line, so the step is left in the middle of drinking and
    // not after a normal lift.
    driver.touchDown(0, cup());
    driver.advance(1);
    ASSERT_TRUE(drink()->isMoving());
    // Taken while the drink is moving, so a higher count afterwards comes from leaving and not
    // from an earlier lift.
    const std::size_t stops = audio().callsOf(Op::StopEffect).size();
    const eng::Vec2 back = driver.centreOf(driver.find("btn_pre"));
    driver.touchDown(1, back);
    driver.step();
    driver.touchUp(1, back);
    driver.step(2);
    EXPECT_TRUE(top<HotchocolateDecorationLayer>());
    EXPECT_GT(audio().callsOf(Op::StopEffect).size(), stops) << "the drinking sound stops";
    // Readable because keep still holds the layer after its scene has gone. Leaving must also
    // empty its list of drinks.
    EXPECT_TRUE(step->getDrinks().empty());
    // Lifts the finger after its layer has left the screen, which has to pass without harm, and
    // leaves no touch held down.
    driver.touchUp(0, cup());
}

} // namespace
