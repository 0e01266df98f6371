/*
 * Runs Monkey on small purpose-built screens and checks its report: no failures for a sound
 * screen, and a fitting message where scenes stay alive, objects pile up or input stays off.
 * Except for the one that switches input off, the screens replace themselves with a fresh copy on
 * a tap, so one run visits the same kind of screen many times. A driver has to start a scene
 * before the Monkey runs on it. The remaining cases check that a seed fixes the run and how
 * MonkeyMix shares out percentages.
 */
#include "engine/hosts/Monkey.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/hosts/HeadlessDriver.h"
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
