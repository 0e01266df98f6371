// The moves the monkey is offered for what is on screen: a drag played as offered puts its check
// point in its target whatever the kind of drag and wherever the check point sits, stirring stays
// inside the target, a strip's item lands on its place, a slider slides; only what is shown and switched on
// is offered, never the buttons every screen shares, and nothing while the screens change.
#include "game/components/ComponentFixture.h"
#include "game/eating/EatingFixture.h"

#include "app/MonkeyAims.h"
#include "common/ads/AdsManager.h"
#include "common/components/AccleRoteComponent.h"
#include "common/components/TouchMoveComponent.h"
#include "common/components/TouchNodeComponent.h"
#include "common/components/ZoPolygon.h"
#include "common/decoration/MoveSprite.h"
#include "common/eating/EatSprite.h"
#include "common/frame/BaseStepLayer.h"
#include "common/frame/GameState.h"
#include "common/settings/AppSettings.h"

#include "engine/hosts/Monkey.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/scene/Transition.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Slider.h"

#include <set>

namespace {

class MonkeyAimsTest : public ComponentFixture {
protected:
    void TearDown() override {
        resetGameState(); // the shared buttons and the advertisements among them
        AppSettings::reset();
        ComponentFixture::TearDown();
    }
    std::vector<eng::MonkeyGesture> offered() { return MonkeyAims::offered(scene, random); }
    std::set<std::string> whats() {
        std::set<std::string> out;
        for (const eng::MonkeyGesture& g : offered())
            out.insert(g.what);
        return out;
    }
    // The offered move called `what`, played by the monkey as an aimed event.
    bool play(const std::string& what) {
        for (const eng::MonkeyGesture& g : offered()) {
            if (g.what != what) continue;
            eng::MonkeyMix aimsOnly;
            std::string error;
            EXPECT_TRUE(eng::MonkeyMix::parse("aim=100", aimsOnly, error)) << error;
            eng::Monkey monkey(driver, 1, aimsOnly);
            monkey.setAims([g](std::mt19937_64&) { return std::vector<eng::MonkeyGesture>{g}; });
            monkey.run(1);
            return true;
        }
        ADD_FAILURE() << "no move \"" << what << "\" offered";
        return false;
    }
    std::mt19937_64 random{7};
};

// The owner spans (150..250, 250..350); the target, 80 × 60, is far from it, up and to the right.
// A check point off the owner's middle lies farther from it than the target reaches.
struct DragCase {
    MoveComponentType type;
    eng::Vec2 checkPoint;
};

class DragAimTest : public MonkeyAimsTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(DragAimTest, TheDragOntoATargetLandsTheCheckPointInIt) {
    TouchMoveComponent* drag = TouchMoveComponent::create();
    drag->setMoveType(GetParam().type);
    drag->setCheckPoint(GetParam().checkPoint);
    drag->setTarget(ZoRect::create({400, 600, 80, 60}));
    int drops = 0;
    drag->addListners(ComponentTouchEnd,
                      [&](ZoComponent*, OperateListner* l) { drops += l->getData().value<int>(-1) == 0; });
    owner->addComponent(drag);
    ASSERT_FALSE(drag->checkInlimit());
    for (int round = 0; round < 5; ++round) { // wherever in the target the move aims
        owner->setPosition({200, 300});
        ASSERT_TRUE(play("drag owner onto a target"));
        EXPECT_TRUE(drag->checkInlimit())
            << "round " << round << ": check point at " << drag->getCheckPointInPoints(owner->getPosition()).x
            << ", " << drag->getCheckPointInPoints(owner->getPosition()).y;
    }
    if (GetParam().type == MOVE_TO_TARGET) {
        EXPECT_EQ(drops, 5); // dropped there, not sprung back
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKindOfDrag, DragAimTest,
                         ::testing::Values(DragCase{MOVE_TO_TARGET, {0.5f, 0.5f}},
                                           DragCase{MOVE_TO_TARGET, {0.1f, 0.9f}},
                                           DragCase{MOVE_TRACK_TARGET, {0.9f, 0.1f}},
                                           DragCase{MOVE_IN_TARGET, {0.5f, 0.5f}},
                                           DragCase{MOVE_IN_TARGET, {0.1f, 0.9f}}));

// A piece dragged partly off the screen (the spoon left at the edge) is taken by what still shows of
// it and carried onto its target; one wholly off the screen is not offered.
TEST_F(MonkeyAimsTest, APiecePartlyOffTheScreenIsTakenByTheVisiblePart) {
    TouchMoveComponent* drag = TouchMoveComponent::create();
    drag->setMoveType(MOVE_TO_TARGET);
    drag->setCheckPoint({0.5f, 0.5f});
    drag->setTarget(ZoRect::create({300, 500, 80, 60}));
    owner->addComponent(drag);
    for (int round = 0; round < 5; ++round) {
        owner->setPosition({680, 300}); // its box spans 630..730: a strip of 10 points shows
        ASSERT_TRUE(play("drag owner onto a target"));
        EXPECT_TRUE(drag->checkInlimit()) << "round " << round;
    }
    owner->setPosition({760, 300});
    EXPECT_TRUE(whats().empty());
}

// A tool drawn only along one side of its box (a thin spoon, its middle clear) is taken by what
// its picture draws, whatever its box holds, and carried onto its target.
TEST_F(MonkeyAimsTest, AThinToolIsTakenByWhatItsPictureDraws) {
    eng::Sprite* spoon = pictureOf({100, 100}, [](int x, int) { return x < 20; });
    spoon->setName("spoon");
    scene->addChild(spoon);
    TouchMoveComponent* drag = TouchMoveComponent::create();
    drag->setMoveType(MOVE_FREE);
    drag->setCheckPoint({0.1f, 0.1f});
    drag->setTarget(ZoRect::create({300, 500, 80, 60}));
    spoon->addComponent(drag);
    for (int round = 0; round < 5; ++round) {
        spoon->setPosition({500, 250});
        ASSERT_FALSE(drag->checkInlimit());
        ASSERT_TRUE(play("drag spoon onto a target"));
        EXPECT_TRUE(drag->checkInlimit()) << "round " << round;
    }
}

// A spoon stirs as the steps need it: once its check point is in the pot, every move keeps it there.
TEST_F(MonkeyAimsTest, StirringStaysInsideTheTarget) {
    TouchMoveComponent* drag = TouchMoveComponent::create();
    drag->setMoveType(MOVE_TO_TARGET);
    drag->setCheckPoint({0.2f, 0.2f});
    drag->setTarget(ZoRect::create({300, 500, 160, 90}));
    int inside = 0, outAgain = 0;
    drag->addListners(ComponentTouchMove, [&](ZoComponent*, OperateListner*) {
        if (drag->checkInlimit())
            ++inside;
        else if (inside > 0)
            ++outAgain;
    });
    owner->addComponent(drag);
    ASSERT_TRUE(play("stir owner in a target"));
    EXPECT_GT(inside, 60); // at least a second of stirring
    EXPECT_EQ(outAgain, 0);
}

// A bottle in a strip is dropped onto its place, not sent back.
TEST_F(MonkeyAimsTest, AStripItemIsCarriedOntoItsPlace) {
    auto* bottle = Mip::MoveSprite::createWithTex(
        eng::Texture::createWithImage(eng::Image::create(60, 60, eng::Color4B::WHITE)));
    bottle->setName("bottle");
    bottle->setMoveType(Mip::MOVE_SPRITE_BACK);
    bottle->setTargetAnPoint({0.1f, 0.9f});
    bottle->setRect(ZoRect::create({400, 600, 80, 60}));
    bottle->setPosition(200, 200);
    scene->addChild(bottle);
    bottle->savePosition();
    bool ended = false;
    bottle->setEndedCallback([&](Mip::EventSprite*, int, eng::Touch*) { ended = true; });
    driver.step();
    ASSERT_TRUE(play("drag bottle onto its place"));
    EXPECT_TRUE(ended);
    EXPECT_TRUE(bottle->isInLimitRect());
}

TEST_F(MonkeyAimsTest, ASliderIsSlidAcross) {
    auto* slider = eng::ui::Slider::create();
    slider->setName("slider");
    slider->ignoreContentAdaptWithSize(false);
    slider->setContentSize({200, 20});
    slider->setPosition(320, 600);
    scene->addChild(slider);
    ASSERT_TRUE(play("slide slider"));
    EXPECT_GE(slider->getPercent(), 25);
}

// A pop-up over the screen (its mask takes every touch), put on the scene or on the screen's own
// layer: only what the pop-up shows is offered, not its mask nor what lies below it.
TEST_F(MonkeyAimsTest, WithAPopUpOpenOnlyItsOwnPiecesAreOffered) {
    auto button = [](const char* name, eng::Node* parent) {
        auto* b = eng::ui::Button::create();
        b->setName(name);
        b->setPosition({200, 200});
        parent->addChild(b);
    };
    // A scene of its own: the screen's layer first, its own pieces first in it.
    eng::Scene* screen = eng::Scene::create();
    eng::Layer* screenLayer = eng::Layer::create();
    screen->addChild(screenLayer);
    screenLayer->addChild(eng::Layer::create());
    button("btn_next", screenLayer->getChildren().front());
    driver.start(screen);
    scene = screen;
    EXPECT_EQ(whats(), (std::set<std::string>{"tap btn_next"}));
    for (bool onTheScene : {true, false}) {
        SCOPED_TRACE(onTheScene ? "on the scene" : "on the screen's layer");
        eng::Layer* popUp = eng::Layer::create();
        auto* mask = eng::ui::Layout::create();
        mask->setName("mask");
        mask->setContentSize({640, 960});
        mask->setTouchEnabled(true);
        popUp->addChild(mask);
        button("btn_close", popUp);
        (onTheScene ? static_cast<eng::Node*>(scene) : screenLayer)->addChild(popUp, 10);
        EXPECT_EQ(whats(), (std::set<std::string>{"tap btn_close"}));
        popUp->removeFromParent();
    }
}

// A full-screen advertisement takes every touch until it is tapped, and the step waits behind it:
// tapping it is all there is to do, and that tap closes it.
TEST_F(MonkeyAimsTest, AnAdvertisementOnScreenIsTappedAway) {
    AppSettings::get().ads = AdsSimulation::Open;
    AppSettings::get().adsLoadSeconds = 0.1f;
    owner->addComponent(TouchNodeComponent::create());
    AdsManager* ads = AdsManager::getInstance();
    ads->preloadAll();
    driver.advance(0.3);
    ASSERT_TRUE(ads->showAds(ADS_TYPE::kTypeInterstitialAds));
    driver.step();
    EXPECT_EQ(whats(), (std::set<std::string>{"tap the advertisement"}));
    ASSERT_TRUE(play("tap the advertisement"));
    driver.step();
    EXPECT_FALSE(ads->isFullScreenShowing());
    EXPECT_EQ(whats().count("tap owner"), 1u) << "the step's own pieces again";
}

TEST_F(MonkeyAimsTest, OnlyWhatIsShownAndSwitchedOnIsOfferedAndNeverTheSharedButtons) {
    auto piece = [this](const char* name, eng::Component* component, bool shown = true) {
        eng::Node* node = eng::Node::create();
        node->setName(name);
        node->setContentSize({80, 80});
        node->setPosition({320, 480});
        node->setVisible(shown);
        scene->addChild(node);
        node->addComponent(component);
        return component;
    };
    piece("sip", TouchNodeComponent::create());
    piece("hidden", TouchNodeComponent::create(), false);
    piece("off", TouchMoveComponent::create())->setEnabled(false);
    piece("pot", AccleRoteComponent::create());
    BaseStepLayer::insertBtnClick("btn_home", [](eng::ui::Widget*) {});
    for (const char* name : {"btn_next", "btn_home", "btn_off"}) {
        auto* button = eng::ui::Button::create();
        button->setName(name);
        button->setPosition({100, 100});
        button->setEnabled(std::string(name) != "btn_off");
        scene->addChild(button);
    }
    EXPECT_EQ(whats(), (std::set<std::string>{"tap sip", "hold sip", "rub sip", "tilt left", "tilt right",
                                              "tap btn_next"}));

    // The same screen coming on through a transition: nothing until it is settled.
    eng::RefPtr<eng::TransitionScene> changing(eng::TransitionFade::create(1, scene));
    EXPECT_TRUE(MonkeyAims::offered(changing.get(), random).empty());
}

class MonkeyBitesTest : public EatingFixture {};

// Bites go where some of the food is left, anywhere on its picture as the screen shows it (on a
// plate drawn twice its size): a food bitten away at one corner is bitten elsewhere.
TEST_F(MonkeyBitesTest, BitesGoWhereSomeFoodIsLeft) {
    eng::Node* plate = eng::Node::create();
    plate->setScale(2);
    scene->addChild(plate);
    EatSprite* food = EatSprite::create();
    food->bitePicture = pictureFile("bite.png", 40, 40, kRed);
    food->particleFile = "biting.plist";
    food->biteSound = "sound/eat 2.mp3";
    food->addSprite(sprite(100, 100, kBlue, {150, 200})); // on the screen: 200..400 x 300..500
    plate->addChild(food);
    // Its lower left corner, 200..340 x 300..440 on the screen, bitten away.
    for (float x : {240.0f, 300.0f})
        for (float y : {340.0f, 400.0f})
            driver.tap(eng::Vec2{x, y});
    ASSERT_FALSE(food->hasFoodLeftAt({270, 370}));
    std::mt19937_64 random{3};
    int bites = 0;
    for (int round = 0; round < 20; ++round)
        for (const eng::MonkeyGesture& g : MonkeyAims::offered(scene, random))
            if (g.what == "bite EatSprite") {
                ++bites;
                EXPECT_TRUE(food->hasFoodLeftAt(g.path.front()))
                    << g.path.front().x << ", " << g.path.front().y;
            }
    EXPECT_EQ(bites, 20);
}

} // namespace
