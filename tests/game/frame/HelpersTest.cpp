// The visible-rect fit, the back-key routing, the sound player's music rule and
// the node helpers.
#include "FrameFixture.h"

#include "common/frame/KeyBackEvent.h"
#include "common/motion/SoundPlayer.h"

#include "app/JyVisibleRect.h"
#include "common/motion/NodeHelper.h"

#include <cmath>

namespace {

using Op = eng::RecordingAudioBackend::Op;

// Checks the small helpers of the application frame one at a time, each against a fresh engine.
// The layout cases set a frame size and read back the fitted design area, the back-key cases use
// the two-node scene of BackStack, the music case reads the recorded audio calls, and the node
// cases compare positions or visiting order before and after a helper has run.
class HelpersTest : public FrameFixture {};

TEST_F(HelpersTest, VisibleRectFitsTheDesignAreaWithoutCropping) {
    const struct {
        eng::Size frame;
        float scale;
        eng::Size real;
        eng::Vec2 offset;
    } cases[] = {
        {{640, 960}, 1.0f, {640, 960}, {0, 0}},
        {{1280, 1920}, 0.5f, {640, 960}, {0, 0}},
        {{1080, 2340}, 1 / 1.6875f, {640, 1386.6667f}, {0, 213.3333f}},
        {{1536, 2048}, 960 / 2048.0f, {720, 960}, {40, 0}},
        {{1920, 960}, 1.0f, {1920, 960}, {640, 0}},
    };
    for (const auto& c : cases) {
        // A new Director for each row, so that no frame size or fit carries over from the row
        // before.
        eng::Director::destroyInstance();
        eng::Director::getInstance()->getOpenGLView().setFrameSize(c.frame);
        JyVisibleRect::setupVisibleRect(640, 960);
        SCOPED_TRACE(std::to_string(c.frame.width) + "x" + std::to_string(c.frame.height));
        EXPECT_NEAR(JyVisibleRect::getRealDesignScale(), c.scale, 1e-4);
        EXPECT_NEAR(JyVisibleRect::getRealDesignSize().width, c.real.width, 1e-2);
        EXPECT_NEAR(JyVisibleRect::getRealDesignSize().height, c.real.height, 1e-2);
        EXPECT_NEAR(JyVisibleRect::getDesignOffset().x, c.offset.x, 1e-2);
        EXPECT_NEAR(JyVisibleRect::getDesignOffset().y, c.offset.y, 1e-2);
        const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
        EXPECT_NEAR(visible.width, c.real.width, 1e-2) << "nothing is cropped";
        EXPECT_NEAR(visible.height, c.real.height, 1e-2);
        // The centre stays in design coordinates and does not move with the offset.
        EXPECT_EQ(JyVisibleRect::getDesignCenter(), (eng::Vec2{320, 480}));
    }
}

// Two siblings with equal z-order; the one added later lies on top and is therefore asked first.
struct BackStack : FrameFixture {
    void SetUp() override {
        FrameFixture::SetUp();
        scene = eng::Scene::create();
        below = eng::Node::create();
        above = eng::Node::create();
        scene->addChild(below);
        scene->addChild(above);
        driver.start(scene);
    }
    eng::Scene* scene = nullptr;
    eng::Node* below = nullptr;
    eng::Node* above = nullptr;
};

TEST_F(BackStack, TopmostHandlerAnsweringTrueTakesThePress) {
    std::vector<std::string> heard;
    bool aboveTakes = true;
    KeyBackEvent::getInstance()->addBackEvent([&] { return heard.push_back("below"), true; }, below);
    // Reads aboveTakes by reference at each press, so changing the variable later changes the
    // answer without registering again.
    KeyBackEvent::getInstance()->addBackEvent([&] { return heard.push_back("above"), aboveTakes; }, above);
    driver.backKey();
    EXPECT_EQ(heard, (std::vector<std::string>{"above"}));
    EXPECT_TRUE(KeyBackEvent::onBackFalag);
    aboveTakes = false;
    driver.backKey();
    // The upper handler was asked again but declined, so the same press went on to the lower one.
    EXPECT_EQ(heard, (std::vector<std::string>{"above", "above", "below"}));
    KeyBackEvent::getInstance()->removeEvent(above);
    driver.backKey();
    EXPECT_EQ(heard.back(), "below");
    EXPECT_EQ(heard.size(), 4u);
}

TEST_F(BackStack, OtherKeysAndDetachedNodesAreNotAsked) {
    int calls = 0;
    KeyBackEvent::getInstance()->addBackEvent([&] { return ++calls, true; }, above);
    driver.key(eng::KeyCode::KEY_BACKSPACE);
    EXPECT_EQ(calls, 0);
    // Leaving the scene is enough to silence the handler; removeEvent is not called here.
    above->removeFromParent();
    driver.backKey();
    EXPECT_EQ(calls, 0);
}

TEST_F(HelpersTest, MusicThatIsPlayingIsNotRestarted) {
    checkLookups = false; // the sounds are names only: no resources are loaded
    SoundPlayer* player = SoundPlayer::getInstance();
    player->playBackGroundMusic("sound/start page.mp3");
    player->playBackGroundMusic("sound/start page.mp3");
    player->playBackGroundMusic("sound/other.mp3");
    EXPECT_EQ(player->getCurrentMusic(), "sound/other.mp3");
    const auto stops = audio().callsOf(Op::StopMusic);
    // The first stop comes from the very first start, when nothing was playing, and the second
    // from the change to the other file.
    EXPECT_EQ(stops.size(), 2u) << "one stop per change of music, none for the repeat";
    EXPECT_FLOAT_EQ(eng::AudioEngine::getInstance()->getBackgroundMusicVolume(), 0.8f);
}

TEST_F(HelpersTest, NodeRectInWorldUsesOwnScaleOnly) {
    eng::Scene* scene = eng::Scene::create();
    eng::Node* parent = eng::Node::create();
    parent->setPosition({100, 50});
    parent->setScale(2);
    eng::Node* node = eng::Node::create();
    node->setContentSize({40, 30});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition({10, 10});
    node->setScale(1.5f, 0.5f);
    parent->addChild(node);
    scene->addChild(parent);
    driver.start(scene);
    const eng::Rect r = NodeHelper::getNodeRectInWorld(node);
    const eng::Vec2 origin = node->convertToWorldSpace({0, 0});
    EXPECT_FLOAT_EQ(r.origin.x, origin.x);
    EXPECT_FLOAT_EQ(r.origin.y, origin.y);
    // 40 x 1.5 = 60 and 30 x 0.5 = 15: the parent's scale of 2 is left out of the size, although
    // the origin, here (60, 55), does include it.
    EXPECT_FLOAT_EQ(r.size.width, 60);
    EXPECT_FLOAT_EQ(r.size.height, 15);
}

TEST_F(HelpersTest, ReAddNodeKeepsTheScreenPosition) {
    eng::Scene* scene = eng::Scene::create();
    eng::Node* a = eng::Node::create();
    a->setPosition({100, 200});
    a->setScale(2);
    eng::Node* b = eng::Node::create();
    b->setPosition({-30, 40});
    eng::Node* node = eng::Node::create();
    node->setContentSize({20, 20});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition({5, 5});
    node->setLocalZOrder(7);
    a->addChild(node);
    scene->addChild(a);
    scene->addChild(b);
    driver.start(scene);
    // The anchor point on screen: 100 + 2 x 5 = 110 and 200 + 2 x 5 = 210. Under b, which is
    // unscaled at (-30, 40), the node has to sit at (140, 170) to stay there.
    const eng::Vec2 before = node->convertToWorldSpaceAR({0, 0});
    NodeHelper::reAddNode(node, b);
    EXPECT_EQ(node->getParent(), b);
    EXPECT_EQ(node->getLocalZOrder(), 7);
    const eng::Vec2 after = node->convertToWorldSpaceAR({0, 0});
    EXPECT_NEAR(after.x, before.x, 1e-3);
    EXPECT_NEAR(after.y, before.y, 1e-3);
    // A null node or a null parent changes nothing; the node stays under b.
    NodeHelper::reAddNode(nullptr, b);
    NodeHelper::reAddNode(node, nullptr);
    EXPECT_EQ(node->getParent(), b);
}

TEST_F(HelpersTest, VisitAllNodeWalksASnapshotDepthFirst) {
    eng::RefPtr<eng::Node> root = eng::Node::create();
    root->setName("root");
    for (const char* n : {"a", "b", "c"}) {
        eng::Node* child = eng::Node::create();
        child->setName(n);
        root->addChild(child);
    }
    std::vector<std::string> order;
    NodeHelper::visitAllNode(root.get(), [&](eng::Node* n) {
        order.push_back(n->getName());
        if (n->getName() == "root") {
            eng::Node* added = eng::Node::create();
            added->setName("added");
            n->addChild(added); // added before the children are listed: visited
        }
        if (n->getName() == "a") root->getChildByName("b")->removeFromParent(); // still visited
    });
    // The list of children is taken after root's own callback, so "added" is in it, and it still
    // contains "b" although the callback for "a" detached it.
    EXPECT_EQ(order, (std::vector<std::string>{"root", "a", "b", "c", "added"}));
    NodeHelper::visitAllNode(nullptr, [&](eng::Node*) { order.push_back("x"); });
    NodeHelper::visitAllNode(root.get(), nullptr);
    // Neither a null root nor an empty callback visits a node, so the count stays at five.
    EXPECT_EQ(order.size(), 5u);
}

} // namespace
