// The component base: listener delivery, child components, timers and the
// attach / detach life cycle.
#include "ComponentFixture.h"

#include "common/components/ZoComponent.h"

#include "engine/scene/Transition.h"

namespace {

// Timers are given member functions of a component, so counting their calls takes a subclass. One
// method serves the repeating timer and the other the single call.
class TickingComponent : public ZoComponent {
    DYN_DECLARE_CLASS(TickingComponent)
    void tick(float) { ++ticks; }
    void once(float) { ++onces; }
    int ticks = 0;
    int onces = 0;
};

} // namespace

DYN_IMPLEMENT_CLASS(TickingComponent)

namespace {

using ZoComponentTest = ComponentFixture;

// Creates a plain component already attached to the owner, for cases that do not care about the
// attaching itself.
ZoComponent* attached(eng::Node* owner) {
    ZoComponent* c = ZoComponent::create();
    owner->addComponent(c);
    return c;
}

TEST_F(ZoComponentTest, NamedAfterItsClassAndAnchoredUnderTheOwner) {
    ZoComponent* c = attached(owner);
    EXPECT_EQ(c->getName(), "ZoComponent");
    EXPECT_EQ(owner->getComponent("ZoComponent"), c);
    EXPECT_EQ(c->getAnchorNode()->getParent(), owner);
    EXPECT_TRUE(c->isRunning()); // the owner's scene had finished its entry already
}

// The first round gives 1, 2. Listener 1 then disables itself, so the second round adds only 2.
TEST_F(ZoComponentTest, ListenersOfOneKeyRunInOrderAndOneCanSwitchItselfOff) {
    ZoComponent* c = attached(owner);
    std::vector<int> calls;
    c->addListners("Ping", [&](ZoComponent* from, OperateListner* self) {
        EXPECT_EQ(from, c);
        calls.push_back(1);
        self->setEnable(false);
    });
    c->addListners("Ping", [&](ZoComponent*, OperateListner*) { calls.push_back(2); });
    c->dispatcherEvent("Ping");
    c->dispatcherEvent("Ping");
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
    EXPECT_EQ(c->getListners().size(), 2u); // switched off, still registered
}

// The set of listeners is fixed when a delivery starts, but the enabled flag is read just before
// each call. Adding or removing during a delivery therefore counts from the next one, while
// disabling counts at once.
TEST_F(ZoComponentTest, DeliveryWalksASnapshot) {
    ZoComponent* c = attached(owner);
    std::vector<std::string> calls;
    // Declared ahead of the first callback, which captures them by reference. They are filled in
    // before the first dispatch, so the callback finds both set.
    OperateListner* third = nullptr;
    OperateListner* fourth = nullptr;
    c->addListners("Go", [&](ZoComponent* comp, OperateListner*) {
        calls.push_back("first");
        comp->addListners("Go", [&](ZoComponent*, OperateListner*) { calls.push_back("added"); });
        comp->removeListner(third); // removed but enabled: still called this time
        fourth->setEnable(false);   // disabled by an earlier callback: skipped
    });
    c->addListners("Go", [&](ZoComponent*, OperateListner*) { calls.push_back("second"); });
    third = OperateListner::create("Go", [&](ZoComponent*, OperateListner*) { calls.push_back("third"); });
    fourth = OperateListner::create("Go", [&](ZoComponent*, OperateListner*) { calls.push_back("fourth"); });
    c->addListners(third);
    c->addListners(fourth);
    c->dispatcherEvent("Go");
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "third"}));
    calls.clear();
    // The listener added in round one now runs, and the one added in this round has to wait for a
    // third. "fourth" stays silent because being disabled outlasts the delivery.
    c->dispatcherEvent("Go");
    // the second round: "first" adds one more listener again, "third" is gone
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "added"}));
}

TEST_F(ZoComponentTest, NamesMatchByteForByte) {
    ZoComponent* c = attached(owner);
    int called = 0;
    c->addListners(ComponentTouchEnd, [&](ZoComponent*, OperateListner*) { ++called; });
    // Near misses of the key: other letter case, one letter short, a trailing space, one letter
    // too many, and empty. A prefix match or a comparison that ignores case would raise the count.
    for (const char* other :
         {"componenttouchend", "ComponentTouchEn", "ComponentTouchEnd ", "ComponentTouchEndX", ""})
        c->dispatcherEvent(other);
    EXPECT_EQ(called, 0);
    c->dispatcherEvent("ComponentTouchEnd");
    EXPECT_EQ(called, 1);
}

TEST_F(ZoComponentTest, PayloadIsCopiedIntoEachMatchingListener) {
    ZoComponent* c = attached(owner);
    std::vector<int> seen;
    // -99 is the fallback for a listener without an int payload, so it marks an empty data field
    // in the result.
    auto record = [&](ZoComponent*, OperateListner* l) { seen.push_back(l->getData().value<int>(-99)); };
    c->addListners(FrameChange, record);
    c->addListners(FrameChange, record);
    c->addListners(FrameChangeeEnd, record);
    // Two of the three listeners have this key and record 4 each. The third hears only the next
    // dispatch, which brings no data, and records -99.
    c->dispatcherEventWithData(FrameChange, DynAny(4));
    c->dispatcherEvent(FrameChangeeEnd); // no payload: the listener keeps its empty data
    EXPECT_EQ(seen, (std::vector<int>{4, 4, -99}));
}

TEST_F(ZoComponentTest, TheListIsDeletedWhenEmptyAndMadeAgain) {
    ZoComponent* c = attached(owner);
    c->addListners("A", [](ZoComponent*, OperateListner*) {});
    c->addListners("A", [](ZoComponent*, OperateListner*) {});
    c->addListners("B", [](ZoComponent*, OperateListner*) {});
    // Without the second argument one match goes and the other "A" stays, so three entries become
    // two. Passing true asks for all matches.
    c->removeListner("A");
    EXPECT_EQ(c->getListners().size(), 2u);
    c->removeListner("A", true);
    EXPECT_EQ(c->getListners().size(), 1u);
    // Removing the last entry drops the list object too, not just its content. Code that reads the
    // list should ask hasListnerList() first.
    c->removeListner("B");
    EXPECT_FALSE(c->hasListnerList());
    c->dispatcherEvent("B"); // no list: dropped
    int called = 0;
    c->addListners("B", [&](ZoComponent*, OperateListner*) { ++called; });
    EXPECT_TRUE(c->hasListnerList());
    c->dispatcherEvent("B");
    EXPECT_EQ(called, 1);
}

TEST_F(ZoComponentTest, RemovingAListenerReleasesIt) {
    ZoComponent* c = attached(owner);
    // The local reference keeps the listener alive after its removal, so its count can still be
    // read.
    eng::RefPtr<OperateListner> l = OperateListner::create("A", [](ZoComponent*, OperateListner*) {});
    c->addListners(l);
    c->addListners(l);
    // Taken after both registrations. Only the drop of two is checked, one reference for each
    // registration, so other holders do not matter.
    const unsigned held = l->getReferenceCount();
    c->removeListner(l.get(), true);
    EXPECT_EQ(l->getReferenceCount(), held - 2);
}

TEST_F(ZoComponentTest, ADisabledComponentAndItsChildrenDeliverNothing) {
    ZoComponent* parent = ZoComponent::create();
    TickingComponent* child = static_cast<TickingComponent*>(TickingComponent::createObject());
    // The child joins while the parent has no owner yet. It receives the owner when the parent is
    // attached.
    parent->addComponent(child);
    owner->addComponent(parent);
    EXPECT_EQ(child->getOwner(), owner); // attached with its parent
    EXPECT_EQ(parent->getComponent("TickingComponent"), child);
    int called = 0;
    child->addListners("X", [&](ZoComponent*, OperateListner*) { ++called; });
    // Disabling the parent reaches the child through isEnabled(). An event sent meanwhile is
    // dropped, not queued, so of the two dispatches only the second is counted.
    parent->setEnabled(false);
    EXPECT_FALSE(child->isEnabled());
    child->dispatcherEvent("X");
    parent->setEnabled(true);
    child->dispatcherEvent("X");
    EXPECT_EQ(called, 1);
}

TEST_F(ZoComponentTest, AChildWithATakenNameOrOfAnotherKindIsIgnored) {
    ZoComponent* parent = attached(owner);
    auto* a = static_cast<ZoComponent*>(TickingComponent::createObject());
    auto* b = static_cast<ZoComponent*>(TickingComponent::createObject());
    parent->addComponent(a);
    // Both children have the same class and so the same name. The second is turned away without an
    // error and is left with no owner, and the first keeps its place. A null child is ignored as
    // well.
    parent->addComponent(b);
    parent->addComponent(nullptr);
    EXPECT_EQ(parent->getComponent("TickingComponent"), a);
    EXPECT_EQ(a->getOwner(), owner);
    EXPECT_EQ(b->getOwner(), nullptr);
}

TEST_F(ZoComponentTest, DetachingDropsListenersAndChildrenAndReattachingKeepsNone) {
    // The strong reference keeps the component alive between removal and attaching again.
    eng::RefPtr<ZoComponent> c = ZoComponent::create();
    auto* child = static_cast<ZoComponent*>(TickingComponent::createObject());
    c->addComponent(child);
    owner->addComponent(c);
    c->addListners("A", [](ZoComponent*, OperateListner*) {});
    // Detaching treats the two kinds of content differently. Listeners are lost and must be
    // registered again, while the child only loses its owner and gets it back when the parent
    // returns.
    owner->removeComponent(c.get());
    EXPECT_FALSE(c->hasListnerList());
    EXPECT_EQ(c->getAnchorNode()->getParent(), nullptr);
    EXPECT_EQ(child->getOwner(), nullptr);
    EXPECT_FALSE(c->isRunning());
    owner->addComponent(c);
    EXPECT_FALSE(c->hasListnerList());
    EXPECT_EQ(child->getOwner(), owner);
    EXPECT_EQ(c->getAnchorNode()->getParent(), owner);
}

TEST_F(ZoComponentTest, TimersWaitForTheEndOfTheSceneEntry) {
    eng::Scene* next = eng::Scene::create();
    eng::Node* node = eng::Node::create();
    next->addChild(node);
    auto* c = static_cast<TickingComponent*>(TickingComponent::createObject());
    node->addComponent(c);
    // Scheduled before the scene is shown. The timer is accepted now but must not run until the
    // scene has finished entering.
    c->schedule(zo_selector(TickingComponent::tick), 0.1f);
    eng::Director::getInstance()->replaceScene(eng::TransitionFade::create(1.0f, next));
    // The fade lasts 1 second, so at 0.9 the scene is still entering. The next 0.5 brings the time
    // to 1.4, past the end of the fade, and the ticks begin.
    driver.advance(0.9);
    EXPECT_EQ(c->ticks, 0);
    EXPECT_FALSE(c->isRunning());
    driver.advance(0.5);
    EXPECT_TRUE(c->isRunning());
    EXPECT_GT(c->ticks, 0);
}

TEST_F(ZoComponentTest, ScheduleOnceOnAPendingSelectorKeepsOneCall) {
    auto* c = static_cast<TickingComponent*>(TickingComponent::createObject());
    owner->addComponent(c);
    c->scheduleOnce(zo_selector(TickingComponent::once), 0.5f);
    driver.advance(0.2);
    // Asked again 0.2 seconds into the 0.5 second delay, while the first request is pending. The
    // two merge into one call. Whether the delay starts over is not checked here.
    c->scheduleOnce(zo_selector(TickingComponent::once), 0.5f);
    EXPECT_TRUE(c->isSchedule(zo_selector(TickingComponent::once)));
    EXPECT_FALSE(c->isSchedule(zo_selector(TickingComponent::tick)));
    driver.advance(2.0);
    EXPECT_EQ(c->onces, 1);
    // A single call leaves the schedule once it has fired, so the selector can be scheduled again.
    EXPECT_FALSE(c->isSchedule(zo_selector(TickingComponent::once)));
}

TEST_F(ZoComponentTest, ExitPausesTimersAndUnScheduleRemovesThem) {
    auto* c = static_cast<TickingComponent*>(TickingComponent::createObject());
    owner->addComponent(c);
    c->schedule(zo_selector(TickingComponent::tick), 0.1f);
    driver.advance(0.5);
    const int ticked = c->ticks;
    EXPECT_GT(ticked, 0);
    // Holds the owner while it is out of the tree, so that it can be added back.
    eng::RefPtr<eng::Node> keep(owner);
    // Passing false asks for no cleanup. The timer is then only paused by the exit, and it goes on
    // without a new schedule() call when the owner returns.
    owner->removeFromParent(false);
    driver.advance(0.5);
    EXPECT_EQ(c->ticks, ticked);
    scene->addChild(owner);
    driver.advance(0.5);
    EXPECT_GT(c->ticks, ticked);
    c->unSchedule(zo_selector(TickingComponent::tick));
    const int last = c->ticks;
    driver.advance(0.5);
    EXPECT_EQ(c->ticks, last);
}

// Callers need not ask hasSound() first: without an "Audio" node the sound calls have no effect,
// and the id stays at -1.
TEST_F(ZoComponentTest, WithoutAnAudioNodeSoundCallsDoNothing) {
    ZoComponent* c = attached(owner);
    EXPECT_FALSE(c->hasSound());
    c->playSound();
    c->pauseSound();
    c->stopSound();
    c->changeSound("sounds/none.mp3");
    EXPECT_EQ(c->getSoundId(), -1);
    EXPECT_FALSE(c->isSoundPlaying());
}

TEST_F(ZoComponentTest, AComponentRemovingItselfDuringDeliveryStaysAliveForIt) {
    ZoComponent* c = attached(owner);
    int after = 0;
    // The owner gives up the component in the middle of its own delivery, and the case keeps no
    // strong reference. The dispatch has to keep component and listeners alive until the second
    // callback has run.
    c->addListners("X", [&](ZoComponent* comp, OperateListner*) { owner->removeComponent(comp); });
    c->addListners("X", [&](ZoComponent*, OperateListner*) { ++after; });
    c->dispatcherEvent("X");
    EXPECT_EQ(after, 1);
    EXPECT_EQ(owner->getComponent("ZoComponent"), nullptr);
}

} // namespace
