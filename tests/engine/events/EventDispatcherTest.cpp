// Event delivery: touch claim and swallow, several fingers, the priority order
// (fixed below zero, the scene graph topmost first, fixed above zero), the
// switches, changes to the listener set during a dispatch, keys, tilt and
// custom events, and listeners that follow their node's state.
#include "engine/events/EventDispatcher.h"
#include "engine/hosts/HeadlessDriver.h"
#include "engine/platform/Device.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace eng;

namespace {

using Log = std::vector<std::string>;

// Each test gets its own scene, driver and event log. The dispatcher belongs to the Director, so
// the pointer is valid only between SetUp and TearDown.
struct EventDispatcherTest : ::testing::Test {
    void SetUp() override {
        scene = Scene::create();
        driver.start(scene);
        dispatcher = Director::getInstance()->getEventDispatcher();
    }
    void TearDown() override {
        // The switch is static, so a test that left it on would change the next one.
        Device::setAccelerometerEnabled(false);
        Director::destroyInstance();
    }

    HeadlessDriver driver;
    Scene* scene = nullptr;
    EventDispatcher* dispatcher = nullptr;
    Log log;

    // Children with equal `z` are drawn in the order they were added, which also decides who gets
    // a touch first.
    Node* child(Node* parent, const std::string& name, int z = 0) {
        Node* n = Node::create();
        parent->addChild(n, z, name);
        return n;
    }
    // A one-by-one listener that notes every call; `claim` decides the answer to began.
    EventListenerTouchOneByOne* touchListener(const std::string& name, std::function<bool(Touch*)> claim,
                                              bool swallow = false) {
        // Builds the listener without registering it, for tests that need the pointer to remove,
        // disable or re-prioritise it. The callbacks write to the fixture's log through `this`.
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // The entry is written before `claim` is asked, so a declined touch shows up in the log
        // too. An entry reads name, call and finger id, as in "top:began0".
        l->onTouchBegan = [this, name, claim](Touch* t, Event*) {
            log.push_back(name + ":began" + std::to_string(t->getId()));
            return claim(t);
        };
        l->onTouchMoved = [this, name](Touch* t, Event*) {
            log.push_back(name + ":moved" + std::to_string(t->getId()));
        };
        l->onTouchEnded = [this, name](Touch* t, Event*) {
            log.push_back(name + ":ended" + std::to_string(t->getId()));
        };
        l->onTouchCancelled = [this, name](Touch* t, Event*) {
            log.push_back(name + ":cancelled" + std::to_string(t->getId()));
        };
        return l;
    }
    static std::function<bool(Touch*)> always(bool v) {
        return [v](Touch*) { return v; };
    }
    // Registers a noting listener that takes its place in the order from where `node` stands in
    // the scene graph.
    void onNode(const std::string& name, Node* node, std::function<bool(Touch*)> claim,
                bool swallow = false) {
        dispatcher->addEventListenerWithSceneGraphPriority(touchListener(name, std::move(claim), swallow),
                                                           node);
    }
    // The same with a number for its place: below zero runs before the scene graph, zero and above
    // after it.
    void fixed(const std::string& name, int priority, std::function<bool(Touch*)> claim,
               bool swallow = false) {
        dispatcher->addEventListenerWithFixedPriority(touchListener(name, std::move(claim), swallow),
                                                      priority);
    }
    // A complete touch of finger 0, down, 5 units to the right and up, so a listener that claims
    // it logs three entries.
    void gesture(Vec2 p) {
        driver.touchDown(0, p);
        driver.touchMove(0, p + Vec2{5, 0});
        driver.touchUp(0, p + Vec2{5, 0});
    }
};

// Both listeners are asked because the top one claims without swallowing. The lower one declines,
// so it hears nothing after its began, whether the touch ends or is cancelled.
TEST_F(EventDispatcherTest, MovesEndsAndCancelsGoToTheClaimerOnly) {
    onNode("top", child(scene, "top", 1), always(true));
    onNode("under", child(scene, "under", 0), always(false));
    gesture({10, 10});
    EXPECT_EQ(log, (Log{"top:began0", "under:began0", "top:moved0", "top:ended0"}));
    log.clear();
    driver.touchDown(0, {1, 1});
    driver.touchCancel(0);
    EXPECT_EQ(log, (Log{"top:began0", "under:began0", "top:cancelled0"}));
}

struct SwallowCase {
    const char* name;
    bool topClaims, topSwallows, underClaims;
    Log expected;
};

// Lets GoogleTest print a readable name for the parameter when a case fails.
std::ostream& operator<<(std::ostream& os, const SwallowCase& c) {
    return os << c.name;
}

// Combines the fixture with a parameter, so each case runs with a new scene and an empty log.
struct Swallowing : EventDispatcherTest, ::testing::WithParamInterface<SwallowCase> {};

// The lower listener's claim is true in each case, so what it receives depends only on the top
// one: it loses the touch when the top one both claims and swallows, and otherwise gets all of it.
TEST_P(Swallowing, OnlyAClaimedTouchIsSwallowed) {
    const SwallowCase& c = GetParam();
    onNode("top", child(scene, "top", 1), always(c.topClaims), c.topSwallows);
    onNode("under", child(scene, "under", 0), always(c.underClaims));
    gesture({10, 10});
    EXPECT_EQ(log, c.expected);
}

// The last lambda names each test after its case, so the names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, Swallowing,
    ::testing::Values(
        SwallowCase{"ClaimedAndSwallowed", true, true, true, {"top:began0", "top:moved0", "top:ended0"}},
        SwallowCase{
            "ClaimedNotSwallowed",
            true,
            false,
            true,
            {"top:began0", "under:began0", "top:moved0", "under:moved0", "top:ended0", "under:ended0"}},
        SwallowCase{"SwallowingButNotClaimed",
                    false,
                    true,
                    true,
                    {"top:began0", "under:began0", "under:moved0", "under:ended0"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventDispatcherTest, FingersAreTrackedByIdAndClaimedSeparately) {
    // The left listener takes touches left of x = 100, the right one the others.
    onNode(
        "left", child(scene, "left", 1), [](Touch* t) { return t->getLocation().x < 100; }, true);
    onNode(
        "right", child(scene, "right", 0), [](Touch* t) { return t->getLocation().x >= 100; }, true);
    // Finger 1 at x = 50 is claimed and swallowed on the left, so "right:began1" never appears.
    // Finger 2 at x = 150 is offered to the left first, declined, and then claimed on the right.
    driver.touchDown(1, {50, 50});
    driver.touchDown(2, {150, 50});
    // The moves are interleaved on purpose, and finger 2 goes on after finger 1 has lifted. A
    // claim kept per listener and not per finger would send some of them to the wrong side.
    driver.touchMove(2, {160, 50});
    driver.touchMove(1, {60, 50});
    driver.touchUp(1, {60, 50});
    driver.touchMove(2, {170, 50});
    driver.touchUp(2, {170, 50});
    EXPECT_EQ(log, (Log{"left:began1", "left:began2", "right:began2", "right:moved2", "left:moved1",
                        "left:ended1", "right:moved2", "right:ended2"}));
    EXPECT_FALSE(driver.isTouching(1));
    EXPECT_FALSE(driver.isTouching(2));
}

// Within the scene graph, delivery is the reverse of drawing. The tree is drawn scene, c2, p, c1,
// r, q, so the touch is offered to q, r, c1, p, c2 and last the scene. Each listener declines, so
// the touch travels through the entire list and the log shows the complete order.
TEST_F(EventDispatcherTest, PriorityFixedBelowZeroThenTopmostNodeThenFixedFromZeroUp) {
    Node* p = child(scene, "p", 0);
    Node* c1 = child(p, "c1", 0);
    Node* c2 = child(p, "c2", -1);  // drawn before its parent
    Node* r = child(scene, "r", 0); // same z as p, arrived later: drawn after p's subtree
    Node* q = child(scene, "q", 1);
    // Added in an order that matches neither the expected one nor its reverse, so the result
    // cannot come from registration order.
    for (auto [name, node] : std::vector<std::pair<std::string, Node*>>{
             {"p", p}, {"c1", c1}, {"c2", c2}, {"r", r}, {"q", q}, {"scene", scene}})
        onNode(name, node, always(false));
    fixed("+10", 10, always(false));
    fixed("+1", 1, always(false));
    fixed("0", 0, always(false)); // at the boundary, after the scene graph
    fixed("-1", -1, always(false));
    fixed("-5", -5, always(false));
    fixed("-5b", -5, always(false)); // equal priorities keep the order they were added in
    driver.touchDown(0, {1, 1});
    EXPECT_EQ(log, (Log{"-5:began0", "-5b:began0", "-1:began0", "q:began0", "r:began0", "c1:began0",
                        "p:began0", "c2:began0", "scene:began0", "0:began0", "+1:began0", "+10:began0"}));
    // Lifts the finger so that id 0 can go down again below.
    driver.touchUp(0, {1, 1});

    // Re-ordering the tree re-orders delivery.
    log.clear();
    // With z 2 the node p passes q, which has 1, and its whole subtree goes with it. Even c2 at -1
    // now comes before q, because z only orders siblings.
    p->setLocalZOrder(2);
    driver.touchDown(0, {1, 1});
    EXPECT_EQ(log, (Log{"-5:began0", "-5b:began0", "-1:began0", "c1:began0", "p:began0", "c2:began0",
                        "q:began0", "r:began0", "scene:began0", "0:began0", "+1:began0", "+10:began0"}));
}

// A fixed priority changed to 0 stays registered and moves to the boundary.
TEST_F(EventDispatcherTest, PriorityChangedToZeroComesRightAfterTheSceneGraph) {
    onNode("node", child(scene, "n"), always(false));
    fixed("+1", 1, always(false));
    auto* l = touchListener("was+2", always(false));
    // Starts out behind "+1"; after the change to 0 it must run ahead of it, which shows that the
    // list is sorted again.
    dispatcher->addEventListenerWithFixedPriority(l, 2);
    dispatcher->setPriority(l, 0);
    EXPECT_TRUE(l->isRegistered());
    EXPECT_EQ(l->getFixedPriority(), 0);
    driver.touchDown(0, {1, 1});
    EXPECT_EQ(log, (Log{"node:began0", "was+2:began0", "+1:began0"}));
}

TEST_F(EventDispatcherTest, DispatcherSwitchAndListenerFlag) {
    auto* l = touchListener("a", always(true));
    dispatcher->addEventListenerWithSceneGraphPriority(l, child(scene, "a"));
    int keys = 0;
    auto* k = EventListenerKeyboard::create();
    k->onKeyPressed = [&](KeyCode, Event*) { ++keys; };
    dispatcher->addEventListenerWithFixedPriority(k, 1);

    // The dispatcher's switch stops touches and keys alike, while the listener's flag further down
    // silences only the listener it is set on.
    dispatcher->setEnabled(false);
    gesture({1, 1});
    driver.backKey();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(keys, 0);
    dispatcher->setEnabled(true);

    // The key listener is untouched by this flag, so its count goes to 1 while the touch log stays
    // empty.
    l->setEnabled(false);
    gesture({1, 1});
    driver.backKey();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(keys, 1);
    l->setEnabled(true);
    // A whole new gesture is needed: the earlier ones were never offered to the listener, so it
    // holds no claim from them.
    gesture({1, 1});
    EXPECT_EQ(log, (Log{"a:began0", "a:moved0", "a:ended0"}));
}

TEST_F(EventDispatcherTest, ListenersAddedDuringADispatchWaitForTheNextOne) {
    Node* n = child(scene, "n");
    onNode("late-fixed", n, always(false)); // placeholder so the band is not empty
    log.clear();
    bool added = false;
    auto* adder = EventListenerTouchOneByOne::create();
    // The flag limits the additions to the first touch, since this listener is called again for
    // the second one. Its priority of -1 puts it ahead of the scene graph, so "new-node" would
    // still lie in front of the running dispatch if the list were read live.
    adder->onTouchBegan = [&](Touch*, Event*) {
        if (!added) {
            added = true;
            fixed("new-first", -100, always(false));
            onNode("new-node", child(scene, "top", 5), always(false));
        }
        return false;
    };
    dispatcher->addEventListenerWithFixedPriority(adder, -1);
    driver.touchDown(0, {1, 1});
    EXPECT_EQ(log, (Log{"late-fixed:began0"}));
    driver.touchUp(0, {1, 1});
    log.clear();
    // Now both take their proper places: -100 comes first, the adder at -1 logs nothing, and the
    // node at z 5 stands above the one at 0.
    driver.touchDown(1, {1, 1});
    EXPECT_EQ(log, (Log{"new-first:began1", "new-node:began1", "late-fixed:began1"}));
}

TEST_F(EventDispatcherTest, ListenerMayRemoveItselfItsNodeOrALaterListenerWhileCalled) {
    Node* selfRemover = child(scene, "self", 3);
    Node* nodeRemover = child(scene, "node", 2);
    Node* victim = child(scene, "victim", 1);
    Node* last = child(scene, "last", 0);
    auto* self = touchListener("self", always(false));
    // Replaces the logging callback with one that unregisters its own listener while it runs. The
    // dispatch has to continue with the next listener all the same.
    self->onTouchBegan = [this, self](Touch*, Event*) {
        log.push_back("self");
        dispatcher->removeEventListener(self);
        return false;
    };
    dispatcher->addEventListenerWithSceneGraphPriority(self, selfRemover);
    auto* remover = EventListenerTouchOneByOne::create();
    // Destroys its own node first and then reads `victim` from the same closure, so the listener
    // must outlive its binding until the call returns.
    remover->onTouchBegan = [this, nodeRemover, victim](Touch*, Event*) {
        log.push_back("node");
        nodeRemover->removeFromParent(); // frees the node and with it this listener's binding
        victim->removeFromParent();      // and the next listener's node
        return false;
    };
    dispatcher->addEventListenerWithSceneGraphPriority(remover, nodeRemover);
    onNode("victim", victim, always(false));
    onNode("last", last, always(false));
    // Taken as a baseline so that the check below counts only what the dispatch removed.
    const std::size_t before = dispatcher->listenerCount();
    driver.step(); // the pool lets go: removing a node from its parent now frees it

    driver.touchDown(0, {1, 1});
    // The victim was due next when the dispatch began, yet it must not be called once its node is
    // gone.
    EXPECT_EQ(log, (Log{"self", "node", "last:began0"}));
    // The three gone are the one that removed itself, the one whose node was freed, and the
    // victim.
    EXPECT_EQ(dispatcher->listenerCount(), before - 3);
    driver.touchUp(0, {1, 1});
    log.clear();
    driver.touchDown(1, {1, 1});
    EXPECT_EQ(log, (Log{"last:began1"}));
}

// A listener taken out and added again while its finger is down carries on with that touch,
// whichever way it comes back (a component moving to a fixed priority does so).
TEST_F(EventDispatcherTest, ReAddedListenerKeepsItsTouches) {
    // The two ways back in: on the same node, or at fixed priority 5.
    const std::function<void(EventDispatcher*, EventListener*, Node*)> readds[] = {
        [](EventDispatcher* d, EventListener* l, Node* n) {
            d->addEventListenerWithSceneGraphPriority(l, n);
        },
        [](EventDispatcher* d, EventListener* l, Node*) { d->addEventListenerWithFixedPriority(l, 5); },
    };
    for (const auto& readd : readds) {
        log.clear();
        // The reference keeps the listener alive between its removal and its return, when the
        // dispatcher no longer holds it.
        RefPtr<EventListener> l = touchListener("a", always(true));
        Node* n = child(scene, "a");
        dispatcher->addEventListenerWithSceneGraphPriority(l, n);
        driver.touchDown(0, {1, 1});
        // Finger 0 is down and claimed at this point. The move and the end that follow must reach
        // the listener without a second began.
        dispatcher->removeEventListener(l);
        readd(dispatcher, l, n);
        driver.touchMove(0, {2, 2});
        driver.touchUp(0, {2, 2});
        EXPECT_EQ(log, (Log{"a:began0", "a:moved0", "a:ended0"}));
        // The node stays in the scene, so without this the listener of the first round would also
        // log the touches of the second.
        dispatcher->removeEventListener(l);
    }
}

// An item dragged out of a strip: its first move puts it on the drag layer, and its exit and
// entry hooks take its listener out and add it again. Every move and the end still reach it.
TEST_F(EventDispatcherTest, ItemMovedToAnotherParentMidDragKeepsItsTouch) {
    Node* strip = child(scene, "strip");
    Node* dragLayer = child(scene, "drag", 1);
    // Held by a reference because the item has no parent for a moment between leaving the strip
    // and joining the drag layer.
    RefPtr<Node> item = child(strip, "item");
    RefPtr<EventListenerTouchOneByOne> l = touchListener("item", always(true));
    dispatcher->addEventListenerWithSceneGraphPriority(l, item);
    // Changing the parent runs this exit hook and then the entry hook, so the listener is removed
    // and added again while its own move callback is still running.
    item->setOnExitTransitionDidStartCallback([&] { dispatcher->removeEventListener(l); });
    item->setOnEnterTransitionDidFinishCallback(
        [&] { dispatcher->addEventListenerWithSceneGraphPriority(l, item); });
    // `note` copies the logging callback before the assignment replaces it, so each move is still
    // logged.
    l->onTouchMoved = [&, note = l->onTouchMoved](Touch* t, Event* e) {
        note(t, e);
        // Only the first move finds the item in the strip; the later ones are logged and return
        // here, so the parent changes once.
        if (item->getParent() != strip) return;
        item->removeFromParent();
        dragLayer->addChild(item);
    };
    driver.touchDown(0, {1, 1});
    for (int i = 1; i <= 5; ++i)
        driver.touchMove(0, {1.0f + i, 1});
    driver.touchUp(0, {6, 1});
    EXPECT_EQ(item->getParent(), dragLayer);
    EXPECT_EQ(log, (Log{"item:began0", "item:moved0", "item:moved0", "item:moved0", "item:moved0",
                        "item:moved0", "item:ended0"}));
}

// `toggle` is called with `off` true to cut delivery before the touch ends, and with false to
// restore it afterwards.
struct LostEndCase {
    const char* name;
    std::function<void(EventDispatcher*, EventListener*, Node*, bool off)> toggle;
};

std::ostream& operator<<(std::ostream& os, const LostEndCase& c) {
    return os << c.name;
}

struct LostEnd : EventDispatcherTest, ::testing::WithParamInterface<LostEndCase> {};

// The end of a claimed touch is not delivered; afterwards a new touch that happens to get
// the old one's address must not reach the old claimer without its own began.
TEST_P(LostEnd, ClaimEndsWithTheTouchEvenWhenTheEndIsNotDelivered) {
    // The touch is claimed, its end is lost, and then the same object begins again and is
    // declined. The move after that must reach no one.
    auto* l = touchListener("a", always(false));
    Node* n = child(scene, "a");
    dispatcher->addEventListenerWithSceneGraphPriority(l, n);
    l->onTouchBegan = [this](Touch* t, Event*) {
        log.push_back("a:began" + std::to_string(t->getId()));
        return t->getId() == 0; // claims only the first finger
    };
    RefPtr<Touch> touch = Touch::create(0, {1, 1});
    // A began makes a new Touch and keeps it; other codes send the kept object again, as a real
    // touch stays one object from begin to end. Events go straight to the dispatcher, so the test
    // decides which object each one carries.
    auto send = [&](EventTouch::EventCode code, int id) {
        RefPtr<Touch> t = touch;
        if (code == EventTouch::EventCode::BEGAN) t = touch = Touch::create(id, {1, 1});
        EventTouch e(code, {t.get()});
        dispatcher->dispatchEvent(&e);
    };
    send(EventTouch::EventCode::BEGAN, 0);
    GetParam().toggle(dispatcher, l, n, true);
    send(EventTouch::EventCode::ENDED, 0);
    GetParam().toggle(dispatcher, l, n, false);
    // The same object stands for a new touch at the old address, which the listener declines.
    Touch* reused = touch.get();
    EventTouch began(EventTouch::EventCode::BEGAN, {reused});
    // The reused object still has id 0, which the earlier callback would claim, so this one
    // declines it.
    l->onTouchBegan = [this](Touch*, Event*) {
        log.push_back("a:declined");
        return false;
    };
    dispatcher->dispatchEvent(&began);
    EventTouch moved(EventTouch::EventCode::MOVED, {reused});
    // If the old claim had survived, "a:moved0" would follow "a:declined" in the log.
    dispatcher->dispatchEvent(&moved);
    EXPECT_EQ(log, (Log{"a:began0", "a:declined"}));
}

// Four ways to lose the end of a touch: the dispatcher is off, the listener is disabled, the
// listener is removed, or its node is paused. Each also undoes itself, so that the second began
// can be delivered.
INSTANTIATE_TEST_SUITE_P(
    Ways, LostEnd,
    ::testing::Values(LostEndCase{"DispatcherOff", [](EventDispatcher* d, EventListener*, Node*,
                                                      bool off) { d->setEnabled(!off); }},
                      LostEndCase{"ListenerDisabled", [](EventDispatcher*, EventListener* l, Node*,
                                                         bool off) { l->setEnabled(!off); }},
                      LostEndCase{"ListenerRemoved",
                                  [](EventDispatcher* d, EventListener* l, Node* n, bool off) {
                                      if (off)
                                          d->removeEventListener(l);
                                      else
                                          d->addEventListenerWithSceneGraphPriority(l, n);
                                  }},
                      LostEndCase{"NodePaused",
                                  [](EventDispatcher*, EventListener*, Node* n, bool off) {
                                      if (off)
                                          n->pause();
                                      else
                                          n->resume();
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventDispatcherTest, ListenersFollowTheirNode) {
    // The test's own reference keeps the node alive while it is outside the scene, both here and
    // after its removal below.
    RefPtr<Node> n = Node::create();
    onNode("off", n, always(false)); // the node is not in a running scene
    driver.touchDown(0, {1, 1});
    driver.touchUp(0, {1, 1});
    EXPECT_TRUE(log.empty());
    // Entering the running scene is enough to wake the listener; it is not registered again.
    scene->addChild(n);
    driver.touchDown(0, {1, 1});
    driver.touchUp(0, {1, 1});
    EXPECT_EQ(log, (Log{"off:began0"}));

    log.clear();
    n->pause();
    // A listener added to a paused node starts out silent as well, and the one resume below wakes
    // both. They then run in the order they were added.
    onNode("added-while-paused", n, always(false));
    driver.touchDown(0, {1, 1});
    driver.touchUp(0, {1, 1});
    EXPECT_TRUE(log.empty()) << ::testing::PrintToString(log);
    n->resume();
    driver.touchDown(0, {1, 1});
    driver.touchUp(0, {1, 1});
    EXPECT_EQ(log, (Log{"off:began0", "added-while-paused:began0"}));

    log.clear();
    n->removeFromParent();
    driver.touchDown(0, {1, 1});
    driver.touchUp(0, {1, 1});
    EXPECT_TRUE(log.empty());
    // Leaving the scene silences the listeners but keeps them registered; only the node's
    // destruction drops them.
    EXPECT_EQ(dispatcher->listenersForTarget(n.get()).size(), 2u);
    // Kept only as a lookup key. The node behind it is freed by the step below, so it must not be
    // dereferenced.
    Node* raw = n.get();
    n.reset();
    driver.step(); // the pool lets go: the node is freed
    EXPECT_TRUE(dispatcher->listenersForTarget(raw).empty());
}

TEST_F(EventDispatcherTest, BackKeyIsEscape) {
    // The two names share one value, so the expected list can use KEY_BACK for both the back key
    // and the escape press.
    static_assert(KeyCode::KEY_BACK == KeyCode::KEY_ESCAPE);
    static_assert(static_cast<int>(KeyCode::KEY_BACK) == 6);
    std::vector<std::pair<KeyCode, bool>> keys;
    auto* k = EventListenerKeyboard::create();
    k->onKeyPressed = [&](KeyCode c, Event*) { keys.push_back({c, true}); };
    k->onKeyReleased = [&](KeyCode c, Event*) { keys.push_back({c, false}); };
    dispatcher->addEventListenerWithSceneGraphPriority(k, child(scene, "keys"));
    // Each of these calls sends a press followed by a release, which makes four entries.
    driver.backKey();
    driver.key(KeyCode::KEY_ESCAPE);
    const std::vector<std::pair<KeyCode, bool>> expected{{KeyCode::KEY_BACK, true},
                                                         {KeyCode::KEY_BACK, false},
                                                         {KeyCode::KEY_BACK, true},
                                                         {KeyCode::KEY_BACK, false}};
    EXPECT_EQ(keys, expected);
}

// Samples come only while the game has the accelerometer on, as from a device.
TEST_F(EventDispatcherTest, AccelerationSamplesReachListenersWhileTheAccelerometerIsOn) {
    std::vector<Acceleration> samples;
    dispatcher->addEventListenerWithSceneGraphPriority(
        EventListenerAcceleration::create([&](Acceleration* a, Event*) { samples.push_back(*a); }),
        child(scene, "tilt"));
    // Sent before the switch is on, so it must be dropped and not held back for later.
    driver.accelerate(0.5, 0, -0.9);
    EXPECT_TRUE(samples.empty());
    Device::setAccelerometerEnabled(true);
    // Moves the clock away from its starting point, so the timestamp check below would catch a
    // sample stamped with the start time.
    driver.advance(1.0);
    driver.accelerate(0.9, -0.2, -0.4);
    Device::setAccelerometerEnabled(false);
    driver.accelerate(0.1, 0, -1);
    ASSERT_EQ(samples.size(), 1u);
    EXPECT_DOUBLE_EQ(samples[0].x, 0.9);
    EXPECT_DOUBLE_EQ(samples[0].y, -0.2);
    EXPECT_DOUBLE_EQ(samples[0].z, -0.4);
    EXPECT_NEAR(samples[0].timestamp, Director::getInstance()->getClock().now(), 1e-9);
}

// The payload travels as a bare pointer, so sender and listener must agree on its type, here int.
// It points to a local, which stays valid because the callbacks run before the dispatch call
// returns.
TEST_F(EventDispatcherTest, CustomEventsMatchTheWholeName) {
    Log got;
    int data = 42;
    dispatcher->addCustomEventListener("FallThingfallEnd", [&](EventCustom* e) {
        got.push_back("end:" + std::to_string(*static_cast<int*>(e->getUserData())));
    });
    dispatcher->addCustomEventListener("FallThingstartFall", [&](EventCustom*) { got.push_back("start"); });
    dispatcher->dispatchCustomEvent("FallThingfallEnd", &data);
    // This name differs only in case and the next lacks the final letter, so neither may match.
    dispatcher->dispatchCustomEvent("fallthingfallend", &data);
    dispatcher->dispatchCustomEvent("FallThingfallEn", &data);
    dispatcher->dispatchCustomEvent("FallThingstartFall");
    EXPECT_EQ(got, (Log{"end:42", "start"}));
    // Removes the listeners of this name only: the next "FallThingfallEnd" adds nothing, while
    // "start" is logged a second time.
    dispatcher->removeCustomEventListeners("FallThingfallEnd");
    dispatcher->dispatchCustomEvent("FallThingfallEnd", &data);
    dispatcher->dispatchCustomEvent("FallThingstartFall");
    EXPECT_EQ(got, (Log{"end:42", "start", "start"}));
}

} // namespace
