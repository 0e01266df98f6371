// The gesture item: a one-finger gesture told a move or a turn from its first samples, two
// fingers turning and resizing within the scale limits, the limit area and the move rectangle,
// and fingers whose end never arrived.
#include "ItemFixture.h"

#include "common/decoration/MultiSprite.h"

#include "engine/events/EventDispatcher.h"

#include <cmath>

namespace {

using eng::Vec2;

// The item's starting position. With a 100 x 100 picture centred here, its corners lie at x 270
// and 370 and y 430 and 530, the numbers the limit tests build on.
constexpr Vec2 kCentre{320, 480};

// Puts one 100 x 100 item in the scene, so that tests can either send fingers through the driver
// or call the item's own move, rote and scale directly.
class MultiSpriteTest : public ItemFixture {
protected:
    // Multi-touch is switched on for the pinch and turn tests, which need a second finger. The
    // tick at the end runs with the item already in the scene, before a test sends its first
    // touch.
    void SetUp() override {
        ItemFixture::SetUp();
        eng::Director::getInstance()->getOpenGLView().setMultipleTouchEnabled(true);
        item = Mip::MultiSprite::createWithTex(pictureOfSize({100, 100}));
        item->setPosition(kCentre);
        scene->addChild(item);
        driver.step();
    }
    // One move per tick through the points, finger `id` already down.
    void moveThrough(int id, const std::vector<Vec2>& points) { driver.touchMove(id, points); }
    // Points on a circle about the item's centre, from `fromDegrees`, `stepDegrees` apart.
    static std::vector<Vec2> arc(float radius, float fromDegrees, float stepDegrees, int count) {
        std::vector<Vec2> points;
        // Counts from 1, so the starting angle itself is left out: arc(45, 0, 10, 7) gives 10 to
        // 70 degrees, and a following arc(45, 70, 10, 3) goes on with 80, 90 and 100 without a
        // repeated point.
        for (int i = 1; i <= count; ++i) {
            const float a = (fromDegrees + stepDegrees * i) * 3.14159265f / 180;
            points.push_back(kCentre + Vec2{radius * std::cos(a), radius * std::sin(a)});
        }
        return points;
    }
    Mip::MultiSprite* item = nullptr;
};

// ---- one finger ----------------------------------------------------------------------------

TEST_F(MultiSpriteTest, AFingerNearTheCentreMovesTheItemFromItsSecondMove) {
    driver.touchDown(0, kCentre);
    moveThrough(0, {kCentre + Vec2{10, 0}});
    EXPECT_EQ(item->getMode(), Mip::MultiSprite::MODE_MOVE);
    EXPECT_EQ(item->getPosition(), kCentre) << "the first move only classifies";
    moveThrough(0, {kCentre + Vec2{20, 0}, kCentre + Vec2{30, 5}});
    // The classifying move ended at (10, 0) and the last at (30, 5), so the item has gone by their
    // difference, (20, 5), not by the whole way from the touch.
    EXPECT_TRUE(item->getPosition().fuzzyEquals(kCentre + Vec2{20, 5}));
    driver.touchUp(0, kCentre + Vec2{30, 5});
}

TEST_F(MultiSpriteTest, AStraightLineFromTheEdgeMovesOnlyFromTheEighthMoveAndCatchesUp) {
    const Vec2 start = kCentre + Vec2{30, 0};
    driver.touchDown(0, start);
    std::vector<Vec2> line;
    // line[0] is 5 from the touch and line[8] is 45; the tests below depend on these indexes.
    for (int i = 1; i <= 9; ++i)
        line.push_back(start + Vec2{5.0f * i, 0});
    moveThrough(0, std::vector<Vec2>(line.begin(), line.begin() + 7));
    EXPECT_EQ(item->getMode(), Mip::MultiSprite::MODE_MOVE);
    EXPECT_EQ(item->getPosition(), kCentre) << "six samples, then the classifying move: no change";
    moveThrough(0, {line[7]});
    // line[7] is 40 from the touch and line[0] is 5, which leaves 35: the way is counted from the
    // first move, not from where the finger went down.
    EXPECT_TRUE(item->getPosition().fuzzyEquals(kCentre + Vec2{35, 0}))
        << "the whole way since the first sample";
    moveThrough(0, {line[8]});
    EXPECT_TRUE(item->getPosition().fuzzyEquals(kCentre + Vec2{40, 0}));
    driver.touchUp(0, line[8]);
}

TEST_F(MultiSpriteTest, AFingerDrawingACircleAroundTheItemTurnsItWithoutMovingIt) {
    driver.touchDown(0, kCentre + Vec2{45, 0});
    moveThrough(0, arc(45, 0, 10, 7)); // six samples and the move that classifies them
    ASSERT_EQ(item->getMode(), Mip::MultiSprite::MODE_TURN);
    EXPECT_FLOAT_EQ(item->getRotation(), 0);
    // Goes on from 70 degrees, where the classifying move ended, to 100. Only these 30 degrees
    // turn the item; the first 70 are not made up for.
    moveThrough(0, arc(45, 70, 10, 3));
    // Counter-clockwise on the screen is a negative rotation (rotations turn clockwise).
    EXPECT_NEAR(item->getRotation(), -30, 0.01);
    EXPECT_EQ(item->getPosition(), kCentre);
    // With a step of 0 the arc is a single point at 100 degrees, so the finger lifts where its
    // last move left it.
    driver.touchUp(0, arc(45, 100, 0, 1).back());
}

// ---- two fingers ----------------------------------------------------------------------------

struct PinchCase {
    const char* name;
    float minScale;
    float maxScale;
    float spreadTo; // the moving finger's x offset from the centre (the other stays at -20)
    // The expected scale, starting from 1 with the fingers 40 apart.
    float scale;
};

class MultiSpritePinch : public MultiSpriteTest, public ::testing::WithParamInterface<PinchCase> {};

TEST_P(MultiSpritePinch, ResizesByTheChangeOfDistanceWithinTheLimits) {
    const PinchCase& c = GetParam();
    item->setMinScale(c.minScale);
    item->setMaxScale(c.maxScale);
    driver.touchDown(0, kCentre + Vec2{20, 0});
    driver.touchDown(1, kCentre - Vec2{20, 0});
    // The other finger stays at -20, so the new distance is spreadTo + 20: 60 makes it 80, which
    // is 40 more than at the start, and -10 makes it 10, which is 30 less.
    moveThrough(0, {kCentre + Vec2{c.spreadTo, 0}});
    EXPECT_NEAR(item->getScale(), c.scale, 1e-4);
    EXPECT_FLOAT_EQ(item->getRotation(), 0);
    EXPECT_EQ(item->getPosition(), kCentre) << "two fingers never move the item";
    driver.touchUp(0, kCentre);
    driver.touchUp(1, kCentre);
}

// The diagonal of the 100 x 100 picture, about 141.4. A change of distance divided by it is the
// change of scale.
const float kDiagonal = std::sqrt(2.0f) * 100;

// The refused cases would give about 1.71 against 1.56 (100 more), 0.79 against 0.9 (30 less) and
// 1.28 against 1 (40 more). In each the scale keeps its old value of 1.
INSTANTIATE_TEST_SUITE_P(Cases, MultiSpritePinch,
                         ::testing::Values(
                             // 40 more between the fingers: scale + 40 / diagonal.
                             PinchCase{"Grows", 0.5f, 1.56f, 60, 1 + 40 / kDiagonal},
                             // Past the largest scale: left as it is, not put at the limit.
                             PinchCase{"TooLargeStays", 0.5f, 1.56f, 120, 1},
                             PinchCase{"Shrinks", 0.5f, 1.56f, -10, 1 - 30 / kDiagonal},
                             PinchCase{"BelowTheSmallestStays", 0.9f, 1.56f, -10, 1},
                             PinchCase{"TheDefaultLargestIsOne", 0.5f, 1.0f, 60, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MultiSpriteTest, TwoFingersTurnTheItemTheWayTheyGoRound) {
    item->setMinScale(0.1f);
    const Vec2 b = kCentre - Vec2{40, 0};
    driver.touchDown(0, kCentre + Vec2{40, 0});
    driver.touchDown(1, b);
    // The first finger goes 30 degrees clockwise about the second, at the same distance.
    const float a = -30 * 3.14159265f / 180;
    // The radius of 80 is the distance the fingers started with, so the scale must stay 1 and only
    // the turn shows. With y pointing up, the negative angle is clockwise, hence a rotation of
    // +30.
    moveThrough(0, {b + Vec2{80 * std::cos(a), 80 * std::sin(a)}});
    EXPECT_NEAR(item->getRotation(), 30, 0.01);
    EXPECT_NEAR(item->getScale(), 1, 1e-4);
    driver.touchUp(0, kCentre);
    driver.touchUp(1, b);
}

// ---- limits ---------------------------------------------------------------------------------

TEST_F(MultiSpriteTest, ACentreCheckPointMovesUpToTheLimitsEdgeAndAThirdFingerChangesNothing) {
    item->setLimit(ZoRect::create({250, 400, 150, 200})); // x from 250 to 400
    // One check point, the middle of the picture, so the limit is tested against the centre alone
    // and not the corners.
    item->setPolygon(ZoPolygon::create({{50, 50}}));
    driver.touchDown(0, kCentre);
    moveThrough(0, {kCentre + Vec2{5, 0}});
    // The first move classified the gesture; these go on in steps of 20. The item reaches 340, 360
    // and 380, and the fourth step would put it on 400, the edge.
    for (int i = 1; i <= 6; ++i)
        moveThrough(0, {kCentre + Vec2{5.0f + 20 * i, 0}});
    EXPECT_FLOAT_EQ(item->getPositionX(), 380) << "a step onto the right edge (outside) is refused";
    driver.touchUp(0, kCentre);

    driver.touchDown(0, item->getPosition() + Vec2{-10, 0});
    driver.touchDown(1, item->getPosition() + Vec2{10, 0});
    const Vec2 at = item->getPosition();
    // Two fingers already hold the item, so this one is not counted, and its moves must not be
    // taken for either of theirs.
    driver.touchDown(2, at);
    moveThrough(2, {at + Vec2{30, 30}, at + Vec2{-40, 10}});
    EXPECT_EQ(item->getPosition(), at);
    EXPECT_FLOAT_EQ(item->getScale(), 1);
    EXPECT_FLOAT_EQ(item->getRotation(), 0);
    EXPECT_EQ(item->fingerCount(), 2);
}

TEST_F(MultiSpriteTest, TurnsAndResizesThatWouldTakeACheckPointOutOfTheLimitAreRefused) {
    // Leaves room for the growth tried below, about 1.35, so that only the area can refuse it.
    item->setMaxScale(2);
    item->setLimit(ZoRect::create({265, 425, 110, 110})); // just around the picture's corners
    // The sides of the area are 55 from the centre. Turned by 45 degrees, the corners would reach
    // about 70.7 along the axes.
    item->rote(45);
    EXPECT_FLOAT_EQ(item->getRotation(), 0) << "the corners would turn out of the limit";
    // Half a side would grow from 50 to about 67.7, again past 55.
    item->scale(50);
    EXPECT_FLOAT_EQ(item->getScale(), 1) << "the corners would grow out of the limit";
    item->scale(-20);
    EXPECT_NEAR(item->getScale(), 1 - 20 / kDiagonal, 1e-5);
}

TEST_F(MultiSpriteTest, TheCentreStaysInTheMoveRect) {
    // Allows a centre with x from 300 to 340 and y from 0 to 960.
    item->setMoveRect({300, 0, 40, 960});
    item->move({30, 0});
    EXPECT_FLOAT_EQ(item->getPositionX(), 320) << "350 lies right of the move rect";
    item->move({15, 0});
    EXPECT_FLOAT_EQ(item->getPositionX(), 335);
    item->move({0, -100});
    EXPECT_FLOAT_EQ(item->getPositionY(), 380) << "only the direction of the move is tested per axis";
}

// ---- lifecycle --------------------------------------------------------------------------------

TEST_F(MultiSpriteTest, AFingerLiftedWhileInputWasOffIsLetGo) {
    eng::EventDispatcher* dispatcher = eng::Director::getInstance()->getEventDispatcher();
    driver.touchDown(0, kCentre);
    // With the dispatcher off the item never hears finger 0 go up and still holds it when finger 1
    // comes down. Were it kept, the count would be 2 and a one-finger move would no longer work.
    dispatcher->setEnabled(false); // as while an item flies in
    driver.touchUp(0, kCentre);
    dispatcher->setEnabled(true);
    driver.touchDown(1, kCentre);
    EXPECT_EQ(item->fingerCount(), 1);
    // The move to 4 classifies and the one to 14 moves the item, by the 10 between them.
    moveThrough(1, {kCentre + Vec2{4, 0}, kCentre + Vec2{14, 0}});
    EXPECT_TRUE(item->getPosition().fuzzyEquals(kCentre + Vec2{10, 0})) << "one finger moves it again";
    driver.touchUp(1, kCentre);
}

TEST_F(MultiSpriteTest, ADisabledItemHearsNoFingerAndResetPutsItBackUnturned) {
    item->setEnable(false);
    driver.touchDown(0, kCentre);
    EXPECT_EQ(item->fingerCount(), 0);
    driver.touchUp(0, kCentre);
    item->setEnable(true);

    // The default largest scale of 1 would refuse the growth below, and the reset would have no
    // scale to undo.
    item->setMaxScale(1.5f);
    driver.touchDown(0, kCentre); // the first touch of its life saves its place
    driver.touchUp(0, kCentre);
    item->move({40, 20});
    item->rote(25);
    item->scale(30);
    item->resetSprite();
    EXPECT_EQ(item->getPosition(), kCentre);
    EXPECT_FLOAT_EQ(item->getRotation(), 0);
    EXPECT_FLOAT_EQ(item->getScale(), 1);
}

} // namespace
