// Ownership and control of running actions: tags, pausing, and nodes that go
// away (removed by others, or by their own action) while an action runs.
#include "ActionFixture.h"

#include "engine/actions/ActionManager.h"

using namespace eng;
using eng::test::ActionFixture;

namespace {
// Checks who owns a running action and what can end it early: its tag, a pause, the loss of its
// node, or a callback that edits the action list during a step. The tests start actions on nodes
// of the fixture's scene, advance by whole ticks, and compare node state with the running counts
// kept per node and by the manager. A tick also drains the pool, so after the first one a node
// lives on through its parent or a RefPtr. That is why the removal tests tick before they count
// references.
struct ActionManaging : ActionFixture {
    ActionManager& manager() { return *Director::getInstance()->getActionManager(); }
    // Hands back the same action, so that it can be tagged inside the runAction() call, before it
    // starts to run.
    Action* tagged(Action* a, int tag) {
        a->setTag(tag);
        return a;
    }
};
} // namespace

TEST_F(ActionManaging, StopByTagStopsOnlyThatTag) {
    node->runAction(tagged(MoveBy::create(1, {60, 0}), 1));
    node->runAction(tagged(RotateBy::create(1, 60), 2));
    node->runAction(tagged(ScaleTo::create(1, 3), 1));
    tick(30);
    node->stopActionByTag(1); // the first with the tag
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    EXPECT_NE(node->getActionByTag(1), nullptr);
    node->stopAllActionsByTag(1);
    EXPECT_EQ(node->getActionByTag(1), nullptr);
    // Values taken halfway through the move and the scaling. If a stopped action were stepped once
    // more while the rotation runs to its end, the exact comparisons below would fail.
    const float x = node->getPositionX(), scale = node->getScaleX();
    tickUntilIdle();
    EXPECT_EQ(node->getPositionX(), x);
    EXPECT_EQ(node->getScaleX(), scale);
    EXPECT_EQ(node->getRotation(), 60);
}

TEST_F(ActionManaging, PausedTargetHoldsStillAndResumesWhereItWas) {
    // The second node is a control: it shows that the pause holds one target and not the whole
    // manager.
    Node* other = Node::create();
    scene->addChild(other);
    node->setPosition(0, 0);
    node->runAction(MoveTo::create(1, {60, 0}));
    other->runAction(MoveTo::create(1, {60, 0}));
    tick(30);
    node->pause();
    EXPECT_TRUE(manager().isTargetPaused(node));
    tick(60);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    EXPECT_EQ(other->getPositionX(), 60); // the other target ran on
    node->resume();
    // 30 ticks before the pause and 29 after it make 59 of the 60 the move needs, so it must still
    // be running. If paused time counted, it would have ended already.
    tick(29);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    tick(1);
    EXPECT_EQ(node->getPositionX(), 60);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManaging, ActionRunOnANodeBeforeItEntersWaitsForTheScene) {
    // No parent holds this node yet and the ticks below drain the pool, so the RefPtr is what
    // keeps it alive until addChild().
    RefPtr<Node> loose = Node::create();
    loose->runAction(MoveTo::create(0.5, {10, 0}));
    // Twice the time the move needs; x stays at 0 because the action's time does not pass outside
    // the scene.
    tick(60);
    EXPECT_EQ(loose->getPositionX(), 0);
    scene->addChild(loose);
    tick(30);
    EXPECT_EQ(loose->getPositionX(), 10);
}

TEST_F(ActionManaging, NodeRemovedAndDestroyedMidActionTakesItsActionsAlong) {
    // Counts are compared with this start value, so the test does not depend on what else the
    // manager runs.
    const std::size_t before = manager().getNumberOfRunningActions();
    std::size_t live = 0;
    {
        Node* doomed = Node::create();
        scene->addChild(doomed);
        doomed->runAction(Sequence::create(MoveBy::create(1, {10, 0}), CallFunc::create([] { FAIL(); })));
        tick(10);
        EXPECT_EQ(manager().getNumberOfRunningActions(), before + 1);
        // Read after the ticks have drained the pool, so that the drop checked below comes from
        // the removal. After that, doomed must not be used again.
        live = Ref::liveCount();
        doomed->removeFromParent(); // the parent held the last reference
    }
    EXPECT_LT(Ref::liveCount(), live);
    EXPECT_EQ(manager().getNumberOfRunningActions(), before);
    // Longer than the 1 s move, so a sequence that had survived its node would reach the failing
    // callback.
    tick(120);
}

TEST_F(ActionManaging, NodeThatRemovesItselfInsideASequence) {
    struct Case {
        const char* name;
        bool cleanup;
        bool keptElsewhere;
        bool restRuns; // the rest of the sequence carries on in the same tick
    };
    // The rest of the sequence runs just where two things hold: the removal leaves the node's
    // actions alone, and something besides the parent keeps the node alive.
    const Case cases[] = {
        {"RemoveSelf with cleanup", true, false, false},
        {"RemoveSelf with cleanup, node kept", true, true, false},
        {"RemoveSelf without cleanup, node destroyed", false, false, false},
        {"RemoveSelf without cleanup, node kept", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* self = Node::create();
        RefPtr<Node> keeper = c.keptElsewhere ? self : nullptr;
        scene->addChild(self);
        int after = 0;
        self->runAction(Sequence::create(MoveBy::create(0.2, {5, 0}), RemoveSelf::create(c.cleanup),
                                         CallFunc::create([&] { ++after; })));
        // 0.2 s is 12 ticks. After 11 nothing has followed the move; on the 12th the move ends,
        // and the removal and the callback, which take no time, can share that tick.
        tick(11);
        EXPECT_EQ(after, 0);
        tick(1);
        EXPECT_EQ(scene->getChildrenCount(), 1u); // only the fixture's node is left
        EXPECT_EQ(after, c.restRuns ? 1 : 0);
        // Further ticks show that the callback is neither run late nor run a second time.
        tick(30);
        EXPECT_EQ(after, c.restRuns ? 1 : 0);
        if (keeper) {
            EXPECT_EQ(keeper->getNumberOfRunningActions(), 0u);
        }
    }
}

TEST_F(ActionManaging, CallbackThatRemovesItsNodeEndsTheSequence) {
    Node* self = Node::create();
    scene->addChild(self);
    bool removed = false, ranOn = false;
    // The callback writes to removed after its node has left the scene, so the callable must
    // outlive the removal it caused. The delay ends on tick 6, well within the 60 ticks below.
    self->runAction(Sequence::create(DelayTime::create(0.1), CallFunc::create([&] {
                                         self->removeFromParent();
                                         removed = true;
                                     }),
                                     MoveBy::create(0.5, {1, 1}), CallFunc::create([&] { ranOn = true; })));
    // A second action of the same node, after the sequence in the list, must not be stepped.
    self->runAction(CallFunc::create([] {}));
    tick(60);
    EXPECT_TRUE(removed);
    EXPECT_FALSE(ranOn);
    // The manager's total equals the count of the fixture's own node, so the removed node left no
    // entry behind.
    EXPECT_EQ(manager().getNumberOfRunningActions(), node->getNumberOfRunningActions());
}

TEST_F(ActionManaging, ActionsMayStopAndStartActionsWhileBeingStepped) {
    Action* victim = node->runAction(MoveBy::create(1, {100, 0}));
    int started = 0;
    node->runAction(Sequence::create(DelayTime::create(0.1), CallFunc::create([&] {
                                         node->stopAction(victim);
                                         node->runAction(CallFunc::create([&] { ++started; }));
                                     })));
    // 0.1 s is 6 ticks, so the callback stops the move and adds the new action on the last of
    // these.
    tick(6);
    const float x = node->getPositionX();
    EXPECT_EQ(started, 0); // added during the tick: runs from the next one
    tick(1);
    EXPECT_EQ(started, 1);
    tick(10);
    EXPECT_EQ(node->getPositionX(), x);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManaging, StoppingEverythingFromACallbackAndStartingAgain) {
    node->setPosition(0, 0);
    node->runAction(MoveBy::create(1, {100, 0}));
    // 30 ticks of delay and 30 for the new move give the 60 expected. stopAllActions() also stops
    // the sequence whose callback is calling it. The first move lasts 60 ticks too, so it is the
    // final position, not the count, that shows it was stopped.
    node->runAction(Sequence::create(DelayTime::create(0.5), CallFunc::create([&] {
                                         node->stopAllActions();
                                         node->runAction(MoveTo::create(0.5, {0, 0}));
                                     })));
    EXPECT_EQ(tickUntilIdle(), 60);
    EXPECT_EQ(node->getPosition(), (Vec2{0, 0}));
}

TEST_F(ActionManaging, RunningAnActionThatIsAlreadyRunningLeavesTheFirstRunAlone) {
    Node* other = Node::create();
    scene->addChild(other);
    node->setPosition(0, 0);
    // Held here because the action is run again after it has finished, when the manager no longer
    // needs it.
    RefPtr<Action> move = node->runAction(MoveBy::create(0.5, {30, 0}));
    tick(15);
    // Neither call may take effect. Listed twice, the move would be stepped twice a tick and end
    // early; accepted for the other node, it would change its target halfway.
    node->runAction(move);
    other->runAction(move);
    EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
    tick(15);
    EXPECT_EQ(node->getPositionX(), 30); // stepped once per tick, to its end
    other->runAction(move);              // finished: it may run again
    EXPECT_EQ(other->getNumberOfRunningActions(), 1u);
}
