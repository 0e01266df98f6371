// The row of category check boxes: one selection, what a tap on it or on another box
// does, taps undone while disabled, and paging the row.
#include "common/decoration/CheckBoxListView.h"

#include "engine/hosts/HeadlessDriver.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ScrollView.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using eng::ui::CheckBox;

// A 300-wide horizontal UI scroll view at the origin over a 600-wide row of four 80 x 80
// boxes, 150 apart.
class CheckBoxListViewTest : public ::testing::Test {
protected:
    // The boxes are in the scroll view before the row receives it, so the row has them at hand
    // when it works out its step.
    void SetUp() override {
        scene = eng::Scene::create();
        list = eng::ui::ScrollView::create();
        list->setContentSize({300, 100});
        list->setDirection(eng::ui::ScrollView::Direction::HORIZONTAL);
        list->setInnerContainerSize({600, 100});
        for (int i = 0; i < 4; ++i) {
            CheckBox* box = CheckBox::create();
            // Makes the box keep the size set below; otherwise it would size itself to its
            // picture, and these boxes have none.
            box->ignoreContentAdaptWithSize(false);
            box->setContentSize({80, 80});
            // Centres at x = 50, 200, 350 and 500. The view ends at 300, so boxes 0 and 1 can be
            // tapped without paging, and the tests tap just those two.
            box->setPosition(50.0f + 150 * i, 50);
            box->setTouchEnabled(true);
            list->addChild(box);
            boxes.push_back(box);
        }
        scene->addChild(list);
        driver.start(scene);
        row.setContainer(list);
        row.selectCallback = [this](CheckBox* box, int i) { selected.emplace_back(box, i); };
    }
    // Ends the Director with its scene, so the next test starts from a new one.
    void TearDown() override { eng::Director::destroyInstance(); }
    // The extra frame gives work put off to the next frame its turn before the caller checks the
    // result.
    void tap(int i) {
        driver.tap(eng::HeadlessDriver::centreOf(boxes[static_cast<std::size_t>(i)]));
        driver.step();
    }
    // 0 at the start of the row and negative as later boxes come into view, down to 300 - 600 =
    // -300 at its end.
    float innerX() const { return list->getInnerContainerPosition().x; }

    eng::HeadlessDriver driver;
    eng::Scene* scene = nullptr;
    eng::ui::ScrollView* list = nullptr;
    std::vector<CheckBox*> boxes;
    CheckBoxListView row;
    std::vector<std::pair<CheckBox*, int>> selected;
};

TEST_F(CheckBoxListViewTest, ATapOnAnotherBoxMakesItTheSelectionAndTellsIt) {
    // The step is the distance between neighbouring boxes, 200 - 50 = 150, not the box width of
    // 80.
    EXPECT_EQ(row.getStep(), 150);
    EXPECT_EQ(row.getListView(), list);
    tap(1);
    EXPECT_EQ(row.getSelected(), boxes[1]);
    EXPECT_TRUE(boxes[1]->isSelected());
    tap(0);
    EXPECT_EQ(row.getSelected(), boxes[0]);
    EXPECT_FALSE(boxes[1]->isSelected());
    EXPECT_TRUE(boxes[0]->isSelected());
    // One call for each newly chosen box, with its index. Box 1 losing the selection to box 0 adds
    // no entry.
    EXPECT_EQ(selected, (std::vector<std::pair<CheckBox*, int>>{{boxes[1], 1}, {boxes[0], 0}}));
}

TEST_F(CheckBoxListViewTest, TheSelectionTappedAgainStaysOnUnlessSomeoneListensForThat) {
    row.setUserGary(true);
    tap(1);
    EXPECT_EQ(boxes[1]->getColor(), eng::Color3B(166, 166, 166)) << "the selection is grey";
    // A check box that is on switches itself off when tapped, so with no unselectCallback set the
    // row has to switch it back on, grey included, without telling selectCallback again.
    tap(1);
    EXPECT_TRUE(boxes[1]->isSelected());
    EXPECT_EQ(row.getSelected(), boxes[1]);
    EXPECT_EQ(boxes[1]->getColor(), eng::Color3B(166, 166, 166));
    EXPECT_EQ(selected.size(), 1u);

    std::vector<std::pair<CheckBox*, int>> unselected;
    // Setting this callback is what changes the outcome: the same tap that was undone above now
    // clears the selection and its grey.
    row.unselectCallback = [&](CheckBox* box, int i) { unselected.emplace_back(box, i); };
    tap(1);
    EXPECT_FALSE(boxes[1]->isSelected());
    EXPECT_EQ(row.getSelected(), nullptr);
    EXPECT_EQ(boxes[1]->getColor(), eng::Color3B::WHITE);
    EXPECT_EQ(unselected, (std::vector<std::pair<CheckBox*, int>>{{boxes[1], 1}}));
    tap(1); // selected again: a selection like any other
    EXPECT_EQ(row.getSelected(), boxes[1]);
    EXPECT_EQ(selected.size(), 2u);
}

TEST_F(CheckBoxListViewTest, WhileDisabledATapIsUndoneAndChoosingInCodeTellsNobody) {
    row.chooseIndex(3);
    EXPECT_EQ(row.getSelected(), boxes[3]);
    EXPECT_TRUE(boxes[3]->isSelected());
    // Valid indexes are 0 to 3; one past the end is ignored and leaves box 3 selected.
    row.chooseIndex(4); // past the end
    EXPECT_EQ(row.getSelected(), boxes[3]);
    row.setEnable(false);
    // The tapped box would switch itself on, so the row must switch it off again and leave box 3
    // as the selection.
    tap(1);
    EXPECT_FALSE(boxes[1]->isSelected());
    EXPECT_EQ(row.getSelected(), boxes[3]);
    row.setEnable(true);
    row.chooseIndex(0);
    EXPECT_FALSE(boxes[3]->isSelected());
    EXPECT_TRUE(boxes[0]->isSelected());
    // Covers both valid chooseIndex calls as well as the tap made while disabled.
    EXPECT_TRUE(selected.empty());
    row.resetState();
    EXPECT_EQ(row.getSelected(), nullptr);
    EXPECT_FALSE(boxes[0]->isSelected());
}

TEST_F(CheckBoxListViewTest, PagesGoOneStepAtATimeAndStopAtBothEnds) {
    // (page turned, inner container x afterwards): the row can scroll 300, a step is 150.
    const std::vector<std::pair<bool, float>> pages{{false, 0},   {true, -150},  {true, -300},
                                                    {true, -300}, {false, -150}, {false, 0}};
    for (const auto& [next, x] : pages) {
        if (next)
            row.nextScoll();
        else
            row.preScolll();
        // Lets the scroll of this page finish before the position is read and the next page is
        // turned.
        driver.advance(0.2);
        EXPECT_FLOAT_EQ(innerX(), x) << (next ? "next" : "previous");
    }
    row.setEnable(false);
    // From 0 an enabled row would go to -150, so staying at 0 is due to setEnable.
    row.nextScoll();
    driver.advance(0.2);
    EXPECT_FLOAT_EQ(innerX(), 0) << "disabled rows do not page";
}

} // namespace
