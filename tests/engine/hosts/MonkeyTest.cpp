#include "engine/hosts/Monkey.h"
#include "engine/actions/Actions.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/hosts/HeadlessDriver.h"
#include "engine/platform/Device.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

// A screen that goes to a fresh copy of itself on any tap; `leak` keeps every
// scene in a list nobody clears during the run, so replaced scenes never go away.
class HopLayer : public Layer {
public:
    // The strong references in this static list are what keep replaced scenes alive, and they last
    // beyond a test unless cleared.
    static std::vector<RefPtr<Scene>>& leaked() {
        static std::vector<RefPtr<Scene>> list;
        return list;
    }
    // The flags are set before the layer joins the scene, so they are in place when onEnter()
    // runs. After autorelease() the scene's reference is what keeps the layer.
    static Scene* scene(bool leak, bool switchInputOff = false) {
        Scene* s = Scene::create();
        auto* l = new HopLayer();
        l->autorelease();
        l->_leak = leak;
        l->_switchInputOff = switchInputOff;
        if (leak) leaked().emplace_back(s);
        s->addChild(l);
        return s;
    }
    void onEnter() override {
        Layer::onEnter();
        auto* touch = EventListenerTouchOneByOne::create();
        touch->onTouchBegan = [](Touch*, Event*) { return true; };
        // Acts on the lift, which arrives only because onTouchBegan claimed the touch. The new
        // scene inherits `_leak`, so a leaking run leaks at each hop.
        touch->onTouchEnded = [this](Touch*, Event*) {
            if (_switchInputOff)
                Director::getInstance()->getEventDispatcher()->setEnabled(false);
            else
                Director::getInstance()->replaceScene(scene(_leak));
        };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, this);
    }

private:
    bool _leak = false, _switchInputOff = false;
};

struct MonkeyTest : ::testing::Test {
    HeadlessDriver driver;
    // The Director lets go of its scenes first; clearing the list then drops the references that
    // would otherwise reach into the next test.
    void TearDown() override {
        Director::destroyInstance();
        HopLayer::leaked().clear();
    }
    // The two shares add up to 100, so nothing is left for the other kinds of input.
    static MonkeyMix tapsOnly() {
        MonkeyMix m;
        std::string err;
        EXPECT_TRUE(MonkeyMix::parse("tap=70,wait=30", m, err)) << err;
        return m;
    }
};

} // namespace

TEST_F(MonkeyTest, SoundScreensPassAndAreCounted) {
    driver.start(HopLayer::scene(false));
    Monkey monkey(driver, 42, tapsOnly());
    MonkeyReport r = monkey.run(300);
    EXPECT_EQ(r.events, 300u);
    EXPECT_TRUE(r.failures.empty()) << r.summary();
    // With 70 percent taps, about 210 of the 300 events can change the screen, so more than 10
    // visits is a loose bound that does not depend on exact draws.
    EXPECT_GT(r.screens["HopLayer"], 10u);
}

TEST_F(MonkeyTest, ReplacedScenesThatStayAliveAreReportedWithTheirSeed) {
    driver.start(HopLayer::scene(true));
    Monkey monkey(driver, 7, tapsOnly());
    MonkeyReport r = monkey.run(200);
    ASSERT_FALSE(r.failures.empty());
    // The failure carries the seed, which is what someone needs to replay the run.
    EXPECT_EQ(r.failures[0].seed, 7u);
    EXPECT_NE(r.failures[0].what.find("still alive"), std::string::npos) << r.failures[0].what;
}

// Screens that go away but leave objects behind every time they come on.
TEST_F(MonkeyTest, ObjectsPilingUpAcrossVisitsOfAScreenAreReported) {
    // Static because a local class cannot use the automatic variables of the function around it.
    // The scenes themselves are not held here, so the report must come from the growing object
    // count: 300 nodes more per visit.
    static std::vector<RefPtr<Node>> litter;
    struct LitterLayer : Layer {
        void onEnter() override {
            Layer::onEnter();
            for (int i = 0; i < 300; ++i)
                litter.emplace_back(Node::create());
        }
    };
    // A std::function, so that the lambda can call itself by name. The tap handlers hold a
    // reference to this local, so no tap may arrive after the test body ends.
    std::function<Scene*()> make = [&make] {
        Scene* s = Scene::create();
        auto* l = new LitterLayer();
        l->autorelease();
        auto* touch = EventListenerTouchOneByOne::create();
        touch->onTouchBegan = [](Touch*, Event*) { return true; };
        touch->onTouchEnded = [&make](Touch*, Event*) { Director::getInstance()->replaceScene(make()); };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, l);
        s->addChild(l);
        return s;
    };
    driver.start(make());
    Monkey monkey(driver, 5, tapsOnly());
    MonkeyReport r = monkey.run(100);
    // Cleared before the assertions, because a failing ASSERT leaves the function at once and
    // would keep the nodes alive.
    litter.clear();
    ASSERT_FALSE(r.failures.empty());
    EXPECT_NE(r.failures[0].what.find("live objects on arriving at LitterLayer grew"), std::string::npos)
        << r.failures[0].what;
}

// A screen the player never leaves is counted too: every few hundred events of the stay, live
// objects are compared with the count after the first of them.
TEST_F(MonkeyTest, ObjectsPilingUpWithinOneScreenAreReported) {
    static std::vector<RefPtr<Node>> litter;
    auto make = [](bool leak) {
        Scene* s = Scene::create();
        Layer* l = Layer::create();
        auto* touch = EventListenerTouchOneByOne::create();
        touch->onTouchBegan = [](Touch*, Event*) { return true; };
        touch->onTouchEnded = [leak](Touch*, Event*) {
            for (int i = 0; leak && i < 3; ++i)
                litter.emplace_back(Node::create());
        };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, l);
        s->addChild(l);
        return s;
    };
    MonkeyMix taps;
    std::string err;
    ASSERT_TRUE(MonkeyMix::parse("tap=100", taps, err)) << err;
    for (bool leak : {false, true}) {
        SCOPED_TRACE(leak ? "leaking" : "sound");
        Director::destroyInstance();
        HeadlessDriver d;
        d.start(make(leak));
        Monkey monkey(d, 9, taps);
        const MonkeyReport r = monkey.run(6 * Monkey::kLiveCheckEvery);
        litter.clear();
        EXPECT_EQ(r.screens.size(), 1u);
        if (!leak) {
            EXPECT_TRUE(r.failures.empty()) << r.summary();
            continue;
        }
        ASSERT_EQ(r.failures.size(), 1u) << r.summary();
        EXPECT_EQ(r.failures[0].seed, 9u);
        EXPECT_EQ(r.failures[0].eventIndex % Monkey::kLiveCheckEvery, 0u);
        EXPECT_NE(r.failures[0].what.find("within"), std::string::npos) << r.failures[0].what;
    }
}

// The game adds its own invariants; a non-empty answer fails the run at that event.
TEST_F(MonkeyTest, TheGamesOwnChecksFailWithTheSeedAndEvent) {
    driver.start(HopLayer::scene(false));
    Monkey monkey(driver, 21, tapsOnly());
    int asked = 0;
    monkey.addCheck([&] { return ++asked == 38 ? "the pot is empty" : ""; });
    monkey.addCheck([] { return std::string(); });
    const MonkeyReport r = monkey.run(100);
    EXPECT_EQ(asked, 101); // once at the start and after every event
    ASSERT_EQ(r.failures.size(), 1u) << r.summary();
    EXPECT_EQ(r.failures[0].seed, 21u);
    EXPECT_EQ(r.failures[0].eventIndex, 37u);
    EXPECT_EQ(r.failures[0].what, "the pot is empty");
}

TEST_F(MonkeyTest, InputLeftSwitchedOffIsReported) {
    // The first completed tap turns the dispatcher off, and nothing in the screen turns it on
    // again.
    driver.start(HopLayer::scene(false, true));
    Monkey monkey(driver, 3, tapsOnly());
    // A short limit, so that a run of 200 events lasts longer than it.
    monkey.setMaxInputOffSeconds(3);
    MonkeyReport r = monkey.run(200);
    ASSERT_FALSE(r.failures.empty());
    EXPECT_NE(r.failures[0].what.find("switched off"), std::string::npos);
}

// Pours one after another: input off for two seconds each, on again for a moment between them
// (within one tick, so never while the monkey looks). That is input coming back, not input left off.
TEST_F(MonkeyTest, InputSwitchedOnAgainBetweenTwoEventsIsNotLeftOff) {
    Scene* s = Scene::create();
    Node* pourer = Node::create();
    s->addChild(pourer);
    driver.start(s);
    auto pourAfterPour = [] {
        EventDispatcher* events = Director::getInstance()->getEventDispatcher();
        events->setEnabled(true);  // the last container has gone
        events->setEnabled(false); // and the next one pours at once
    };
    pourer->runAction(
        RepeatForever::create(Sequence::create(DelayTime::create(2), CallFunc::create(pourAfterPour))));
    Director::getInstance()->getEventDispatcher()->setEnabled(false);
    Monkey monkey(driver, 3, tapsOnly());
    monkey.setMaxInputOffSeconds(3);
    const MonkeyReport r = monkey.run(300);
    EXPECT_TRUE(r.failures.empty()) << r.summary();
}

TEST_F(MonkeyTest, TheSameSeedReplaysTheSameRun) {
    // The final clock reading stands for the whole run, since the time that passes depends on the
    // events drawn. Destroying the Director first gives each run a new clock.
    auto runOnce = [&](std::uint64_t seed) {
        Director::destroyInstance();
        HeadlessDriver d;
        d.start(HopLayer::scene(false));
        Monkey m(d, seed);
        m.run(150);
        return Director::getInstance()->getClock().now();
    };
    EXPECT_DOUBLE_EQ(runOnce(11), runOnce(11));
    EXPECT_NE(runOnce(11), runOnce(12));
}

// What a layer heard: each touch as a letter (d, m, u) with its place and game time, and every
// tilt sample's x.
struct HeardInput {
    struct Touch {
        char phase;
        Vec2 at;
        double time;
    };
    std::vector<Touch> touches;
    std::vector<double> tilts;
    static Scene* listeningScene(HeardInput& heard) {
        Scene* s = Scene::create();
        Layer* l = Layer::create();
        s->addChild(l);
        auto note = [&heard](char phase) {
            return [&heard, phase](eng::Touch* t, Event*) {
                heard.touches.push_back({phase, t->getLocation(), Director::getInstance()->getClock().now()});
                return true;
            };
        };
        auto* touch = EventListenerTouchOneByOne::create();
        touch->onTouchBegan = note('d');
        auto moved = note('m'), up = note('u');
        touch->onTouchMoved = [moved](eng::Touch* t, Event* e) { moved(t, e); };
        touch->onTouchEnded = [up](eng::Touch* t, Event* e) { up(t, e); };
        EventDispatcher* events = Director::getInstance()->getEventDispatcher();
        events->addEventListenerWithSceneGraphPriority(touch, l);
        events->addEventListenerWithSceneGraphPriority(
            EventListenerAcceleration::create(
                [&heard](Acceleration* a, Event*) { heard.tilts.push_back(a->x); }),
            l);
        return s;
    }
};

// Aimed moves are played as the game offers them: the finger down on the path's first point, one
// move a tick evenly along the path, held still, lifted on the last point; a tilt for its time; a
// move of weight 0 is never picked; with nothing offered an aimed event is a short wait.
TEST_F(MonkeyTest, AimedMovesArePlayedAsOffered) {
    MonkeyMix aimsOnly;
    std::string err;
    ASSERT_TRUE(MonkeyMix::parse("aim=100", aimsOnly, err)) << err;
    Device::setAccelerometerEnabled(true);
    HeardInput heard;
    driver.start(HeardInput::listeningScene(heard));

    MonkeyGesture path;
    path.path = {{100, 100}, {200, 100}, {200, 300}};
    path.seconds = 0.5;
    path.hold = 0.25;
    MonkeyGesture never = path;
    never.path = {{600, 900}};
    never.weight = 0;
    Monkey monkey(driver, 4, aimsOnly);
    monkey.setAims([&](std::mt19937_64&) { return std::vector<MonkeyGesture>{never, path}; });
    monkey.run(1);
    ASSERT_EQ(heard.touches.size(), 32u); // down, a move each of 30 ticks, up
    EXPECT_EQ(heard.touches.front().phase, 'd');
    EXPECT_EQ(heard.touches.front().at, Vec2(100, 100));
    EXPECT_EQ(heard.touches[10].at, Vec2(200, 100)); // a third of the way: the corner
    EXPECT_EQ(heard.touches[20].at, Vec2(200, 200));
    EXPECT_EQ(heard.touches[30].at, Vec2(200, 300));
    EXPECT_EQ(heard.touches.back().phase, 'u');
    EXPECT_EQ(heard.touches.back().at, Vec2(200, 300));
    EXPECT_NEAR(heard.touches.back().time - heard.touches[30].time, 0.25 + 1.0 / 60, 1e-6);

    heard.touches.clear();
    MonkeyGesture tilt;
    tilt.tilt = -0.7;
    tilt.seconds = 1;
    monkey.setAims([&](std::mt19937_64&) { return std::vector<MonkeyGesture>{tilt}; });
    monkey.run(1);
    EXPECT_TRUE(heard.touches.empty());
    ASSERT_EQ(heard.tilts.size(), 60u);
    EXPECT_EQ(heard.tilts.front(), -0.7);

    heard.tilts.clear();
    const double before = Director::getInstance()->getClock().now();
    monkey.setAims([](std::mt19937_64&) { return std::vector<MonkeyGesture>{}; });
    monkey.run(3);
    EXPECT_TRUE(heard.touches.empty());
    EXPECT_TRUE(heard.tilts.empty());
    EXPECT_GT(Director::getInstance()->getClock().now(), before);
    Device::setAccelerometerEnabled(false);
}

// A game that stops moving: with the aimed moves on, a run that sees no new screen come on for
// ten minutes of game time fails once, naming the screen, with the seed and the event; a game
// that changes screen every minute passes, and so does a still one played without aimed moves.
TEST_F(MonkeyTest, AGameThatEntersNoNewScreenForTenMinutesIsStuck) {
    // A screen that goes on to a fresh copy of itself after `hopAfter` seconds (never when 0).
    std::function<Scene*(double)> screen = [&screen](double hopAfter) {
        Scene* s = Scene::create();
        s->addChild(Layer::create());
        if (hopAfter > 0)
            s->runAction(Sequence::create(DelayTime::create(static_cast<float>(hopAfter)),
                                          CallFunc::create([&screen, hopAfter] {
                                              Director::getInstance()->replaceScene(screen(hopAfter));
                                          })));
        return s;
    };
    MonkeyGesture tiltASecond;
    tiltASecond.tilt = 0.3;
    tiltASecond.seconds = 1;
    const struct {
        const char* mix;
        double hopAfter;
        bool stuck;
    } cases[] = {
        {"aim=100", 0, true},
        {"aim=50,wait=50", 0, true},
        {"aim=100", 60, false},
        {"wait=100", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mix) + (c.hopAfter > 0 ? ", a new screen every minute" : ", one screen"));
        Director::destroyInstance();
        HeadlessDriver d;
        d.start(screen(c.hopAfter));
        MonkeyMix mix;
        std::string err;
        ASSERT_TRUE(MonkeyMix::parse(c.mix, mix, err)) << err;
        Monkey monkey(d, 17, mix);
        monkey.setAims([&](std::mt19937_64&) { return std::vector<MonkeyGesture>{tiltASecond}; });
        const MonkeyReport r = monkey.run(static_cast<std::size_t>(3 * Monkey::kMaxStaySeconds));
        EXPECT_GT(Director::getInstance()->getClock().now(), 2 * Monkey::kMaxStaySeconds);
        if (!c.stuck) {
            EXPECT_TRUE(r.failures.empty()) << r.summary();
            continue;
        }
        ASSERT_EQ(r.failures.size(), 1u) << r.summary();
        EXPECT_EQ(r.failures[0].seed, 17u);
        EXPECT_GT(r.failures[0].eventIndex, static_cast<std::size_t>(Monkey::kMaxStaySeconds / 3));
        EXPECT_NE(r.failures[0].what.find("no new screen for 60"), std::string::npos) << r.failures[0].what;
        EXPECT_NE(r.failures[0].what.find("stuck on Layer"), std::string::npos) << r.failures[0].what;
    }
}

TEST(MonkeyMixTest, GivenSharesAreKeptAndTheRestScaledToFill) {
    MonkeyMix m;
    std::string err;
    // 50 and 10 are taken as given, which leaves 40 for the other kinds, divided in the ratio of
    // their defaults.
    ASSERT_TRUE(MonkeyMix::parse("tap=50,back=10", m, err)) << err;
    EXPECT_DOUBLE_EQ(m.percent[MonkeyMix::Tap], 50);
    EXPECT_DOUBLE_EQ(m.percent[MonkeyMix::Back], 10);
    double total = 0, restDefault = 0, rest = 0;
    MonkeyMix defaults;
    for (int k = 0; k < MonkeyMix::KindCount; ++k) {
        total += m.percent[k];
        if (k != MonkeyMix::Tap && k != MonkeyMix::Back)
            restDefault += defaults.percent[k], rest += m.percent[k];
    }
    EXPECT_NEAR(total, 100, 1e-9);
    // The other kinds keep their proportions to each other.
    EXPECT_NEAR(m.percent[MonkeyMix::Drag] / rest, defaults.percent[MonkeyMix::Drag] / restDefault, 1e-9);

    // A missing value, an unknown kind, a negative share, a non-number, and shares that add up to
    // 110.
    for (const char* bad : {"tap", "jump=5", "tap=-1", "tap=abc", "tap=60,drag=50"})
        EXPECT_FALSE(MonkeyMix::parse(bad, m, err)) << bad;
}
