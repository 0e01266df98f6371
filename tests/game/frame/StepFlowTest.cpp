// The foods' flows: a table of steps says what follows each one (the next row by its own change,
// after the last the first again by the flow's change), where a step lies and which one a pushed
// step lies over; a step in no flow changes nothing when it is done. The game's own flows hold
// every food the food choice offers and every step screen of the class registry, each step once,
// and a step that is done opens the step after it by the change its row names.
#include "game/support/GameFixture.h"

#include "common/frame/AdLoadingLayerBase.h"
#include "common/frame/StepFlow.h"
#include "common/records/FoodData.h"

#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"

#include <set>

namespace {

// Three steps of a flow of this test's own, and one that belongs to none.
template <int N> struct Stage : eng::Layer {
    static Stage* create() {
        auto* stage = new Stage();
        stage->autorelease();
        return stage;
    }
    static eng::Scene* createScene() {
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(create());
        return scene;
    }
};
using First = Stage<1>;
using Second = Stage<2>;
using Third = Stage<3>;
using Outside = Stage<4>;

const StepFlow kFlow("Test",
                     {StepFlow::step<First>(SceneChange::pageTurn(1.8f)),
                      StepFlow::step<Second>(SceneChange::plain().throughOverlay()),
                      StepFlow::step<Third>(SceneChange::fade(0.8f).pushed(), "Test/sample.png")},
                     SceneChange::pageTurn(1.2f).fromRoot());

class StepFlowTest : public GameFixture {};

TEST_F(StepFlowTest, EachStepIsFollowedByTheNextRowAndTheLastByTheFirstAgain) {
    const auto& steps = kFlow.steps();
    ASSERT_EQ(steps.size(), 3u);
    const struct {
        int from, to;
        SceneChange::Kind kind;
        float seconds;
        bool throughOverlay, fromRoot, pushed;
    } cases[] = {
        {0, 1, SceneChange::Kind::Plain, 0.0f, true, false, false},
        {1, 2, SceneChange::Kind::Fade, 0.8f, false, false, true},
        {2, 0, SceneChange::Kind::PageTurn, 1.2f, false, true, false}, // the flow's change, not the row's
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        const StepFlow::Next next = kFlow.next(steps[c.from]);
        EXPECT_EQ(next.step, &steps[c.to]);
        EXPECT_EQ(next.change.kind(), c.kind);
        EXPECT_FLOAT_EQ(next.change.seconds(), c.seconds);
        EXPECT_EQ(next.change.isThroughOverlay(), c.throughOverlay);
        EXPECT_EQ(next.change.isFromRoot(), c.fromRoot);
        EXPECT_EQ(next.change.isPushed(), c.pushed);
    }
}

TEST_F(StepFlowTest, AStepIsFoundByItsClassOrItsNameAndKnowsTheStepBeforeIt) {
    const auto& steps = kFlow.steps();
    EXPECT_EQ(kFlow.find(*First::create()), &steps[0]);
    EXPECT_EQ(kFlow.find(*Third::create()), &steps[2]);
    EXPECT_EQ(kFlow.find(*Outside::create()), nullptr);
    EXPECT_EQ(kFlow.find(steps[1].name), &steps[1]);
    EXPECT_EQ(kFlow.find("Stage"), nullptr);
    EXPECT_EQ(kFlow.before(steps[0]), nullptr);
    EXPECT_EQ(kFlow.before(steps[2]), &steps[1]);
    EXPECT_STREQ(steps[2].handOverSample, "Test/sample.png");
    EXPECT_EQ(steps[0].handOverSample, nullptr);
    // The rows' makers make their own step.
    const eng::RefPtr<eng::Scene> made(steps[1].make());
    ASSERT_EQ(made->getChildren().size(), 1u);
    EXPECT_TRUE(dynamic_cast<Second*>(made->getChildren().front()));
}

TEST_F(StepFlowTest, AStepInNoFlowChangesNothingWhenItIsDone) {
    useBuiltResources();
    eng::Scene* scene = Outside::createScene();
    driver.start(scene);
    bool before = false;
    EXPECT_FALSE(StepFlow::placeOf(*scene->getChildren().front()));
    EXPECT_FALSE(StepFlow::goNext(*scene->getChildren().front(), [&] { before = true; }));
    EXPECT_FALSE(StepFlow::goAgain(*scene->getChildren().front(), SceneChange::plain()));
    driver.advance(4);
    EXPECT_EQ(driver.runningScene(), scene);
    EXPECT_FALSE(before);
    EXPECT_FALSE(AdLoadingLayerBase::loadingDoneCallback);
}

// The game's flows: one for each food the food choice offers, together holding every step screen
// of the class registry but the food choice itself, each step in one place only; a pushed step
// has a step to lie over.
TEST_F(StepFlowTest, TheGameHasAFlowForEveryFoodHoldingEveryRegisteredStepOnce) {
    std::set<std::string> placed;
    for (const StepFlow& flow : StepFlow::all()) {
        SCOPED_TRACE(flow.food());
        for (const StepFlow::Step& step : flow.steps()) {
            EXPECT_TRUE(placed.insert(step.name).second) << step.name << " is in two places";
            EXPECT_TRUE(step.make) << step.name;
            if (step.change.isPushed()) EXPECT_TRUE(flow.before(step)) << step.name << " lies over nothing";
        }
    }
    for (const std::string& food : FoodData::getAllModuleNames()) {
        const StepFlow* flow = StepFlow::of(food);
        ASSERT_TRUE(flow) << food << " has no flow";
        EXPECT_EQ(flow->food(), food);
    }
    EXPECT_EQ(StepFlow::all().size(), FoodData::getAllModuleNames().size());
    for (const std::string& step : DynObject::registeredSteps())
        if (step != "ChooseLayer") EXPECT_TRUE(placed.count(step)) << step << " is in no flow";
}

// A step that is done opens the step after it by its row's change: the toast's spooning goes to
// the colours through the overlay with a page turn, and the hot chocolate's last step goes back to
// its first by the flow's change.
TEST_F(StepFlowTest, ADoneStepOpensTheNextByItsRowsChange) {
    start("ToastPourInBowl");
    driver.advance(0.5);
    StepFlow::goNext(*top<BaseStepLayer>());
    driver.step();
    EXPECT_TRUE(AdLoadingLayerBase::s_currentInstance) << "the overlay first";
    driver.advance(3.1);
    EXPECT_TRUE(dynamic_cast<eng::TransitionPageTurn*>(driver.runningScene()));
    driver.advance(1.9);
    EXPECT_EQ(top<BaseStepLayer>()->className(), "ToastChooseFlavors");
    resetGameState();

    start("HotchocolateEatLayer");
    driver.advance(0.5);
    ASSERT_EQ(eng::Director::getInstance()->getSceneStackSize(), 2u) << "over the decoration";
    bool before = false;
    StepFlow::goNext(*top<BaseStepLayer>(), [&] { before = true; });
    driver.advance(3.1 + 1.3);
    EXPECT_TRUE(before);
    EXPECT_EQ(top<BaseStepLayer>()->className(), "HotchocolateAddIngredients");
    EXPECT_EQ(eng::Director::getInstance()->getSceneStackSize(), 1u) << "the stack dropped to its root";
}

} // namespace
