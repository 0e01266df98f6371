// The item strip: how it lays items out, a tap against a scroll, and an item dragged out
// of it onto its drag layer and flown back.
#include "ItemFixture.h"

#include "../../engine/render/PixelCanvas.h"

namespace {

using eng::Size;
using eng::Vec2;

struct LayoutCase {
    const char* name;
    bool vertical;
    Size view;
    std::vector<Size> items;
    float space, left, right, top, bottom;
    std::vector<Vec2> centres; // in the container
    Size content;
    Vec2 offset;
};

class ItemStripLayout : public ItemFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(ItemStripLayout, PlacesItemsAndSizesTheContent) {
    const LayoutCase& c = GetParam();
    Mip::MyScollView* strip = addStrip(c.view, {320, 480}, c.vertical);
    strip->setSpace(c.space);
    strip->setMarginLeft(c.left);
    strip->setMarginRight(c.right);
    strip->setMarginTop(c.top);
    strip->setMarginBottom(c.bottom);
    strip->setAdapter(SizedAdapter::create(c.items));
    ASSERT_EQ(strip->getItems().size(), c.centres.size());
    for (std::size_t i = 0; i < c.centres.size(); ++i) {
        EXPECT_FLOAT_EQ(strip->getItems()[i]->getPositionX(), c.centres[i].x) << "item " << i;
        EXPECT_FLOAT_EQ(strip->getItems()[i]->getPositionY(), c.centres[i].y) << "item " << i;
        EXPECT_EQ(strip->getItems()[i]->getParent(), strip->getContainer());
    }
    EXPECT_FLOAT_EQ(strip->getContainerSize().width, c.content.width);
    EXPECT_FLOAT_EQ(strip->getContainerSize().height, c.content.height);
    EXPECT_EQ(strip->getContentOffset(), c.offset);
    EXPECT_EQ(strip->getContentSize(), c.view) << "the node is the view";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ItemStripLayout,
    ::testing::Values(
        // Neighbours twice the spacing apart; one spacing left after the last.
        LayoutCase{"HorizontalThreeOfAHundred",
                   false,
                   {500, 96},
                   {{100, 80}, {100, 80}, {100, 80}},
                   15,
                   20,
                   7,
                   0,
                   0,
                   {{70, 48}, {200, 48}, {330, 48}},
                   {402, 88},
                   {0, 0}},
        // The row is as high as the tallest item when that is taller than the view.
        LayoutCase{"HorizontalTallItems",
                   false,
                   {300, 60},
                   {{40, 100}, {60, 80}},
                   5,
                   0,
                   0,
                   4,
                   6,
                   {{20, 56}, {80, 56}},
                   {115, 110},
                   {0, 0}},
        // The first item on top, neighbours one spacing apart; the top of the strip shows.
        LayoutCase{"VerticalFirstOnTop",
                   true,
                   {100, 120},
                   {{80, 50}, {60, 50}, {80, 50}},
                   10,
                   0,
                   0,
                   3,
                   5,
                   {{50, 150}, {50, 90}, {50, 30}},
                   {90, 178},
                   {0, -58}}),
    [](const auto& info) { return std::string(info.param.name); });

class ItemStripTest : public ItemFixture {
protected:
    // A touch-scrolling horizontal strip of 300 x 100 at (320, 100), three 80-wide items.
    Mip::MyScollView* strip = nullptr;
    eng::RefPtr<SizedAdapter> adapter; // kept for its record after the strip lets it go
    void makeStrip(ZoPolygon* limit = nullptr) {
        strip = addStrip({300, 100}, {320, 100});
        strip->setSpace(10);
        adapter = SizedAdapter::create({{80, 80}, {80, 80}, {80, 80}}, limit);
        strip->setAdapter(adapter.get());
        driver.step();
    }
    Mip::EventSprite* item(int i) const { return strip->getItems()[static_cast<std::size_t>(i)].get(); }
    // Finger down on the item, one move to `by` from there, up.
    void moveAndRelease(int i, Vec2 by) {
        const Vec2 at = centreOf(item(i));
        driver.touchDown(0, at);
        driver.step();
        driver.touchMove(0, at + by);
        driver.step();
        driver.touchUp(0, at + by);
        driver.step();
    }
};

TEST_F(ItemStripTest, ATapIsAClickAndOnlyTravelOfMoreThanTenAlongTheStripIsAScroll) {
    makeStrip();
    driver.tap(item(1));
    EXPECT_EQ(adapter->clicks, std::vector<int>{1});
    EXPECT_EQ(adapter->clickedStrips.back(), strip);
    moveAndRelease(2, {10, 0});
    EXPECT_EQ(adapter->clicks, (std::vector<int>{1, 2})) << "10 along the strip is still a tap";
    strip->setContentOffset({0, 0});
    moveAndRelease(2, {-11, 0});
    EXPECT_EQ(adapter->clicks, (std::vector<int>{1, 2})) << "11 along the strip scrolled it";
    moveAndRelease(0, {0, 30});
    EXPECT_EQ(adapter->clicks, (std::vector<int>{1, 2, 0})) << "travel across the strip does not scroll it";
    EXPECT_EQ(strip->getTouchedItem(), nullptr);
}

TEST_F(ItemStripTest, AHiddenStripAndTouchesOutsideAClippingViewReachNoItem) {
    makeStrip();
    strip->setContentOffset({-200, 0}); // item 0 now lies left of the view
    ASSERT_LT(centreOf(item(0)).x, 170);
    driver.tap(item(0));
    EXPECT_TRUE(adapter->clicks.empty());
    strip->setClippingToBounds(false);
    driver.tap(item(0));
    EXPECT_EQ(adapter->clicks, std::vector<int>{0});
    strip->getParent()->setVisible(false); // the scene itself: nothing of the strip is shown
    driver.tap(item(1));
    EXPECT_EQ(adapter->clicks, std::vector<int>{0});
}

// A draggable item's limit: a 200 x 200 square above the strip.
class DragOutTest : public ItemStripTest {
protected:
    void SetUp() override {
        ItemStripTest::SetUp();
        makeStrip(ZoRect::create({220, 300, 200, 200}));
    }
};

TEST_F(DragOutTest, PulledAcrossTheStripAnItemLeavesForTheDragLayerAndIsChosenInsideItsLimit) {
    Mip::EventSprite* dragged = item(1);
    const Vec2 start = centreOf(dragged);
    driver.touchDown(0, start);
    driver.step();
    EXPECT_TRUE(dragged->isLockMove()) << "locked while the strip may scroll";
    driver.touchMove(0, start + Vec2{1, 9}); // more than 8 from the start, steeply across the strip
    driver.step();
    ASSERT_EQ(dragged->getParent(), strip->getDragLayer());
    // No jump on the way to the drag layer (the strip took half a point of the move, at its edge).
    const Vec2 offset = strip->getContentOffset();
    EXPECT_LT(centreOf(dragged).distance(start + offset), 0.01f);
    const Vec2 inside{320, 400};
    driver.touchMove(0, inside);
    driver.step();
    EXPECT_EQ(centreOf(dragged), inside) << "the item follows the finger on the drag layer";
    EXPECT_EQ(dragged->getLocalZOrder(), Mip::MoveSprite::kDragZOrder);
    EXPECT_EQ(strip->getContentOffset(), offset) << "the strip does not scroll any more";
    driver.touchUp(0, inside);
    driver.step();
    EXPECT_EQ(adapter->clicks, std::vector<int>{1});
}

TEST_F(DragOutTest, DroppedOutsideItsLimitItFliesBackIntoTheStripAndNothingIsTouchedMeanwhile) {
    Mip::EventSprite* dragged = item(2);
    const Vec2 start = centreOf(dragged);
    const Vec2 rest = dragged->getPosition();
    driver.touchDown(0, start);
    driver.step();
    driver.touchMove(0, start + Vec2{0, 20});
    driver.step();
    driver.touchMove(0, {600, 250}); // outside the limit and outside the strip's view
    driver.step();
    ASSERT_EQ(dragged->getParent(), strip->getDragLayer());
    driver.touchUp(0, {600, 250});
    driver.step();
    EXPECT_TRUE(adapter->clicks.empty());
    auto* mover = static_cast<Mip::MoveSprite*>(dragged);
    EXPECT_FALSE(mover->isBackDone());
    // While it flies back neither it, another item nor the strip takes a touch.
    driver.tap(item(0));
    driver.tap(centreOf(dragged));
    driver.touchDown(1, {300, 60});
    driver.step();
    driver.touchMove(1, {200, 60});
    driver.step();
    driver.touchUp(1, {200, 60});
    EXPECT_TRUE(adapter->clicks.empty());
    EXPECT_EQ(strip->getContentOffset(), Vec2(0, 0));
    driver.advance(Mip::MoveSprite::kBackSeconds);
    EXPECT_TRUE(mover->isBackDone());
    EXPECT_EQ(dragged->getParent(), strip->getContainer());
    EXPECT_EQ(dragged->getPosition(), rest);
    EXPECT_EQ(dragged->getLocalZOrder(), 0) << "its drawing order is back";
    EXPECT_TRUE(strip->getDragLayer()->getChildren().empty());
    driver.drag(centreOf(item(0)), {320, 400}, 0.3);
    EXPECT_EQ(adapter->clicks, std::vector<int>{0}) << "the strip answers again";
}

TEST_F(DragOutTest, ATravelAlongTheStripScrollsItAndKeepsTheItemInIt) {
    Mip::EventSprite* touched = item(2);
    const Vec2 start = centreOf(touched);
    driver.touchDown(0, start);
    driver.step();
    driver.touchMove(0, start + Vec2{-30, 3});
    driver.step();
    driver.touchMove(0, start + Vec2{-60, 40}); // later moves across the strip change nothing
    driver.step();
    EXPECT_EQ(touched->getParent(), strip->getContainer());
    EXPECT_EQ(strip->getTouchedItem(), nullptr);
    EXPECT_LT(strip->getContentOffset().x, 0);
    driver.touchUp(0, start + Vec2{-60, 40});
    driver.advance(1);
    EXPECT_TRUE(adapter->clicks.empty());
    EXPECT_EQ(touched->getParent(), strip->getContainer());
}

TEST_F(DragOutTest, ANewAdapterEmptiesTheStripAndItsDragLayer) {
    const Vec2 start = centreOf(item(0));
    driver.touchDown(0, start);
    driver.step();
    driver.touchMove(0, start + Vec2{0, 30});
    driver.step();
    ASSERT_EQ(strip->getDragLayer()->getChildrenCount(), 1u);
    strip->getContainer()->setPosition(-50, 0);
    SizedAdapter* other = SizedAdapter::create({{50, 50}});
    strip->changeAdapter(other);
    driver.touchUp(0, start + Vec2{0, 30});
    driver.step();
    EXPECT_TRUE(strip->getDragLayer()->getChildren().empty());
    EXPECT_EQ(strip->getContainer()->getChildrenCount(), 1u);
    EXPECT_EQ(strip->getContainer()->getPosition(), Vec2(0, 0));
    EXPECT_EQ(strip->getAdapter(), other);
    EXPECT_EQ(other->getMyScollView(), strip);
    EXPECT_TRUE(adapter->clicks.empty());
}

TEST_F(DragOutTest, TheDraggedItemIsDrawnOutsideTheClippedStrip) {
    Mip::EventSprite* dragged = item(1);
    const Vec2 start = centreOf(dragged);
    driver.touchDown(0, start);
    driver.step();
    driver.touchMove(0, start + Vec2{0, 20});
    driver.step();
    driver.touchMove(0, {320, 300}); // well above the strip's view (50 to 150)
    driver.step();
    strip->getContainer()->setPosition(-300, 0); // the items left in the strip scroll out of the view
    strip->getDragLayer()->setPosition(-300, 0);
    dragged->setPosition(dragged->getPosition() + Vec2{300, 0});
    eng::test::PixelCanvas canvas(640, 400);
    canvas.draw(*scene);
    EXPECT_EQ(canvas.at(320, 300).a, 255) << "the dragged item, above the view";
    EXPECT_EQ(canvas.at(200, 100).a, 0) << "nothing of the strip inside its view";
    driver.touchUp(0, {320, 300});
}

} // namespace
