// The decoration base on a small screen of its own (the rainbow document, two categories and a
// touch-scrolling strip): filling the strip out of sight and sliding it in, the marker behind
// the chosen item, and the reset question answered both ways.
#include "game/support/GameFixture.h"

#include "common/decoration/BaseDecorationLayer.h"
#include "common/frame/MyDialog.h"
#include "hotchocolate/HotchocolateChooseRainbowFlavors.h"

#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"

namespace {

using eng::Vec2;
using Op = eng::RecordingAudioBackend::Op;

// The step under test: it gives the base two categories, a strip and a marker, and its overrides
// of the base's hooks record what they are told in public fields. The tests drive the base through
// creatIcon, showCatagore, hideCatagore and touchEnd, then read those fields.
class TwoCategories : public BaseDecorationLayer {
public:
    static TwoCategories* create() { return dynFinishCreate(new (std::nothrow) TwoCategories()); }
    static eng::Scene* createScene() { return createStepScene<TwoCategories>(); }
    bool init() override {
        if (!BaseDecorationLayer::init()) return false;
        _categories = {"bottles", "bowls"};
        // The lookup of "icon_bg" below goes through _studioLayer, so init gives up here when the
        // document does not load.
        if (!loadStudio(HotchocolateChooseRainbowFlavors::kFile)) return false;
        _selectionMarker = eng::Sprite::create("hand.png");
        eng::Node* iconBg = _studioLayer->getNodeByName("icon_bg");
        // The strip takes the size of icon_bg and, as its child, is placed at half that size in
        // icon_bg's own coordinates, so it lies centred over the background.
        _scrollView =
            Mip::MyScollView::create(iconBg->getContentSize().width, iconBg->getContentSize().height);
        _scrollView->setDirection(Mip::MyScollView::Direction::HORIZONTAL);
        _scrollView->setSpace(17);
        _scrollView->setPosition(iconBg->getContentSize().width / 2, iconBg->getContentSize().height / 2);
        iconBg->addChild(_scrollView);
        return true;
    }
    // Two pictures for "bottles" and one for whatever else is asked. The tests rely on the
    // difference: a strip of 2 items that becomes 1 has been refilled, not added to.
    std::vector<std::string> getIconPath(const std::string& category) override {
        if (category == "bottles")
            return {"Toast/PNG/toast_4/foodcoloring_green.png", "Toast/PNG/toast_4/foodcoloring_red.png"};
        return {"Hotchocolate/ChooseRainbowFlavors/bowl2_2.png"};
    }
    // Keeps the item as a bare pointer, which does not keep it alive, so compare it while the
    // strip still holds its items. The expectation fails the running test if the base hands over a
    // strip other than the one made in init.
    void freeClick(Mip::EventSprite* item, int index, Mip::MyScollView* strip) override {
        chosen.emplace_back(item, index);
        EXPECT_EQ(strip, _scrollView);
    }
    void reset() override { ++resets; }
    void showEnd() override { ++shown; }
    void hideEnd() override { ++hidden; }

    std::vector<std::pair<Mip::EventSprite*, int>> chosen;
    int resets = 0, shown = 0, hidden = 0;
};

class BaseDecorationLayerTest : public GameFixture {
protected:
    // Resources are set up before the scene is created, because init loads the document and its
    // pictures. The assertion at the end is fatal, so a missing layer stops the test before its
    // body uses the null pointer.
    void SetUp() override {
        GameFixture::SetUp();
        useBuiltResources();
        driver.start(TwoCategories::createScene());
        layer = top<TwoCategories>();
        ASSERT_TRUE(layer);
    }
    Mip::MyScollView* strip() const { return layer->getItemStrip(); }
    // Looks among the direct children of the running scene, so a dialog nested deeper would not be
    // found. Null means no question is on screen, which the tests check after an answer.
    MyDialog* dialog() const {
        for (eng::Node* n : driver.runningScene()->getChildren())
            if (auto* d = dynamic_cast<MyDialog*>(n)) return d;
        return nullptr;
    }
    // Hands the layer a button that is never added to the scene. No parent holds it, so the RefPtr
    // has to keep it alive through touchEnd; the layer can know it by its name.
    void pressReset() {
        eng::RefPtr<eng::ui::Button> reset(eng::ui::Button::create());
        reset->setName("btn_reset");
        layer->touchEnd(reset.get());
        driver.advance(0.8); // the dialog's entry
    }
    TwoCategories* layer = nullptr;
};

TEST_F(BaseDecorationLayerTest, ACategoryFillsTheStripOutOfSightAndItsShowSlidesItIn) {
    layer->creatIcon(0);
    layer->showCatagore();
    EXPECT_EQ(layer->getCurrentCategory(), "bottles");
    ASSERT_EQ(strip()->getItems().size(), 2u);
    // Filling leaves the container shifted left by kHiddenShift. Calling showCatagore does not
    // move it at once; it waits there until the document's animation is over.
    EXPECT_EQ(strip()->getContainer()->getPosition(), Vec2(-BaseDecorationLayer::kHiddenShift, 0));
    driver.advance(0.5); // the document's "showIcon"
    EXPECT_EQ(layer->shown, 1) << "told when the animation ends, before the strip has slid in";
    EXPECT_EQ(strip()->getContainer()->getPosition().x, -BaseDecorationLayer::kHiddenShift);
    driver.advance(BaseDecorationLayer::kSlideSeconds);
    EXPECT_EQ(strip()->getContainer()->getPosition(), Vec2(0, 0));
    EXPECT_GT(strip()->getItems()[0]->getNumberOfRunningActions(), 0u) << "the items pop";
    layer->hideCatagore();
    // Time for the hide animation to end, which is when hideEnd is told.
    driver.advance(0.55);
    EXPECT_EQ(layer->hidden, 1);
    layer->creatIcon(1);
    EXPECT_EQ(layer->getCurrentCategory(), "bowls");
    EXPECT_EQ(strip()->getItems().size(), 1u);
}

TEST_F(BaseDecorationLayerTest, AChosenItemGetsTheMarkerBehindItASoundAndTheStepsAnswer) {
    layer->creatIcon(0);
    layer->showCatagore();
    // Waits out the show animation and the slide that follows it; before that the items are still
    // off to the left, where a tap would miss them.
    driver.advance(1.5);
    Mip::EventSprite* red = strip()->getItems()[1].get();
    driver.tap(red);
    ASSERT_EQ(layer->chosen.size(), 1u);
    EXPECT_EQ(layer->chosen[0], std::make_pair(red, 1));
    eng::Node* marker = layer->getSelectionMarker();
    EXPECT_EQ(marker->getParent(), red);
    // A child with a negative order is drawn before its parent, so the marker shows behind the
    // item's picture instead of covering it.
    EXPECT_EQ(marker->getLocalZOrder(), -1);
    // The marker is a child of the item, so half the item's size is the item's centre in these
    // coordinates.
    EXPECT_EQ(marker->getPosition(), Vec2(red->getContentSize().width / 2, red->getContentSize().height / 2));
    // Searches within the path of the latest effect, so a folder in front of the sound's name does
    // not matter.
    EXPECT_NE(audio().callsOf(Op::PlayEffect).back().path.find(BaseDecorationLayer::kSelectSound),
              std::string::npos);
    driver.tap(strip()->getItems()[0].get());
    EXPECT_EQ(marker->getParent(), strip()->getItems()[0].get());
    layer->creatIcon(1); // a new category: the marker is taken off
    EXPECT_EQ(marker->getParent(), nullptr);
}

TEST_F(BaseDecorationLayerTest, TheResetQuestionResetsOnlyOnYes) {
    pressReset();
    ASSERT_TRUE(dialog());
    EXPECT_EQ(dialog()->getMessage(), "Are you sure you want to reset?");
    driver.tap(driver.find("btn_no"));
    // Gives the dialog time to close, so that the null below means it has gone and not that it was
    // never found.
    driver.advance(1.0);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(layer->resets, 0);
    pressReset();
    driver.tap(driver.find("btn_yes"));
    driver.advance(1.0);
    // One reset after two questions: the "no" left nothing behind that the later "yes" could have
    // set off as well.
    EXPECT_EQ(layer->resets, 1);
    // Another button asks nothing.
    eng::RefPtr<eng::ui::Button> other(eng::ui::Button::create());
    other->setName("btn_next");
    layer->touchEnd(other.get());
    driver.step();
    EXPECT_EQ(dialog(), nullptr);
}

} // namespace
