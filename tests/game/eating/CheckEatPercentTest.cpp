// CheckEatPercent: the first measurement is the whole and later ones report the
// eaten share; it measures only while enabled and on screen; nodes are drawn
// together, each with its own transform; the node list and the reset. And the
// pixel count both eating measures share.
#include "EatingFixture.h"

#include "common/eating/CheckEatPercent.h"
#include "common/eating/EatMeasure.h"
#include "common/eating/EatSprite.h"

namespace {

// Sets up one red picture of 100 pixels to be measured and an empty owner node for the component.
// Tests let time pass through the driver and read the results from `reports`.
class CheckEatPercentTest : public EatingFixture {
protected:
    void SetUp() override {
        EatingFixture::SetUp();
        owner = eng::Node::create();
        scene->addChild(owner);
        // A 10 x 10 picture in a parent far away: only its own place counts.
        far = eng::Node::create();
        far->setPosition({300, 500});
        scene->addChild(far);
        food = sprite(10, 10, kRed, {5, 5});
        far->addChild(food);
    }
    // Builds a component that measures `food` and records each reported share. It is not attached
    // yet: the caller adds it to a node, and that node decides whether it is on screen.
    CheckEatPercent* make(float interval = 0.5f) {
        CheckEatPercent* check = CheckEatPercent::create();
        check->setCheckPercent(interval);
        check->addCheckNode(food);
        check->percentCallback = [this](float f) { reports.push_back(f); };
        return check;
    }
    eng::Node* owner = nullptr;
    eng::Node* far = nullptr;
    eng::Sprite* food = nullptr;
    std::vector<float> reports;
};

TEST_F(CheckEatPercentTest, StartsWithTheDefaults) {
    CheckEatPercent* check = CheckEatPercent::create();
    EXPECT_EQ(check->getName(), "CheckEatPercent");
    EXPECT_FLOAT_EQ(check->getCheckPercent(), 2.0f);
    EXPECT_EQ(check->getRenderSize(), eng::Director::getInstance()->getVisibleSize());
    EXPECT_TRUE(check->isEnabled());
    EXPECT_FALSE(check->isMeasuring());
}

TEST_F(CheckEatPercentTest, TheFirstMeasurementIsTheWholeAndLaterOnesReportWhatIsGone) {
    CheckEatPercent* check = make();
    owner->addComponent(check);
    driver.advance(0.5);
    // 10 x 10 pixels plus the 1 the count starts from. This first measurement only sets the whole,
    // so there is no report yet.
    EXPECT_EQ(check->getTotalCount(), 101u); // the count starts at 1
    EXPECT_TRUE(reports.empty());
    driver.advance(0.5);
    EXPECT_EQ(reports, std::vector<float>{0.0f});
    food->setVisible(false); // all eaten
    driver.advance(0.5);
    ASSERT_EQ(reports.size(), 2u);
    // With nothing visible the count is still 1, so the share reported is 1 - 1/101, about 0.99,
    // and never quite 1.
    EXPECT_FLOAT_EQ(reports[1], static_cast<float>(1.0 - 1.0 / 101.0));
    EXPECT_EQ(check->getCurrentCount(), 1u);

    check->reset(); // the next measurement is the whole again
    food->setVisible(true);
    driver.advance(0.5);
    // Still two reports: after the reset this measurement was taken as the new whole and not
    // compared with the old one.
    EXPECT_EQ(reports.size(), 2u);
    EXPECT_EQ(check->getTotalCount(), 101u);
}

TEST_F(CheckEatPercentTest, MeasuresOnlyWhileEnabledAndItsOwnerIsOnScreen) {
    // Held by a RefPtr because no parent keeps it alive at first, nor again after removeFromParent
    // below.
    eng::RefPtr<eng::Node> offstage = eng::Node::create();
    CheckEatPercent* check = make();
    offstage->addComponent(check);
    driver.advance(2);
    EXPECT_EQ(check->getTotalCount(), 0u) << "the owner is not in the scene";
    check->setEnabled(true);
    driver.advance(2);
    EXPECT_EQ(check->getTotalCount(), 0u) << "enabling does not start it off the screen";

    scene->addChild(offstage.get());
    driver.advance(1.0); // the whole, then a report
    EXPECT_EQ(reports.size(), 1u);
    check->setEnabled(false);
    EXPECT_FALSE(check->isMeasuring());
    driver.advance(2);
    EXPECT_EQ(reports.size(), 1u);
    check->setEnabled(true);
    driver.advance(0.5);
    // One interval is enough for a report, so the whole taken before disabling was kept. The same
    // holds further down, after the owner has left the scene and come back.
    EXPECT_EQ(reports.size(), 2u);
    offstage->removeFromParent();
    EXPECT_FALSE(check->isMeasuring());
    driver.advance(2);
    EXPECT_EQ(reports.size(), 2u);
    scene->addChild(offstage.get());
    driver.advance(0.5);
    EXPECT_EQ(reports.size(), 3u);
}

// Totals are 1 plus the pixels covered by either picture. `food` covers 0 to 10 on both axes. A
// second picture at (10, 5) covers x 5 to 15 and shares 50 pixels, which leaves 150; one at (18,
// 18) covers 13 to 23, of which a 20 x 20 picture shows 7 x 7 = 49.
TEST_F(CheckEatPercentTest, NodesAreDrawnTogetherEachWithItsOwnPlace) {
    const struct {
        const char* what;
        eng::Vec2 second; // a second 10 x 10 picture, centred here
        eng::Size render;
        std::uint64_t total;
    } cases[] = {
        {"apart", {30, 30}, {640, 960}, 1 + 200},
        {"overlapping by half", {10, 5}, {640, 960}, 1 + 150},
        {"partly outside the picture", {18, 18}, {20, 20}, 1 + 100 + 49},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CheckEatPercent* check = make();
        check->setRenderSize(c.render);
        eng::Node* elsewhere = eng::Node::create();
        elsewhere->setPosition({-200, 40}); // parents' places do not count
        scene->addChild(elsewhere);
        eng::Sprite* second = sprite(10, 10, kBlue, c.second);
        elsewhere->addChild(second);
        check->addCheckNode(second);
        owner->addComponent(check);
        driver.advance(0.5);
        EXPECT_EQ(check->getTotalCount(), c.total);
        // Each case attaches a new component to the same owner, so the old one and its second
        // picture go before the next case starts.
        owner->removeComponent(check);
        elsewhere->removeFromParent();
    }
}

TEST_F(CheckEatPercentTest, TheNodeListIgnoresIndexesOutsideIt) {
    CheckEatPercent* check = CheckEatPercent::create();
    eng::Node* a = eng::Node::create();
    eng::Node* b = eng::Node::create();
    eng::Node* c = eng::Node::create();
    // A null node is not added, as the list of exactly three below shows.
    check->addCheckNode(nullptr);
    for (eng::Node* n : {a, b, c})
        check->addCheckNode(n);
    auto nodes = [&] {
        std::vector<eng::Node*> out;
        for (const auto& n : check->getCheckNodes())
            out.push_back(n.get());
        return out;
    };
    ASSERT_EQ(nodes(), (std::vector<eng::Node*>{a, b, c}));
    // Just below the range, just past its end and far past it: none may remove a node.
    for (int index : {-1, 3, 100})
        check->deletNode(index);
    EXPECT_EQ(nodes(), (std::vector<eng::Node*>{a, b, c}));
    check->deletNode(1);
    EXPECT_EQ(nodes(), (std::vector<eng::Node*>{a, c}));
    check->clearNodes();
    EXPECT_TRUE(nodes().empty());

    owner->addComponent(check); // nothing to measure: no whole is taken
    driver.advance(5);
    EXPECT_EQ(check->getTotalCount(), 0u);
}

// Assigning null to the callback destroys the function object that is running, together with the
// label it captured. Reading the label afterwards works only if the caller keeps its own hold on
// the callback during the call.
TEST_F(CheckEatPercentTest, ACallbackMayClearItselfWhileItRuns) {
    CheckEatPercent* check = make();
    const std::string label(200, 'x'); // held by the callback being cleared
    std::size_t heard = 0;
    check->percentCallback = [check, label, &heard](float) {
        check->percentCallback = nullptr;
        heard += label.size();
    };
    owner->addComponent(check);
    // Time for several measurements: the first sets the whole and the second reports. The callback
    // is then gone, so `heard` grows by 200 once only.
    driver.advance(3);
    EXPECT_EQ(heard, 200u);
}

// A pixel counts when its alpha is above 10 and its colour is not black: alpha 11 with a blue of 1
// counts, while alpha 10 does not, and neither does opaque black.
TEST_F(CheckEatPercentTest, PixelsCountWhenTheyShowSomething) {
    const struct {
        eng::Color4B pixel;
        bool counts;
    } cases[] = {
        {{255, 0, 0, 255}, true}, {{0, 0, 1, 11}, true}, {{9, 9, 9, 10}, false},
        {{0, 0, 0, 255}, false},  {{0, 0, 0, 0}, false}, {{255, 255, 255, 200}, true},
    };
    CheckEatPercent* check = CheckEatPercent::create();
    EatSprite* eat = EatSprite::create();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.pixel.r) << "," << int(c.pixel.g) << "," << int(c.pixel.b)
                                        << "," << int(c.pixel.a));
        eng::RefPtr<eng::Image> image = eng::Image::create(3, 2, c.pixel);
        EXPECT_EQ(eat->calcute(image.get()), c.counts ? 6u : 0u);
        // The same 6 pixels of the 3 x 2 image, but this count starts from 1, so it gives 7 or 1
        // where the other gives 6 or 0. A null image leaves just the starting value.
        EXPECT_EQ(check->calcute(image.get()), c.counts ? 7u : 1u);
    }
    EXPECT_EQ(eat->calcute(nullptr), 0u);
    EXPECT_EQ(check->calcute(nullptr), 1u);
}

// The measurements count the pixels drawn where they lie; that must be the count of the
// picture read back, for every alpha and for colours so dim that they may round to black.
TEST_F(CheckEatPercentTest, TheDrawnPixelsCountAsThePictureReadBack) {
    // One column for each alpha from 0 to 255. The rows hold reds of 0 to 3 and 251 down to 248,
    // so both very dim and nearly full colours meet every alpha.
    eng::RefPtr<eng::Image> shades = eng::Image::create(256, 8, eng::Color4B::TRANSPARENT_BLACK);
    for (int a = 0; a < 256; ++a)
        for (int y = 0; y < 8; ++y) {
            const auto dim = static_cast<std::uint8_t>(y < 4 ? y : 255 - y);
            shades->setPixel(
                a, y, {dim, 0, static_cast<std::uint8_t>(y == 5 ? 1 : 0), static_cast<std::uint8_t>(a)});
        }
    eng::Sprite* drawn = eng::Sprite::createWithTexture(eng::Texture::createWithImage(shades.get()));
    drawn->setAnchorPoint({0, 0});
    // Lower opacities dim the picture further, moving more pixels towards the point where they
    // stop counting.
    for (int opacity : {255, 200, 40}) {
        SCOPED_TRACE(opacity);
        drawn->setOpacity(static_cast<std::uint8_t>(opacity));
        const std::uint64_t read = EatMeasure::countVisible(EatMeasure::render({256, 8}, {drawn}).get());
        // Keeps the comparison below from passing with two counts of zero.
        EXPECT_GT(read, 0u);
        EXPECT_EQ(EatMeasure::countDrawn({256, 8}, {drawn}), read);
    }
    // A size less than one pixel wide has nothing to count.
    EXPECT_EQ(EatMeasure::countDrawn({0.5f, 8}, {drawn}), 0u);
}

} // namespace
