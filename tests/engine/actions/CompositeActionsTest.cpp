// Time boundaries of sequences, spawns and repeats, stepped by the director at 1/60 s.
#include "ActionFixture.h"

#include <functional>

using namespace eng;
using eng::test::ActionFixture;

namespace {
// Checks on which tick, and at which exact value, combined actions pass from one part to the next.
// Durations are turned into ticks by multiplying by 60, and the results are compared with tick
// numbers noted by callbacks, with tickUntilIdle() counts or with the node's state. Time a part
// does not use goes to the next one, so a total is rounded up to whole ticks once, not part by
// part. Actions are built and started before the next tick, since a tick drains the pool that
// holds new ones.
struct CompositeActions : ActionFixture {};
} // namespace

TEST_F(CompositeActions, SequenceOfPointFourAndPointSixEndsOnTheSixtiethTickExactlyOnTarget) {
    std::vector<int> calls;
    // Copied from inside the sequence, because by the end of that tick the second move may already
    // have shifted the node a little.
    Vec2 atFirstEnd;
    node->setPosition(0, 0);
    node->runAction(Sequence::create(MoveTo::create(0.4, {40, 0}), recordTick(calls),
                                     CallFunc::create([&] { atFirstEnd = node->getPosition(); }),
                                     MoveTo::create(0.6, {100.3f, 7.1f}), recordTick(calls)));
    tick(24);
    EXPECT_EQ(atFirstEnd, (Vec2{40, 0})); // the first part ends exactly, then the second begins
    // 24 and 35 make 59 ticks, one short of the 60 that 0.4 s and 0.6 s add up to.
    tick(35);
    EXPECT_NE(node->getPosition(), (Vec2{100.3f, 7.1f}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    tick(1);
    EXPECT_EQ(node->getPosition(), (Vec2{100.3f, 7.1f}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // The calls run on the tick the action before them ends.
    EXPECT_EQ(calls, (std::vector<int>{24, 60}));
}

TEST_F(CompositeActions, TimeLeftOverByOnePartStartsTheNextInTheSameTick) {
    // 0.01 s of delay leaves 1/60 - 0.01 s of the first tick to the move.
    node->setPosition(0, 0);
    // The first tick leaves about 0.00667 s of its 0.01667 s to the move. That is 6.67 % of 0.1 s,
    // so x is about 6.67.
    node->runAction(Sequence::create(DelayTime::create(0.01), MoveBy::create(0.1, {100, 0})));
    tick(1);
    const double used = 1.0 / 60.0 - 0.01;
    EXPECT_NEAR(node->getPositionX(), 100 * used / 0.1, 1e-3);
}

struct Boundary {
    const char* name;
    std::vector<double> parts; // durations of a sequence of delays
    int expectedTicks;
};

TEST_F(CompositeActions, SequencesEndOnTheTickTheirTotalIsReached) {
    // Three parts of 0.01 s make 1.8 ticks and so end on the second; rounding each part up would
    // take three. Seven of 0.1 s must end on tick 42 even though 0.1 has no exact binary form. A
    // sequence of zero length still needs one tick to be stepped and found done.
    const Boundary cases[] = {
        {"0.4 + 0.6", {0.4, 0.6}, 60},
        {"three of 0.01", {0.01, 0.01, 0.01}, 2},
        {"0.25 + 0 + 0.25", {0.25, 0, 0.25}, 30},
        {"seven of 0.1", {0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1}, 42},
        {"only zero", {0, 0}, 1},
    };
    for (const Boundary& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<FiniteTimeAction*> parts;
        for (double d : c.parts)
            parts.push_back(DelayTime::create(d));
        node->runAction(Sequence::create(parts));
        EXPECT_EQ(tickUntilIdle(), c.expectedTicks);
    }
}

TEST_F(CompositeActions, NullEntriesOfASequenceAreLeftOut) {
    std::vector<int> calls;
    // Five entries are given, but just the delay and the callback count towards size(). The nulls
    // must not cut the list short either, as the callback stands behind two of them.
    auto* seq = Sequence::create({nullptr, DelayTime::create(0.1), nullptr, recordTick(calls), nullptr});
    EXPECT_EQ(seq->size(), 2u);
    node->runAction(seq);
    EXPECT_EQ(tickUntilIdle(), 6);
    EXPECT_EQ(calls, (std::vector<int>{6}));
}

TEST_F(CompositeActions, InstantsAtTheStartAndInARowRunOnTheFirstTick) {
    std::vector<int> calls;
    // The three leading instants use up no time, so the delay starts within the first tick and
    // ends on tick 30, not 31.
    node->runAction(Sequence::create(recordTick(calls), Hide::create(), recordTick(calls),
                                     DelayTime::create(0.5), Show::create(), recordTick(calls)));
    tick(1);
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(calls, (std::vector<int>{1, 1}));
    tick(29);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(calls, (std::vector<int>{1, 1, 30}));
}

TEST_F(CompositeActions, RepeatOfNHalfSecondsEndsAtNHalfSeconds) {
    for (unsigned n : {1u, 2u, 5u}) {
        SCOPED_TRACE(n);
        // The moves are relative, so without this reset the distance of one round would be added
        // to the next.
        node->setPosition(0, 0);
        std::vector<int> calls;
        node->runAction(Repeat::create(Sequence::create(MoveBy::create(0.5, {10, 0}), recordTick(calls)), n));
        EXPECT_EQ(tickUntilIdle(), static_cast<int>(30 * n));
        EXPECT_EQ(node->getPositionX(), 10.0f * n);
        // An assertion that ends the test, since calls.front() below needs at least one entry. For
        // n = 5 the calls lie 0, 30, 60, 90 and 120 ticks after the first.
        ASSERT_EQ(calls.size(), n);
        for (unsigned k = 0; k < n; ++k)
            EXPECT_EQ(calls[k] - calls.front(), static_cast<int>(30 * k));
        // recordTick() reads this counter, so it goes back to 0 for the next repeat to number its
        // ticks from 1.
        ticks = 0;
    }
}

TEST_F(CompositeActions, RepeatOfAnInstantRunsAllTimesInOneTick) {
    int calls = 0;
    // A round without duration leaves the whole tick to the next one, so all four fit into a
    // single tick.
    node->runAction(Repeat::create(CallFunc::create([&] { ++calls; }), 4));
    EXPECT_EQ(tickUntilIdle(), 1);
    EXPECT_EQ(calls, 4);
}

TEST_F(CompositeActions, RepeatForeverDoesNotDriftOverManyRounds) {
    // 0.07 s is 4.2 ticks: a repeat that dropped each round's leftover would take 5 ticks a round.
    int calls = 0;
    node->runAction(
        RepeatForever::create(Sequence::create(DelayTime::create(0.07), CallFunc::create([&] { ++calls; }))));
    tick(6000); // 100 s
    // 100 s / 0.07 s is 1428.57, hence 1428 whole rounds. At 5 ticks a round there would be just
    // 1200.
    EXPECT_EQ(calls, 1428);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(CompositeActions, RepeatForeverOfSomethingWithoutDurationRunsItOncePerTick) {
    int calls = 0;
    auto count = [&] { return CallFunc::create([&] { ++calls; }); };
    struct Case {
        const char* name;
        std::function<FiniteTimeAction*()> make; // made when run: a tick drains the pool
        int callsPerTick;
    };
    const Case cases[] = {
        {"an instant", count, 1},
        {"a sequence of instants", [&] { return Sequence::create(count(), count()); }, 2},
        {"an empty sequence", [] { return Sequence::create(std::vector<FiniteTimeAction*>{}); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls = 0;
        // A round that takes no time never uses up the tick, so an endless repeat that went on
        // while time was left would hang here. It has to stop after one round per tick.
        node->runAction(RepeatForever::create(c.make()));
        tick(10);
        EXPECT_EQ(calls, 10 * c.callsPerTick);
        EXPECT_EQ(node->getNumberOfRunningActions(), 1u); // never done
        // The repeat does not end by itself, and it would go on adding to calls during the next
        // case.
        node->stopAllActions();
    }
}

TEST_F(CompositeActions, RepeatedSequenceStaysTheInnerActionWhileItsPartsRunInTurn) {
    // Where a part ends on the tick the next starts, the next has moved a hair already (the
    // ticks' sum overshoots 0.5 s by far less than the tolerance).
    auto expectAt = [&](Vec2 p) {
        EXPECT_NEAR(node->getPositionX(), p.x, 1e-4f);
        EXPECT_NEAR(node->getPositionY(), p.y, 1e-4f);
    };
    auto* sequence = Sequence::create(MoveBy::create(0.5, {10, 0}), MoveBy::create(0.5, {0, 10}));
    RefPtr<RepeatForever> repeat = RepeatForever::create(sequence); // kept for its reverse below
    // The repeat must hold the sequence itself, not a copy or a wrapper around it.
    EXPECT_EQ(repeat->getInnerAction(), sequence);
    node->setPosition(0, 0);
    node->runAction(repeat);
    tick(60);
    expectAt({10, 10});
    // 60 of these ticks are a full second round, which leads to (20, 20). The other 15 are half of
    // the first move, which adds 5 to x.
    tick(75);
    expectAt({25, 20});

    // The reverse repeats the reversed sequence: down first, then left.
    node->stopAllActions();
    node->setPosition(0, 0);
    auto* back = repeat->reverse();
    // Ends the test on null, because back is dereferenced right after.
    ASSERT_NE(back, nullptr);
    EXPECT_NE(dynamic_cast<Sequence*>(back->getInnerAction()), nullptr);
    node->runAction(back);
    tick(30);
    expectAt({0, -10});
    tick(30);
    expectAt({-10, -10});
}

TEST_F(CompositeActions, SpawnLastsAsLongAsItsLongestPartAndEndsEveryPartExactly) {
    node->setPosition(0, 0);
    node->runAction(
        Spawn::create(MoveTo::create(0.5, {33.3f, 1}), RotateTo::create(1.0, 45), FadeTo::create(0.2, 9)));
    // The parts last 12, 30 and 60 ticks. The fade ends here, the move 18 ticks later, and the
    // rotation is then left alone with the remaining 30.
    tick(12);
    EXPECT_EQ(node->getOpacity(), 9);
    tick(18);
    EXPECT_EQ(node->getPosition(), (Vec2{33.3f, 1}));
    EXPECT_NE(node->getRotation(), 45.0f);
    EXPECT_EQ(tickUntilIdle(), 30);
    EXPECT_EQ(node->getRotation(), 45.0f);
}

TEST_F(CompositeActions, RelativeMovesInASpawnAddUp) {
    node->setPosition(10, 10);
    // Both parts change the position, so each has to add its own share. If each wrote its start
    // plus its own offset, the later one would wipe out the other. Halfway, y is the start 10,
    // plus 25 of the way up, plus the jump's peak of 30.
    node->runAction(Spawn::create(MoveBy::create(1.0, {100, 0}), JumpBy::create(1.0, {0, 50}, 30, 1)));
    tick(30);
    EXPECT_NEAR(node->getPositionX(), 60, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 10 + 25 + 30, 1e-3);
    tickUntilIdle();
    EXPECT_EQ(node->getPosition(), (Vec2{110, 60}));
}

TEST_F(CompositeActions, EasedSequenceReachesEveryPartsEnd) {
    node->setPosition(0, 0);
    node->runAction(
        EaseSineInOut::create(Sequence::create(MoveTo::create(0.5, {50, 0}), MoveTo::create(0.5, {50, 50}))));
    // Easing changes the pace within the second, not its length, so the count stays at 60.
    EXPECT_EQ(tickUntilIdle(), 60);
    EXPECT_EQ(node->getPosition(), (Vec2{50, 50}));
}

TEST_F(CompositeActions, ReversedSequencePlaysTheReversedPartsBackwards) {
    node->setPosition(0, 0);
    auto* seq =
        Sequence::create(MoveBy::create(0.5, {100, 0}), DelayTime::create(0.1), MoveBy::create(0.5, {0, 40}));
    // The way out takes 66 ticks. The way back starts with the reverse of the last move, 30 ticks
    // down by 40, which ends on tick 96; then come the delay and the move left, up to tick 132.
    node->runAction(Sequence::create(seq, seq->reverse()));
    tick(96); // out (1.1 s), then the first part of the way back: down again
    EXPECT_EQ(node->getPosition(), (Vec2{100, 0}));
    tickUntilIdle();
    EXPECT_EQ(node->getPosition(), (Vec2{0, 0}));
    // A part without a reverse makes the whole irreversible.
    EXPECT_EQ(Sequence::create(MoveTo::create(1, {}), DelayTime::create(1))->reverse(), nullptr);
}

TEST_F(CompositeActions, ClonesRunLikeTheOriginalAndIndependently) {
    Node* other = Node::create();
    scene->addChild(other);
    auto* original =
        Sequence::create(MoveBy::create(0.3, {30, 0}), Repeat::create(RotateBy::create(0.1, 10), 3));
    node->runAction(original);
    // Cloned after the original was started. The clone needs parts of its own, because a part has
    // one target and could not serve two nodes at once.
    other->runAction(original->clone());
    // Both need 0.3 s plus three times 0.1 s, 36 ticks, so they are finished by then.
    tick(60);
    EXPECT_EQ(node->getPosition(), other->getPosition());
    EXPECT_EQ(node->getRotation(), 30.0f);
    EXPECT_EQ(other->getRotation(), 30.0f);
}

namespace {
// A part that stops every action of its node when it is stopped itself (at its end).
class StopsAllWhenStopped : public ActionInterval {
public:
    static StopsAllWhenStopped* create(double duration) {
        return autoreleased(new StopsAllWhenStopped(duration));
    }
    StopsAllWhenStopped* clone() const override { return create(_duration); }
    void update(float) override {}
    void stop() override {
        // Read before the base stop(), so that the node is still at hand if that call clears
        // _target. The null check covers a stop without a target.
        Node* target = _target;
        ActionInterval::stop();
        // This also ends the sequence that is just stopping this part, so the sequence is stopped
        // from within its own step.
        if (target) target->stopAllActions();
    }

private:
    explicit StopsAllWhenStopped(double duration) { initWithDuration(duration); }
};
} // namespace

TEST_F(CompositeActions, SequenceStoppedByAFinishingPartStartsNoFurtherPart) {
    std::vector<int> ran;
    node->runAction(Sequence::create(StopsAllWhenStopped::create(0.1), recordTick(ran)));
    node->runAction(
        RepeatForever::create(Sequence::create(StopsAllWhenStopped::create(0.1), recordTick(ran))));
    // The parts end on tick 6. Both actions share the node, so the first part to finish takes down
    // the other action as well, including the repeat that would never end by itself.
    tick(30);
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}
