// Dragging: the stand event, drops onto targets and the spring back, the origin,
// the restricted and tracking move types, and MoveHideShade's picture swap.
#include "ComponentFixture.h"

#include "common/components/MoveHideShade.h"
#include "common/components/TouchMoveComponent.h"
#include "common/registry/DynObject.h"

#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace {

// The owner spans (150..250, 250..350); its check point (the centre) starts at (200, 300).
class TouchMoveComponentTest : public ComponentFixture {
protected:
    // The owner gets order 3 and its siblings 10 and 11, so it starts below both. Raising it
    // during a drag and restoring it afterwards then shows in the child order.
    void SetUp() override {
        ComponentFixture::SetUp();
        scene->reorderChild(owner, 3);
        for (int i = 0; i < 2; ++i)
            scene->addChild(eng::Node::create(), 10 + i);
    }
    // Returns the component with its own type, so a subclass can be attached and configured in one
    // expression. Every listed event adds its name to the log, while data keeps only the payload
    // of the latest one and has to be read before the next event.
    template <class T> T* attach(T* c) {
        owner->addComponent(c);
        for (const std::string& name :
             {ComponentTouchBegan, ComponentTouchMove, ComponentTouchMoveALL, ComponentTouchMoveInRect,
              ComponentTouchMoveStand, ComponentTouchEnd, ComponentTouchCancle})
            c->addListners(name, [this, name](ZoComponent*, OperateListner* l) {
                log.names.push_back(name);
                data = l->getData();
            });
        return c;
    }
    // The move type is set before the component is attached to the owner.
    TouchMoveComponent* drag(MoveComponentType type) {
        TouchMoveComponent* c = TouchMoveComponent::create();
        c->setMoveType(type);
        return attach(c);
    }
    EventLog log;
    DynAny data;
};

TEST_F(TouchMoveComponentTest, EveryClassIsMadeByName) {
    for (const char* name : {"TouchMoveComponent", "MoveHideShade"}) {
        DynObject* made = DynObject::createDynObject(name);
        auto* c = dynamic_cast<ZoComponent*>(made);
        ASSERT_NE(c, nullptr) << name;
        EXPECT_EQ(c->getName(), name);
    }
}

// The finger moves once per tick by each of `moves` (x offsets), then holds still: it stands
// `standsWhileMoving` times during the moves and once more when it rests.
struct StandCase {
    const char* what;
    std::vector<float> moves;
    int standsWhileMoving;
};

class StandTest : public TouchMoveComponentTest, public ::testing::WithParamInterface<StandCase> {};

TEST_P(StandTest, StandsOnlyWhenTheFingerStaysWithinFourPointsForTheDelay) {
    drag(MOVE_FREE);
    eng::Vec2 at{200, 300};
    driver.touchDown(0, at);
    for (float dx : GetParam().moves) {
        at.x += dx;
        driver.touchMove(0, at);
        driver.step();
    }
    EXPECT_EQ(log.count(ComponentTouchMoveStand), GetParam().standsWhileMoving) << GetParam().what;
    driver.advance(0.45);
    EXPECT_EQ(log.count(ComponentTouchMoveStand), GetParam().standsWhileMoving + 1) << GetParam().what;
    driver.advance(1.0);
    EXPECT_EQ(log.count(ComponentTouchMoveStand), GetParam().standsWhileMoving + 1) << "one rest, one stand";
    driver.touchUp(0, at);
}

// 18 ticks of jitter by up to 4 points around where the finger went down: 0.3 s, less than the
// stand delay.
const std::vector<float> kJitter{2, -2, 4, -4, 2, -2, 2, -2, 2, -2, 2, -2, 3, -3, 1, -1, 2, -2};

// Joins two move lists for the cases below; the first is taken by value, so kJitter itself is left
// unchanged.
std::vector<float> operator+(std::vector<float> a, const std::vector<float>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<float> times(int n, std::vector<float> moves) {
    std::vector<float> out;
    for (int i = 0; i < n; ++i)
        out = out + moves;
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Drags, StandTest,
    ::testing::Values(StandCase{"jitter for 0.3 s", kJitter, 0},
                      StandCase{"jitter for 0.6 s", kJitter + kJitter, 1},
                      StandCase{"jitter, then a longer move", kJitter + std::vector<float>{10}, 0},
                      StandCase{"a longer move, then jitter for 0.6 s",
                                std::vector<float>{-10} + kJitter + kJitter, 1},
                      // A slow hand in the window: many small moves of a point or two, all one way.
                      StandCase{"a second of one-point moves", times(60, {1}), 0},
                      StandCase{"a second of small moves to and fro, going on", times(30, {3, -1}), 0}));

// The return takes time, and the cancel event marks its end, not the release. A listener can
// therefore rely on the owner being home when it hears the event.
TEST_F(TouchMoveComponentTest, ReleasedOutsideSpringsBackWithoutAnEnd) {
    TouchMoveComponent* c = drag(MOVE_TO_TARGET);
    c->setTarget(ZoRect::create({400, 600, 100, 100}));
    driver.touchDown(0, {200, 300});
    driver.touchMove(0, {260, 330});
    EXPECT_EQ(owner->getLocalZOrder(), TouchMoveComponent::kDragZOrder);
    scene->sortAllChildren();
    EXPECT_EQ(scene->getChildren().back(), owner); // drawn on top while dragged
    driver.touchMove(0, {320, 360});
    driver.touchUp(0, {320, 360});
    EXPECT_FALSE(log.has(ComponentTouchEnd));
    // The offset leads from the drop point back to the origin: (200, 300) - (320, 360) = (-120,
    // -60).
    EXPECT_EQ(c->getBackOffset(), (eng::Vec2{-120, -60}));
    // At 0.1 s the owner is still on its way, and by 0.22 s it has arrived, with its old order
    // restored.
    driver.advance(0.1);
    EXPECT_FALSE(log.has(ComponentTouchCancle));
    EXPECT_NE(owner->getPosition(), (eng::Vec2{200, 300}));
    driver.advance(0.12);
    EXPECT_EQ(owner->getPosition(), (eng::Vec2{200, 300}));
    EXPECT_EQ(owner->getLocalZOrder(), 3);
    scene->sortAllChildren();
    EXPECT_EQ(scene->getChildren()[0], owner); // below its siblings again
    EXPECT_EQ(log.count(ComponentTouchCancle), 1);
    EXPECT_EQ(log.names.back(), ComponentTouchCancle);
}

// Two targets; the owner is dragged by `by` so its centre lands at (200, 300) + by.
// Left and bottom edges of a rectangle count as inside, right and top ones as outside.
struct DropCase {
    const char* what;
    eng::Vec2 by;
    int index; // -1: springs back
};

class DropTest : public TouchMoveComponentTest, public ::testing::WithParamInterface<DropCase> {};

// The centre decides, not the owner's bounds. A hit leaves the owner where it was dropped and
// still raised, and a miss sends it home with a cancel, so exactly one of the two events is
// expected.
TEST_P(DropTest, ReleaseReportsTheTargetIndex) {
    TouchMoveComponent* c = drag(MOVE_TO_TARGET);
    c->setTargets({ZoRect::create({0, 0, 50, 50}), ZoRect::create({300, 300, 100, 100})});
    driver.touchDown(0, {200, 300});
    driver.touchMove(0, eng::Vec2{200, 300} + GetParam().by);
    driver.touchUp(0, eng::Vec2{200, 300} + GetParam().by);
    if (GetParam().index >= 0) {
        EXPECT_EQ(log.count(ComponentTouchEnd), 1) << GetParam().what;
        EXPECT_EQ(data.value<int>(), GetParam().index);
        // The wait outlasts a spring back, so an unwanted return after a hit would be noticed.
        driver.advance(0.5);
        EXPECT_FALSE(log.has(ComponentTouchCancle));
        EXPECT_EQ(owner->getLocalZOrder(), TouchMoveComponent::kDragZOrder); // stays raised
        EXPECT_EQ(owner->getPosition(), (eng::Vec2{200, 300} + GetParam().by));
    } else {
        EXPECT_FALSE(log.has(ComponentTouchEnd)) << GetParam().what;
        driver.advance(0.5);
        EXPECT_EQ(log.count(ComponentTouchCancle), 1);
        EXPECT_EQ(owner->getPosition(), (eng::Vec2{200, 300}));
    }
}

// The second target covers 300..400 on both axes. The left edge case lands at (300, 350) and the
// bottom one at (350, 300), both inside; the right one at (400, 350) and the top one at (350, 400)
// are outside. The first target is hit at (20, 20).
INSTANTIATE_TEST_SUITE_P(
    Targets, DropTest,
    ::testing::Values(DropCase{"inside the second", {150, 50}, 1}, DropCase{"first target", {-180, -280}, 0},
                      DropCase{"left edge", {100, 50}, 1}, DropCase{"bottom edge", {150, 0}, 1},
                      DropCase{"right edge", {200, 50}, -1}, DropCase{"top edge", {150, 100}, -1},
                      DropCase{"nowhere", {0, 300}, -1}));

// No target is set, so both drags spring back. The second starts at (400, 500) but still returns
// to (200, 300): the origin is recorded once, and moving the owner by code doesn't change it.
TEST_F(TouchMoveComponentTest, TheFirstDragFixesTheOrigin) {
    TouchMoveComponent* c = drag(MOVE_TO_TARGET);
    driver.drag({200, 300}, {260, 300}, 0.1);
    driver.advance(0.3);
    EXPECT_EQ(c->getOrnagnalPos(), (eng::Vec2{200, 300}));
    owner->setPosition({400, 500}); // moved by code between two drags
    driver.drag({400, 500}, {300, 500}, 0.1);
    driver.advance(0.3);
    EXPECT_EQ(owner->getPosition(), (eng::Vec2{200, 300}));
    EXPECT_EQ(log.count(ComponentTouchCancle), 2);
}

// A free drag has no way back, so a cancelled touch leaves the owner at (230, 300). The drawing
// order is restored at once, with no time advanced in between.
TEST_F(TouchMoveComponentTest, ACancelledFreeDragRestoresTheOrderAndReportsIt) {
    drag(MOVE_FREE);
    driver.touchDown(0, {200, 300});
    driver.touchMove(0, {230, 300});
    driver.touchCancel(0);
    EXPECT_EQ(owner->getLocalZOrder(), 3);
    EXPECT_EQ(owner->getPosition(), (eng::Vec2{230, 300})); // no return for free drags
    EXPECT_EQ(log.count(ComponentTouchCancle), 1);
}

// A free drag past the screen's edge (640 x 960) leaves kKeptOnScreen points of the piece
// (100 x 100) on the screen, there to be taken again; elsewhere it follows the finger exactly.
TEST_F(TouchMoveComponentTest, AFreeDragKeepsSomeOfThePieceOnTheScreen) {
    drag(MOVE_FREE);
    const float keep = TouchMoveComponent::kKeptOnScreen;
    const struct {
        eng::Vec2 to, at;
    } moves[] = {
        {{900, 1200}, {640 - keep + 50, 960 - keep + 50}},
        {{-300, 150}, {keep - 50, 150}},
        {{640, 20}, {640, 20}}, // over the edge, but more than that still shows
    };
    for (const auto& m : moves) {
        owner->setPosition({200, 300});
        driver.drag({200, 300}, m.to, 0.2);
        EXPECT_EQ(owner->getPosition(), m.at) << "dragged to " << m.to.x << ", " << m.to.y;
    }
}

// The target covers x 100..300 and y 200..400. A move that would take the check area out of it is
// refused as a whole, and the owner keeps its last accepted position.
TEST_F(TouchMoveComponentTest, RestrictedDragFollowsOnlyInsideATarget) {
    TouchMoveComponent* c = drag(MOVE_IN_TARGET);
    c->setTarget(ZoRect::create({100, 200, 200, 200}));
    driver.touchDown(0, {200, 300});
    driver.touchMove(0, {240, 320}); // the anchor jumps under the finger
    EXPECT_EQ(owner->getPosition(), (eng::Vec2{240, 320}));
    driver.touchMove(0, {350, 320}); // check point would leave the target
    EXPECT_EQ(owner->getPosition(), (eng::Vec2{240, 320}));
    // The refused move still counts for ComponentTouchMoveALL, which reports finger movement,
    // whereas ComponentTouchMove counts only moves that the owner followed.
    EXPECT_EQ(log.count(ComponentTouchMove), 1);
    EXPECT_EQ(log.count(ComponentTouchMoveALL), 2);
    // The payload is the finger's step since its previous point, (350, 320) - (240, 320) = (110,
    // 0), although the owner didn't take it.
    EXPECT_EQ(data.value<eng::Vec2>(), (eng::Vec2{110, 0}));

    // A check polygon (centre-relative points) must lie wholly inside the target.
    c->setCheckPolygon(ZoPolygon::create({{-40, -40}, {40, -40}, {40, 40}, {-40, 40}}));
    driver.touchMove(0, {250, 320}); // polygon reaches x = 290: inside
    EXPECT_EQ(owner->getPosition(), (eng::Vec2{250, 320}));
    driver.touchMove(0, {270, 320}); // reaches x = 310: outside
    EXPECT_EQ(owner->getPosition(), (eng::Vec2{250, 320}));
    // The release ends the drag normally even though the last move was refused.
    driver.touchUp(0, {270, 320});
    EXPECT_EQ(log.names.back(), ComponentTouchEnd);
    EXPECT_TRUE(data.empty()); // no payload
}

// The owner follows the finger everywhere, and each move reports the first target in the list that
// holds it. The point (350, 350) lies in both and gives 0, (700, 350) lies in neither and gives
// -1, and (100, 100) lies only in the second and gives 1.
TEST_F(TouchMoveComponentTest, TrackingDragReportsTheTargetOfEachMove) {
    TouchMoveComponent* c = drag(MOVE_TRACK_TARGET);
    c->setTargets({ZoRect::create({300, 300, 100, 100}), ZoRect::create({0, 0, 640, 960})});
    driver.touchDown(0, {200, 300});
    std::vector<int> indices;
    c->addListners(ComponentTouchMoveInRect,
                   [&](ZoComponent*, OperateListner* l) { indices.push_back(l->getData().value<int>()); });
    driver.touchMove(0, {350, 350});
    driver.touchMove(0, {700, 350});
    driver.touchMove(0, {100, 100});
    EXPECT_EQ(indices, (std::vector<int>{0, -1, 1}));
    EXPECT_EQ(owner->getPosition(), (eng::Vec2{100, 100}));
    // The finger lifts far outside both targets, but the end event reports 1, the target at the
    // owner's last position of (100, 100).
    driver.touchUp(0, {700, 1000});
    EXPECT_EQ(data.value<int>(), 1);
}

// MoveHideShade swaps pictures by opacity, hiding the owner and showing its child "moving". The
// child stays visible only because opacity no longer cascades from the owner. With no target set,
// the release springs back, and the swap is undone by the end of the return.
TEST_F(TouchMoveComponentTest, MoveHideShadeShowsTheMovingPictureWhileDragged) {
    eng::Node* moving = eng::Node::create();
    moving->setName("moving");
    moving->setOpacity(0);
    owner->addChild(moving);
    MoveHideShade* c = attach(MoveHideShade::create());
    c->setMoveType(MOVE_TO_TARGET);
    driver.touchDown(0, {200, 300});
    driver.touchMove(0, {260, 300});
    EXPECT_EQ(owner->getOpacity(), 0);
    EXPECT_EQ(moving->getOpacity(), 255);
    EXPECT_FALSE(owner->isCascadeOpacityEnabled());
    driver.touchUp(0, {260, 300});
    driver.advance(0.3);
    EXPECT_EQ(owner->getOpacity(), 255);
    EXPECT_EQ(moving->getOpacity(), 0);
    EXPECT_EQ(log.count(ComponentTouchCancle), 1);
}

// The owner has no child named "moving" here, so hiding it would leave nothing to see during the
// drag.
TEST_F(TouchMoveComponentTest, MoveHideShadeLeavesANodeWithoutItsPicturesAlone) {
    attach(MoveHideShade::create());
    driver.drag({200, 300}, {260, 300}, 0.1);
    EXPECT_EQ(owner->getOpacity(), 255);
}

// Taken from its strip onto a drag layer by its first move, the owner keeps the touch: the
// following moves and the end still reach the component.
TEST_F(TouchMoveComponentTest, MovedToAnotherParentMidDragKeepsTheTouch) {
    TouchMoveComponent* c = drag(MOVE_FREE);
    eng::Node* dragLayer = scene->getChildren().back();
    c->addListners(ComponentTouchMove, [&](ZoComponent*, OperateListner*) {
        if (owner->getParent() == dragLayer) return;
        eng::RefPtr<eng::Node> keep(owner);
        owner->removeFromParent();
        dragLayer->addChild(owner);
    });
    driver.touchDown(0, {200, 300});
    for (int i = 1; i <= 5; ++i)
        driver.touchMove(0, {200.0f + 10 * i, 300});
    driver.touchUp(0, {250, 300});
    EXPECT_EQ(owner->getParent(), dragLayer);
    EXPECT_EQ(log.count(ComponentTouchMove), 5);
    EXPECT_EQ(log.count(ComponentTouchEnd), 1);
    EXPECT_EQ(owner->getPosition(), (eng::Vec2{250, 300}));
}

// A picture of `size` whose pixels are drawn where `drawn(x, y)` holds (x, y from its lower left).
template <class Drawn> eng::Sprite* pictureOf(eng::Size size, Drawn drawn) {
    const int w = static_cast<int>(size.width), h = static_cast<int>(size.height);
    eng::RefPtr<eng::Image> image(eng::Image::create(w, h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (drawn(x, h - 1 - y)) image->setPixel(x, y, {200, 120, 60, 255});
    return eng::Sprite::createWithTexture(eng::Texture::createWithImage(image.get()));
}

// A tool is taken where a finger meets what its picture draws (or a visible picture on it), not on
// the clear parts of its box; a node without a picture is taken anywhere in its box.
TEST_F(TouchMoveComponentTest, ATouchTakesTheToolWhereItsPictureIsDrawn) {
    // A spoon-like picture of 100 x 100 at (150, 250): a bar drawn along its left 30 points, a
    // spoonful of 20 x 20 drawn beside it, outside the box, at (110..130, 260..280).
    eng::Sprite* tool = pictureOf({100, 100}, [](int x, int) { return x < 30; });
    tool->setAnchorPoint({0, 0});
    tool->setPosition({150, 250});
    eng::Sprite* spoonful = pictureOf({20, 20}, [](int, int) { return true; });
    spoonful->setAnchorPoint({0, 0});
    spoonful->setPosition({-40, 10});
    tool->addChild(spoonful);
    scene->addChild(tool, 20);
    TouchMoveComponent* c = TouchMoveComponent::create();
    tool->addComponent(c);
    int taken = 0;
    c->addListners(ComponentTouchBegan, [&](ZoComponent*, OperateListner*) { ++taken; });
    const struct {
        const char* where;
        eng::Vec2 at;
        bool takes;
    } presses[] = {
        {"on the bar", {160, 300}, true},
        {"a fingertip beside the bar", {190, 300}, true},
        {"on the clear part of the box", {220, 300}, false},
        {"on the spoonful outside the box", {120, 270}, true},
        {"beside everything", {80, 300}, false},
    };
    for (const auto& p : presses) {
        taken = 0;
        driver.touchDown(0, p.at);
        driver.touchUp(0, p.at);
        driver.step();
        EXPECT_EQ(taken, p.takes ? 1 : 0) << p.where;
    }
    // The tool's own picture made transparent (its stirring pose shows on a child): only the child counts.
    tool->setOpacity(0);
    taken = 0;
    driver.tap({160, 300});
    driver.tap({120, 270});
    EXPECT_EQ(taken, 1);
    spoonful->setVisible(false);
    driver.tap({120, 270});
    EXPECT_EQ(taken, 1) << "a hidden picture is not there to touch";

    // A node without a picture: the whole box.
    taken = 0;
    drag(MOVE_FREE)->addListners(ComponentTouchBegan, [&](ZoComponent*, OperateListner*) { ++taken; });
    driver.tap({245, 345});
    EXPECT_EQ(taken, 1);
}

} // namespace
