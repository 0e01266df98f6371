// The hot chocolate decoration through the headless driver on the built resources: the cup's
// arrival with touches off, which candies fly and which are tapped on, the wizzle behind the
// cream, clearing a category, items of other categories switched off, the sprinkler's life,
// the hand-over picture written on next, reset, and multi-touch switched off on leaving.
#include "game/support/GameFixture.h"

#include "common/decoration/AddSprinkle.h"
#include "common/decoration/MultiSprite.h"
#include "common/frame/AdLoadingLayerBase.h"
#include "common/frame/MyDialog.h"
#include "common/records/HotchocolateFoodData.h"
#include "common/systemfunction/EventMotionCotrol.h"
#include "hotchocolate/HotchocolateDecorationLayer.h"
#include "hotchocolate/HotchocolateEatLayer.h"
#include "screens/HomeLayer.h"

#include "engine/events/EventDispatcher.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/CheckBox.h"

#include <filesystem>

namespace {

using eng::Vec2;
using Op = eng::RecordingAudioBackend::Op;

// Drives the decoration step with taps and simulated time, then checks the nodes, sounds and files
// that result. SetUp starts the screen and keeps its layer in step; find, placed and choose all
// work through that pointer, so a test that replaces the scene must set it again. Tests that
// handle items call arrive first, because touches are off until the cup and the category row have
// come in. After that choose picks an item of a strip, advancing the clock lets a flying piece
// land, and placed lists what then lies in the decoration container.
class DecorationLayerTest : public GameFixture {
protected:
    // The base set-up has to come first, as start needs the game state it prepares. A failed
    // ASSERT here makes GoogleTest skip the test body, so tests may use step without checking it.
    void SetUp() override {
        GameFixture::SetUp();
        start("HotchocolateDecorationLayer");
        step = top<HotchocolateDecorationLayer>();
        ASSERT_TRUE(step);
    }
    // Four seconds is a generous wait: one second after the start touches are still off, and after
    // this call they are on again.
    void arrive() { driver.advance(4.0); }
    // Searches from the studio layer of step, not from the running scene. Nodes of a dialog or of
    // the eat step are therefore looked up with driver.find instead.
    eng::Node* find(const char* name) const { return step->getStudioLayer()->findNode(name); }
    Vec2 centre(const char* name) const { return eng::HeadlessDriver::centreOf(find(name)); }
    // Reads the switch of the one shared event dispatcher, so it tells about input as a whole and
    // not about a single node.
    bool touchesOn() const { return eng::Director::getInstance()->getEventDispatcher()->isEnabled(); }
    eng::Node* container() const { return step->getDecorationContainer(); }
    // Opens a category and chooses item `index` of its strip, as a tap on it does.
    void choose(const char* category, int index) {
        // Tapping the box is needed when another category is current or the strip's panel is
        // hidden. In the strip, index 0 is the no-decoration icon, so item number n sits at index
        // n + 1: candy 5 is chosen with index 6.
        if (step->getCurrentCategory() != category || !find("icon_bg")->isVisible()) {
            // The row pages on until the category's box is inside it.
            eng::Node* row = find("scorllView");
            const float left = row->convertToWorldSpace({0, 0}).x;
            const float right = row->convertToWorldSpace({row->getContentSize().width, 0}).x;
            for (int page = 0; page < 4; ++page) {
                // Measured anew on each pass, because the tap below moves the row and the boxes
                // with it.
                const float x = eng::HeadlessDriver::centreOf(find(category)).x;
                // The centre must lie more than 40 inside both edges so that the tap hits the box
                // itself. In a row from 100 to 500, a centre at 130 pages back and one at 300 is
                // accepted.
                if (x > left + 40 && x < right - 40) break;
                // "top" brings in the boxes beyond the left edge, "bottom" those beyond the right
                // one. The pause after it lets the row come to rest before the next measurement.
                driver.tap(find(x < left + 40 ? "top" : "bottom"));
                driver.advance(0.4);
            }
            driver.tap(find(category));
            driver.advance(1.0);
        }
        // Fetched after the category is open, since the strip shown depends on it. The adapter's
        // click handler is called directly, so an item scrolled out of sight can be chosen too; an
        // index past the end throws from at().
        Mip::MyScollView* strip = step->getItemStrip();
        Mip::EventSprite* item = strip->getItems().at(static_cast<std::size_t>(index)).get();
        strip->getAdapter()->getItemClick()(item, index, strip);
    }
    // Finds pieces by the name the layer gives them, the category followed by "dec", among the
    // direct children of the container. The pointers are not owned: fetch the list again after a
    // step that may remove pieces.
    std::vector<eng::Node*> placed(const std::string& category) const {
        std::vector<eng::Node*> found;
        for (eng::Node* child : container()->getChildren())
            if (child->getName() == category + "dec") found.push_back(child);
        return found;
    }
    // Compares the end of the path, so a sound constant matches whatever folder prefix the backend
    // was given. The count adds up over the test and is not reset between calls.
    int played(const std::string& sound) {
        int n = 0;
        for (const auto& call : audio().callsOf(Op::PlayEffect))
            n += call.path.size() >= sound.size() && call.path.ends_with(sound);
        return n;
    }
    HotchocolateDecorationLayer* step = nullptr;
};

TEST_F(DecorationLayerTest, TheCupFliesInWithTouchesOffAndTheRowBringsThemBack) {
    EXPECT_EQ(step->getCategories(),
              (std::vector<std::string>{"marshmallow", "candy", "sprinkle", "wizzle", "extras", "straw"}));
    // Checked before the clock moves, so input has to be switched off by the start itself and not
    // by a later action.
    EXPECT_FALSE(touchesOn());
    EXPECT_TRUE(EventMotionCotrol::isMultTouch());
    EXPECT_TRUE(find("cupdec")->isVisible());
    EXPECT_FALSE(find("icon_bg")->isVisible());
    EXPECT_EQ(played(HotchocolateDecorationLayer::kFlyInSound), 1);
    driver.advance(1.0);
    EXPECT_FALSE(touchesOn()) << "the row is still on its way";
    EXPECT_TRUE(find("btn_next")->isVisible());
    arrive();
    EXPECT_TRUE(touchesOn());
    for (const std::string& category : step->getCategories())
        EXPECT_NEAR(find(category.c_str())->getScale(), 1, 0.02) << category;
    // The cream went into the clipped decoration container; the cup copy waits there hidden.
    EXPECT_EQ(find("creamInCup")->getParent(), container());
    ASSERT_TRUE(container()->getChildByName(HotchocolateDecorationLayer::kCupCopyName));
    EXPECT_FALSE(container()->getChildByName(HotchocolateDecorationLayer::kCupCopyName)->isVisible());
}

// The path rules of the food records meet the pictures: every category's strip is worth scrolling
// and each of its items has its tile and its decoration (sprinkles: a grain and its variants).
TEST_F(DecorationLayerTest, EveryCategoryListsItsItemsAndEachItemHasItsPictures) {
    eng::FileUtils& files = eng::FileUtils::getInstance();
    for (const std::string& category : step->getCategories()) {
        SCOPED_TRACE(category);
        const std::vector<std::string> icons = HotchocolateFoodData::getIconPath(category);
        ASSERT_GE(icons.size(), 9u) << "the no-decoration icon and at least eight items";
        EXPECT_EQ(icons.front(), HotchocolateFoodData::kNoDecorationIcon);
        for (std::size_t i = 0; i < icons.size(); ++i) {
            eng::Image* icon = eng::Image::createWithImageFile(icons[i]);
            ASSERT_TRUE(icon) << icons[i];
            EXPECT_EQ(icon->getWidth(), 80);
            // The no-decoration icon has no picture to place. Behind it icon i belongs to
            // decoration number i - 1, which is also why 15 candies give 16 icons at the end of
            // the test.
            if (i == 0) continue;
            const auto paths = HotchocolateFoodData::getDecorationPath(category, static_cast<int>(i) - 1);
            EXPECT_TRUE(files.isFileExist(paths.front())) << paths.front();
            if (category == "sprinkle") {
                EXPECT_GE(paths.size(), 4u) << "grain variants in the sheet";
            }
        }
    }
    EXPECT_EQ(HotchocolateFoodData::getIconPath("candy").size(), 16u) << "candies 0 to 14";
}

// Which candies fly in (and can then be handled) and which are tapped onto the cup.
TEST_F(DecorationLayerTest, CandyFiveFliesInAndCandySixIsTappedOn) {
    // Goes through all 15 numbers, so the eight tapped candies are fixed and also the seven that
    // fly: 0, 1, 2, 5, 8, 10 and 14.
    for (int number = 0; number < 15; ++number)
        EXPECT_EQ(HotchocolateDecorationLayer::isTappedCandy(number),
                  number == 3 || number == 4 || number == 6 || number == 7 || number == 9 || number == 11 ||
                      number == 12 || number == 13)
            << number;
    arrive();
    choose("candy", 6); // number 5
    EXPECT_FALSE(touchesOn()) << "while it flies";
    driver.advance(0.8);
    EXPECT_TRUE(touchesOn());
    ASSERT_EQ(placed("candy").size(), 1u);
    // The type tells the two kinds apart: a candy that flew in is a MultiSprite, which can be
    // handled afterwards, while a tapped one is not. The count further down relies on this.
    auto* flown = dynamic_cast<Mip::MultiSprite*>(placed("candy").front());
    ASSERT_TRUE(flown);
    EXPECT_EQ(flown->getLocalZOrder(), 1);
    EXPECT_TRUE(flown->isEnable());
    EXPECT_NEAR(flown->getScale(), 0.96, 1e-4);
    EXPECT_EQ(played(HotchocolateDecorationLayer::kLandSound), 1);

    choose("candy", 7); // number 6
    EXPECT_TRUE(find("down")->isVisible()) << "the tap prompt";
    // Two taps hit the cream and one misses, so with the candy that flew in before there are three
    // pieces, and the tap sound is heard twice.
    driver.tap(centre("creamInCup"));
    driver.tap(centre("creamInCup") + Vec2{40, -20});
    driver.tap({20, 900}); // far from the cup: nothing
    driver.advance(0.3);
    const auto candies = placed("candy");
    ASSERT_EQ(candies.size(), 3u);
    int tapped = 0;
    for (eng::Node* candy : candies)
        if (!dynamic_cast<Mip::MultiSprite*>(candy)) {
            ++tapped;
            EXPECT_EQ(candy->getLocalZOrder(), 1);
            // A tapped candy may have any scale from 0.45 up to but not including 0.70, so the
            // test checks the range and not one value.
            EXPECT_GE(candy->getScale(), 0.45f);
            EXPECT_LT(candy->getScale(), 0.70f);
        }
    EXPECT_EQ(tapped, 2);
    EXPECT_FALSE(find("down")->isVisible()) << "a tap stops the prompt";
    EXPECT_EQ(played(HotchocolateDecorationLayer::kTapSound), 2);
}

TEST_F(DecorationLayerTest, AWizzleLandsOnTheTopCentreOfTheCreamBehindIt) {
    arrive();
    choose("wizzle", 1);
    driver.advance(0.8);
    ASSERT_EQ(placed("wizzle").size(), 1u);
    eng::Node* wizzle = placed("wizzle").front();
    eng::Node* cream = find("creamInCup");
    // The exact order is fixed first, then its purpose: a lower order than the cream's means the
    // wizzle is drawn behind it.
    EXPECT_EQ(wizzle->getLocalZOrder(), -2);
    EXPECT_LT(wizzle->getLocalZOrder(), cream->getLocalZOrder());
    const eng::Size s = cream->getContentSize();
    // In the cream's own space y grows upwards, so half the width and the full height is the
    // middle of its upper edge. Converting to world space makes it comparable with the wizzle's
    // centre, which has another parent space.
    const Vec2 top = cream->convertToWorldSpace({s.width / 2, s.height});
    EXPECT_TRUE(eng::HeadlessDriver::centreOf(wizzle).fuzzyEquals(top, 0.5f));
}

TEST_F(DecorationLayerTest, TheNoDecorationIconTakesOffEveryItemOfItsCategoryOnly) {
    arrive();
    choose("marshmallow", 3);
    for (Vec2 d : {Vec2{0, 0}, Vec2{-50, 10}, Vec2{60, -10}})
        driver.tap(centre("creamInCup") + d);
    // A piece of a second category is the control: it must survive when the marshmallows are
    // cleared.
    choose("extras", 2);
    driver.advance(0.8);
    ASSERT_EQ(placed("marshmallow").size(), 3u);
    // The clock is not advanced after this, so the pieces have to be gone as soon as the icon is
    // chosen.
    choose("marshmallow", 0);
    EXPECT_TRUE(placed("marshmallow").empty());
    EXPECT_EQ(placed("extras").size(), 1u);
    EXPECT_EQ(played(HotchocolateDecorationLayer::kResetSound), 1);
}

// A child taps on marshmallow after marshmallow: past kMostLoosePieces the settled ones become one
// picture where they lie, so the pieces on the cup stay few, and the no-decoration icon still
// takes every one of them off.
TEST_F(DecorationLayerTest, ManyTappedPiecesBecomeOnePictureTheClearingStillTakesOff) {
    arrive();
    choose("marshmallow", 3);
    for (int tap = 0; tap < 100; ++tap) {
        // Spreads the taps over a grid on the cream: x runs from -80 to 80 in steps of 20 and y
        // from 0 to 30 in steps of 10. Tap 10, for example, lands at (-60, 20).
        driver.tap(centre("creamInCup") +
                   Vec2{static_cast<float>(tap % 9 - 4) * 20, static_cast<float>(tap % 4) * 10});
        driver.advance(0.25);
    }
    // The merged picture may count as a piece here as well, so the bound is a little above the
    // limit for loose ones. Unmerged, the hundred taps would pile up as separate nodes.
    EXPECT_LE(placed("marshmallow").size(), HotchocolateDecorationLayer::kMostLoosePieces + 2);
    choose("marshmallow", 0);
    EXPECT_TRUE(placed("marshmallow").empty());
}

TEST_F(DecorationLayerTest, AnotherCategoryDisablesTheItemsOfTheLastAndEndsTheSprinkler) {
    arrive();
    choose("extras", 1);
    driver.advance(0.8);
    // Kept across the category changes below; the cookie stays on the cup the whole time, so the
    // pointer remains good.
    auto* cookie = dynamic_cast<Mip::MultiSprite*>(placed("extras").front());
    ASSERT_TRUE(cookie);
    choose("sprinkle", 1);
    EXPECT_FALSE(cookie->isEnable());
    AddSprinkle* first = step->getSprinkler();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isEnable());
    EXPECT_FALSE(first->getTops().empty()) << "measured over the cup";
    driver.tap(centre("creamInCup") + Vec2{0, 150});
    // The grains are children of the sprinkler node itself. That is why the node has to stay in
    // the container after its use has ended, as checked below.
    EXPECT_FALSE(first->getChildren().empty());
    EXPECT_EQ(played(HotchocolateDecorationLayer::kSprinkleSound), 1);

    choose("extras", 1); // a second cookie flies in
    driver.advance(0.8);
    EXPECT_TRUE(cookie->isEnable()) << "its category again";
    // The layer lets go of its current sprinkler, but the node stays alive as a child of the
    // container, so first can still be read here.
    EXPECT_FALSE(step->getSprinkler());
    EXPECT_FALSE(first->isEnable());
    EXPECT_EQ(first->getParent(), container()) << "its grains stay";
    choose("sprinkle", 2);
    ASSERT_TRUE(step->getSprinkler());
    EXPECT_NE(step->getSprinkler(), first) << "a new sprinkler";

    // Clearing takes the old sprinkler out of the container too. From here on first must not be
    // dereferenced.
    choose("sprinkle", 0);
    EXPECT_TRUE(placed("sprinkle").empty()) << "both shakers and their grains are gone";
}

TEST_F(DecorationLayerTest, AStrawStandsInTheDrinkAndTheNoStrawIconHidesIt) {
    arrive();
    // The straw is a node of the layout that is shown or hidden, not a piece that is added. Its
    // name has a capital D, so placed("straw") would not find it.
    eng::Node* straw = find("strawDec");
    EXPECT_FALSE(straw->isVisible());
    EXPECT_EQ(straw->getParent(), container()) << "it goes to the eat step with the cup";
    choose("straw", 3);
    EXPECT_TRUE(straw->isVisible());
    choose("straw", 0);
    EXPECT_FALSE(straw->isVisible());
}

TEST_F(DecorationLayerTest, NextWritesTheHandOverPictureAfreshEachTime) {
    arrive();
    eng::FileUtils& files = eng::FileUtils::getInstance();
    const std::string path = files.getWritablePath() + HotchocolateDecorationLayer::kHandOverPicture;
    choose("extras", 1);
    driver.advance(0.8);
    // Puts a 4 by 4 picture into the cache under the same key. If next left it there, a later load
    // by this path would get the old picture instead of the new file.
    eng::TextureCache::getInstance()->addImage(eng::Image::create(4, 4), path); // a cached older picture
    driver.tap(find("btn_next"));
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(eng::TextureCache::getInstance()->getTextureForKey(path), nullptr)
        << "the cached picture is dropped";
    eng::Image* first = eng::Image::createWithImageFile(path);
    ASSERT_TRUE(first);
    const eng::Size box = container()->getContentSize();
    // The picture is 150 wider and 300 higher than the container: a container of 400 by 500 gives
    // 550 by 800. The eat step's test expects the same size for its drink.
    EXPECT_EQ(first->getWidth(), static_cast<int>(box.width + 150));
    EXPECT_EQ(first->getHeight(), static_cast<int>(box.height + 300));
    EXPECT_FALSE(step->isFirstEntry());
    EXPECT_TRUE(AdLoadingLayerBase::loadingDoneCallback) << "the eat step waits for the overlay";
    const std::size_t before = std::filesystem::file_size(path);

    driver.advance(12); // the overlay ends and the eat step lies over the cup
    ASSERT_TRUE(top<HotchocolateEatLayer>());
    driver.advance(3); // the cup has landed
    // Looked up through the driver because the eat step is now on top. The decoration scene waits
    // below it, so step is still valid after going back.
    driver.tap(driver.find("btn_pre"));
    driver.step(2);
    ASSERT_TRUE(top<HotchocolateDecorationLayer>()) << "back to the cup as it was";
    // Moves the cookie directly instead of dragging it, which gives a clear change for the second
    // picture to show.
    placed("extras").front()->setPosition(placed("extras").front()->getPosition() + Vec2{0, 150});
    driver.tap(find("btn_next"));
    eng::Image* second = eng::Image::createWithImageFile(path);
    ASSERT_TRUE(second);
    // A different file size already proves a new picture. With equal sizes the pixels decide,
    // sampled at every third column and row and stopping at the first difference.
    bool differs = std::filesystem::file_size(path) != before;
    for (int y = 0; !differs && y < second->getHeight(); y += 3)
        for (int x = 0; !differs && x < second->getWidth(); x += 3)
            differs = !(first->getPixel(x, y) == second->getPixel(x, y));
    EXPECT_TRUE(differs) << "written again with the cookie in its new place";
    // Holds for the whole writable folder, so another file written there by either step would fail
    // this check.
    for (const auto& entry : std::filesystem::directory_iterator(files.getWritablePath()))
        EXPECT_EQ(entry.path().filename().string(), HotchocolateDecorationLayer::kHandOverPicture)
            << "no temporary file is left";
}

TEST_F(DecorationLayerTest, TheCreamShowsTheChosenColours) {
    HotchocolateFoodData::saveRainbowFlavorIndex({0, 3, 4}); // green, red, purple
    // The layer made in SetUp was built before these colours were saved. A new scene is started so
    // that its cream is made from them, and step must then point to the new layer.
    driver.runningScene()->removeAllChildren();
    eng::Scene* scene = HotchocolateDecorationLayer::createScene();
    driver.start(scene);
    step = top<HotchocolateDecorationLayer>();
    auto* cream = dynamic_cast<eng::Sprite*>(find("creamInCup"));
    ASSERT_TRUE(cream);
    eng::RenderTexture* picture = eng::RenderTexture::create(300, 150);
    // A copy with the same texture and region is drawn, so the cream in the layer keeps its place
    // and parent. With the anchor at its lower left corner it fills the target from the origin.
    eng::Sprite* copy = eng::Sprite::createWithTexture(cream->getTexture(), cream->getTextureRect());
    copy->setAnchorPoint({0, 0});
    picture->drawNode(copy);
    // The image is read with y counted from the top. The colours saved first to last therefore
    // show from the bottom tier up to the tip.
    eng::Image* image = picture->newImage(true);
    // Well inside each tier (from the top): the tip, the middle, the bottom.
    const eng::Color4B tip = image->getPixel(150, 40), middle = image->getPixel(60, 70),
                       bottom = image->getPixel(20, 100);
    EXPECT_GT(tip.r, 120);
    EXPECT_GT(tip.b, 180) << "purple";
    EXPECT_GT(middle.r, 200);
    EXPECT_LT(middle.g, 140) << "red";
    EXPECT_GT(bottom.g, 150);
    EXPECT_LT(bottom.r, 120) << "green";
}

TEST_F(DecorationLayerTest, ResetAsksFirstThenStartsAFreshDecoration) {
    arrive();
    choose("extras", 1);
    driver.advance(0.8);
    driver.tap(find("btn_reset"));
    driver.advance(1);
    ASSERT_TRUE(driver.find("btn_yes"));
    driver.tap(eng::HeadlessDriver::centreOf(driver.find("btn_yes")));
    driver.advance(1);
    auto* fresh = top<HotchocolateDecorationLayer>();
    ASSERT_TRUE(fresh);
    // Compares the addresses alone. The old layer has been replaced, so step must not be
    // dereferenced any more.
    EXPECT_NE(fresh, step);
    EXPECT_EQ(played(HotchocolateDecorationLayer::kResetSound), 1);
}

TEST_F(DecorationLayerTest, LeavingSwitchesMultiTouchOff) {
    arrive();
    // Makes sure the switch is on beforehand; otherwise the check at the end would prove nothing.
    ASSERT_TRUE(EventMotionCotrol::isMultTouch());
    driver.backKey();
    driver.advance(1);
    ASSERT_TRUE(driver.find("btn_yes"));
    driver.tap(eng::HeadlessDriver::centreOf(driver.find("btn_yes")));
    driver.advance(12);
    EXPECT_TRUE(top<HomeLayer>());
    // The switch is static and outlives the layer, so without the reset on leaving it would stay
    // on for the home screen.
    EXPECT_FALSE(EventMotionCotrol::isMultTouch());
}

} // namespace
