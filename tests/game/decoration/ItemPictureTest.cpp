// The item pictures on their own: which touches an EventSprite takes and whom it tells,
// its listener across leaving and entering the screen, and how a MoveSprite follows the
// finger for each move type.
#include "ItemFixture.h"

#include "engine/events/EventDispatcher.h"

#include <string>

namespace {

using eng::Vec2;

// Every callback an item calls, in order.
struct Calls {
    std::vector<std::string> names;
    // The lambdas hold a pointer to this object, so it must outlive any touch the item can still
    // receive. The began callback is left alone: without one an item takes the touch, and a test
    // can set its own.
    void hook(Mip::EventSprite* item) {
        item->setMovedCallback([this](Mip::EventSprite*, int, eng::Touch*) { names.push_back("moved"); });
        item->setEndedCallback([this](Mip::EventSprite*, int, eng::Touch*) { names.push_back("ended"); });
        item->setCancelledCallback(
            [this](Mip::EventSprite*, int, eng::Touch*) { names.push_back("cancelled"); });
        item->setBackCallback([this](Mip::EventSprite*) { names.push_back("back"); });
    }
};

// A 100 x 100 item centred at (300, 300).
class EventSpriteTest : public ItemFixture {
protected:
    // Records into the fixture's shared `calls`, also for a second item, unless that item is
    // hooked elsewhere afterwards. The tag 7 is what the callbacks receive as their int.
    Mip::EventSprite* add(Mip::EventSprite* item) {
        item->setPosition(300, 300);
        item->setTag(7);
        scene->addChild(item);
        calls.hook(item);
        return item;
    }
    Mip::EventSprite* item = nullptr;
    Calls calls;
    void SetUp() override {
        ItemFixture::SetUp();
        item = add(Mip::EventSprite::createWithTex(pictureOfSize({100, 100})));
    }
};

TEST_F(EventSpriteTest, ReleasedOverItItIsEndedAndAwayFromItCancelled) {
    int tagSeen = -1;
    item->setBeganCallback([&](Mip::EventSprite*, int tag, eng::Touch*) {
        tagSeen = tag;
        return true;
    });
    driver.drag({300, 300}, {320, 310}, 0.1);
    EXPECT_EQ(tagSeen, 7);
    ASSERT_FALSE(calls.names.empty());
    EXPECT_EQ(calls.names.back(), "ended");
    EXPECT_EQ(calls.names.front(), "moved");
    calls.names.clear();
    // The item spans x from 250 to 350, so of these moves the one at 330 is told and those from
    // 360 on are not.
    driver.drag({300, 300}, {480, 300}, 0.1); // moves at x = 330, 360, ... 480
    EXPECT_EQ(calls.names.back(), "cancelled");
    EXPECT_EQ(std::count(calls.names.begin(), calls.names.end(), "moved"), 1)
        << "moves are told only while the finger is over it";
}

TEST_F(EventSpriteTest, TouchesOutsideOnAHiddenItemOrRefusedByTheBeganCallbackAreNotTaken) {
    // The right edge is at 350, so this is 10 outside.
    driver.tap(Vec2{360, 300});
    EXPECT_TRUE(calls.names.empty()) << "outside";
    item->setVisible(false);
    driver.tap(Vec2{300, 300});
    EXPECT_TRUE(calls.names.empty()) << "hidden";
    item->setVisible(true);
    item->setBeganCallback([](Mip::EventSprite*, int, eng::Touch*) { return false; });
    driver.tap(Vec2{300, 300});
    EXPECT_TRUE(calls.names.empty()) << "refused";
    // Takes the refusal away, so that setEnable alone is tested next.
    item->setBeganCallback(nullptr);
    item->setEnable(false);
    driver.tap(Vec2{300, 300});
    EXPECT_TRUE(calls.names.empty()) << "disabled";
    item->setEnable(true);
    driver.tap(Vec2{300, 300});
    // A tap that stays still tells no move. The earlier refusals have left nothing stuck: the item
    // works again at once.
    EXPECT_EQ(calls.names, std::vector<std::string>{"ended"});
}

TEST_F(EventSpriteTest, ALockedItemTellsNoMovesAndTheEndUnlocksIt) {
    item->setLockMove(true);
    // Both ends lie inside the item, so moves would be told if it were not locked; a lone "ended"
    // is the work of the lock.
    driver.drag({290, 300}, {310, 300}, 0.1);
    EXPECT_EQ(calls.names, std::vector<std::string>{"ended"});
    EXPECT_FALSE(item->isLockMove());
    EXPECT_FALSE(item->isRequsetMove()) << "a plain item never asks to be dragged";
}

TEST_F(EventSpriteTest, ItsListenerLeavesWithItAndTheSameOneComesBackWithAFixedPriorityKept) {
    eng::EventListenerTouchOneByOne* listener = item->getListener();
    ASSERT_NE(listener, nullptr);
    EXPECT_TRUE(listener->isRegistered());
    // Without this reference, leaving the parent could destroy the item that is used again below.
    eng::RefPtr<Mip::EventSprite> keep(item);
    item->removeFromParent();
    EXPECT_FALSE(listener->isRegistered());
    // Set while the item is off the screen, so it has to be remembered and applied when the item
    // enters again.
    item->setTouchProtity(-3);
    scene->addChild(item);
    EXPECT_EQ(item->getListener(), listener);
    EXPECT_TRUE(listener->isRegistered());
    EXPECT_EQ(listener->getFixedPriority(), -3);
    // A listener with a fixed priority is not tied to a node's place in the drawing order, hence
    // no node.
    EXPECT_EQ(listener->getAssociatedNode(), nullptr);
    // With a fixed priority below zero it hears before an item drawn over it.
    Calls overCalls;
    Mip::EventSprite* over = add(Mip::EventSprite::createWithTex(pictureOfSize({100, 100})));
    // add() has already hooked this item to `calls`; hooking it again replaces those callbacks, so
    // `calls` now hears from the lower item alone.
    overCalls.hook(over);
    // Being heard first is not enough to silence the other item; the touch must be swallowed too.
    item->setSwallowTouches(true);
    driver.tap(Vec2{300, 300});
    EXPECT_EQ(calls.names, std::vector<std::string>{"ended"});
    EXPECT_TRUE(overCalls.names.empty());
    // An item that goes away takes its fixed-priority listener with it.
    const std::size_t before = eng::Director::getInstance()->getEventDispatcher()->listenerCount();
    item->removeFromParent();
    // The last reference goes here, so `item` must not be used afterwards. The item on top stays
    // in the scene and counts in both totals, which leaves a difference of one.
    keep = nullptr;
    EXPECT_EQ(eng::Director::getInstance()->getEventDispatcher()->listenerCount(), before - 1);
}

// A 60 x 60 MoveSprite at (200, 200) in a holder moved by (50, 50), a limit to its right.
class MoveSpriteTest : public ItemFixture {
protected:
    void SetUp() override {
        ItemFixture::SetUp();
        holder = eng::Node::create();
        holder->setPosition(50, 50);
        scene->addChild(holder);
        item = Mip::MoveSprite::createWithTex(pictureOfSize({60, 60}));
        item->setPosition(150, 150); // world (200, 200)
        // The limit covers x 300 to 500 and y 100 to 300 in world coordinates, so the item,
        // centred at (200, 200), starts outside it.
        item->setRect(ZoRect::create({300, 100, 200, 200}));
        holder->addChild(item, 3);
        // Saves the place to fly back to, so it comes after the item has its position and its
        // parent.
        item->savePosition();
        calls.hook(item);
        driver.step();
    }
    eng::Node* holder = nullptr;
    Mip::MoveSprite* item = nullptr;
    Calls calls;
};

TEST_F(MoveSpriteTest, ItsAnchorJumpsUnderTheFingerAndFollowsItRaised) {
    item->setMoveType(Mip::MOVE_SPRITE_FREE);
    // 10 off the centre on both axes. The later checks find the centre exactly under the finger,
    // so this offset is not kept during the drag.
    driver.touchDown(0, {190, 210});
    driver.step();
    EXPECT_EQ(item->getLocalZOrder(), Mip::MoveSprite::kDragZOrder);
    EXPECT_TRUE(item->isRequsetMove());
    driver.touchMove(0, {100, 400});
    driver.step();
    EXPECT_EQ(eng::HeadlessDriver::centreOf(item), Vec2(100, 400));
    driver.touchMove(0, {110, 390});
    driver.step();
    EXPECT_EQ(eng::HeadlessDriver::centreOf(item), Vec2(110, 390));
    driver.touchUp(0, {110, 390});
    driver.step();
    EXPECT_EQ(calls.names.back(), "ended");
    EXPECT_FALSE(item->isRequsetMove());
    EXPECT_EQ(item->getLocalZOrder(), Mip::MoveSprite::kDragZOrder) << "a drop keeps it raised";
}

TEST_F(MoveSpriteTest, InsideItsLimitItCannotLeaveIt) {
    item->setMoveType(Mip::MOVE_SPRITE_IN_LIMIT);
    item->setPositionWithTarget({350, 200}); // check point (its centre) on the world point
    EXPECT_EQ(eng::HeadlessDriver::centreOf(item), Vec2(350, 200));
    driver.touchDown(0, {350, 200});
    driver.step();
    driver.touchMove(0, {400, 250});
    driver.step();
    // 600 is past the limit's right edge at 500, so the move is refused and the item waits at
    // (400, 250).
    driver.touchMove(0, {600, 250}); // the check point would leave the limit
    driver.step();
    EXPECT_EQ(eng::HeadlessDriver::centreOf(item), Vec2(400, 250));
    // From (400, 250) this is a move of (20, 10), which ends at (420, 260). Measured from the
    // refused finger place (600, 250) it would be -180 in x and lead to 220, outside the limit.
    driver.touchMove(0, {420, 260}); // measured from the last accepted place
    driver.step();
    EXPECT_EQ(eng::HeadlessDriver::centreOf(item), Vec2(420, 260));
    driver.touchUp(0, {420, 260});
    // The moves to 400 and 420 are told; the refused one to 600 is not.
    EXPECT_EQ(std::count(calls.names.begin(), calls.names.end(), "moved"), 2);
}

TEST_F(MoveSpriteTest, DroppedOutsideItsLimitItFliesBackInAFifthOfASecondAndRefusesTouchesMeanwhile) {
    item->setMoveType(Mip::MOVE_SPRITE_BACK);
    // Released at x = 100, left of the limit's edge at 300, so this counts as cancelled and starts
    // the flight back.
    driver.drag({200, 200}, {100, 500}, 0.2);
    EXPECT_EQ(calls.names.back(), "cancelled");
    EXPECT_FALSE(item->isBackDone());
    // Straight back at an even speed: a twelfth of the way (from (100, 500) to (200, 200)) a tick.
    const Vec2 before = eng::HeadlessDriver::centreOf(item);
    // Three of the twelve ticks: 25 to the right and 75 down.
    driver.step(3);
    const Vec2 after = eng::HeadlessDriver::centreOf(item);
    EXPECT_NEAR(after.x - before.x, 3 * 100 / 12.0, 0.01);
    EXPECT_NEAR(after.y - before.y, -3 * 300 / 12.0, 0.01);
    // Taps the item where it is in mid-flight. Had it taken the touch, the flight could not be
    // counted on to end at the saved place checked below.
    driver.tap(after);
    EXPECT_EQ(std::count(calls.names.begin(), calls.names.end(), "back"), 0);
    driver.advance(Mip::MoveSprite::kBackSeconds);
    EXPECT_TRUE(item->isBackDone());
    EXPECT_EQ(item->getPosition(), Vec2(150, 150));
    EXPECT_EQ(calls.names.back(), "back");
    EXPECT_EQ(item->getLocalZOrder(), 3) << "its drawing order before the first touch";
    // Dropped inside it stays where it was dropped and is ended.
    driver.drag({200, 200}, {400, 200}, 0.2);
    // Longer than the fifth of a second a flight takes, so an item wrongly sent back would have
    // left (400, 200) by now.
    driver.advance(0.5);
    EXPECT_LT(eng::HeadlessDriver::centreOf(item).distance({400, 200}), 0.01f);
    EXPECT_EQ(calls.names.back(), "ended");
    EXPECT_TRUE(item->isInLimitRect());
}

TEST_F(MoveSpriteTest, ALockedItemStaysAndWithoutALimitIsNeverInside) {
    item->setLockMove(true);
    EXPECT_FALSE(item->isRequsetMove());
    item->setMoveType(Mip::MOVE_SPRITE_FREE);
    driver.touchDown(0, {200, 200});
    driver.step();
    EXPECT_FALSE(item->isRequsetMove());
    driver.touchMove(0, {250, 250});
    driver.step();
    EXPECT_EQ(item->getPosition(), Vec2(150, 150));
    item->setLockMove(false); // unlocked while held: it follows from now on
    EXPECT_TRUE(item->isRequsetMove());
    // The centre goes straight to the finger at (260, 250). Adding just this move's 10 to where it
    // stood, x = 200, would give 210, so what it missed while locked is made up.
    driver.touchMove(0, {260, 250});
    driver.step();
    EXPECT_EQ(eng::HeadlessDriver::centreOf(item), Vec2(260, 250));
    driver.touchUp(0, {260, 250});
    // With no limit the answer is false, not "inside everywhere", so a caller cannot read it as
    // freedom to drop anywhere.
    item->setRect(nullptr);
    EXPECT_FALSE(item->isInLimitRect());
}

} // namespace
