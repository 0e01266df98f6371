// The step layer's shared behaviour over a small document of its own: button
// slide-in order and sides, the shared handlers before touchEnd, taps during
// the exit transition, the background fit and the high-resolution overlay.
#include "FrameFixture.h"

#include "app/JyVisibleRect.h"
#include "common/BaseStepLayer.h"

#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Transition.h"

#include <fstream>

namespace {

class ProbeStep : public BaseStepLayer {
public:
    static ProbeStep* create() { return dynFinishCreate(new (std::nothrow) ProbeStep()); }
    bool init() override {
        if (!BaseStepLayer::init()) return false;
        _studioLayer = StudioLayer::create("probe.csb");
        addChild(_studioLayer.get());
        return true;
    }
    void touchEnd(eng::ui::Widget* w) override { touched.push_back(w->getName()); }
    std::vector<std::string> touched;
};

class StepLayerTest : public FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        eng::FileUtils& files = eng::FileUtils::getInstance();
        savedRoot = files.getResourceRoot();
        files.setResourceRoot("/");
        const auto res = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "res";
        files.setSearchPaths(
            {temp.string() + "/", (res / "studio").string() + "/", (res / "android").string() + "/"});
        eng::RefPtr<eng::Image> bg = eng::Image::create(600, 900, {250, 240, 220, 255});
        bg->saveToFile((temp / "bg600.png").string(), false);
        bg->saveToFile((temp / "bg600_h.png").string(), false);
    }
    void TearDown() override {
        if (BaseStepLayer::clickBtns) BaseStepLayer::clickBtns->clear();
        FrameFixture::TearDown();
        eng::FileUtils::getInstance().setResourceRoot(savedRoot);
    }
    // A document with the background and the named buttons at the given x.
    void writeDoc(const std::vector<std::pair<std::string, float>>& buttons) {
        std::string children =
            R"({"type": "sprite", "name": "bg", "picture": {"file": "bg600.png"}, "position": [320, 480]})";
        for (const auto& [name, x] : buttons)
            children += R"(, {"type": "button", "name": ")" + name +
                        R"(", "normal": {"file": "common/btn_home.png"}, "position": [)" + std::to_string(x) +
                        ", 300]}";
        std::ofstream(temp / "probe.csb")
            << R"({"format": "mellowmug-scene", "version": 1, "root": {"type": "node", "name": "root", "size": [640, 960], "children": [)"
            << children << "]}}";
    }
    ProbeStep* start(eng::Size frame = {640, 960}) {
        eng::Director::getInstance()->getOpenGLView().setFrameSize(frame);
        JyVisibleRect::setupVisibleRect(640, 960);
        eng::Scene* scene = eng::Scene::create();
        ProbeStep* step = ProbeStep::create();
        scene->addChild(step);
        driver.start(scene);
        return step;
    }
    std::string savedRoot;
};

TEST_F(StepLayerTest, MissingButtonTakesNoDelaySlotAndHalfWidthComesFromTheLeft) {
    writeDoc({{"btn_more", 320}});
    start();
    eng::Node* more = driver.find("btn_more");
    ASSERT_TRUE(more);
    EXPECT_TRUE(more->isVisible()) << "slides in at once";
    EXPECT_LT(more->getPositionX(), 0) << "from the left";
    driver.advance(1.2);
    EXPECT_NEAR(more->getPositionX(), 320, 0.01);
}

TEST_F(StepLayerTest, SecondButtonFollowsAfterItsDelayFromItsOwnSide) {
    writeDoc({{"btn_home", 100}, {"btn_more", 560}});
    start();
    eng::Node* home = driver.find("btn_home");
    eng::Node* more = driver.find("btn_more");
    EXPECT_TRUE(home->isVisible());
    EXPECT_FALSE(more->isVisible());
    driver.advance(0.1);
    EXPECT_FALSE(more->isVisible());
    driver.advance(0.1);
    EXPECT_TRUE(more->isVisible());
    EXPECT_GT(more->getPositionX(), 640) << "from the right";
    driver.advance(1.3);
    EXPECT_NEAR(more->getPositionX(), 560, 0.01);
    EXPECT_NEAR(home->getPositionX(), 100, 0.01);
}

TEST_F(StepLayerTest, SharedHandlerComesBeforeTouchEnd) {
    writeDoc({{"btn_home", 100}, {"btn_x", 400}});
    std::vector<std::string> shared;
    BaseStepLayer::insertBtnClick("btn_home", [&](eng::ui::Widget* w) { shared.push_back(w->getName()); });
    BaseStepLayer::insertBtnClick("btn_x", nullptr); // an empty handler is not stored
    ProbeStep* step = start();
    driver.advance(1.5);
    driver.tap(driver.find("btn_home"));
    driver.tap(driver.find("btn_x"));
    EXPECT_EQ(shared, (std::vector<std::string>{"btn_home"}));
    EXPECT_EQ(step->touched, (std::vector<std::string>{"btn_x"}));
}

TEST_F(StepLayerTest, TapDuringTheExitTransitionIsIgnored) {
    writeDoc({{"btn_x", 400}});
    ProbeStep* step = start();
    eng::RefPtr<ProbeStep> keep(step);
    driver.advance(0.5);
    eng::Node* button = driver.find("btn_x");
    const eng::Vec2 at = eng::HeadlessDriver::centreOf(button);
    eng::Director::getInstance()->replaceScene(eng::TransitionFade::create(1.0f, eng::Scene::create()));
    driver.advance(0.3);
    driver.tap(at);
    EXPECT_TRUE(step->touched.empty());
    EXPECT_TRUE(step->getStudioLayer()->getIsChange());
}

TEST_F(StepLayerTest, BackgroundFitWidthRuleWins) {
    writeDoc({});
    start({1080, 2340});
    eng::Node* bg = driver.find("bg");
    EXPECT_NEAR(bg->getScaleX(), 640.0f / 600, 1e-4);
    EXPECT_NEAR(bg->getScaleY(), 640.0f / 600, 1e-4);
}

TEST_F(StepLayerTest, HighResolutionOverlayOnlyOnLargeFrames) {
    const struct {
        eng::Size frame;
        std::size_t children;
    } cases[] = {{{1536, 2048}, 1}, {{1080, 1920}, 0}};
    writeDoc({});
    for (const auto& c : cases) {
        eng::Director::destroyInstance();
        start(c.frame);
        eng::Node* bg = driver.find("bg");
        ASSERT_TRUE(bg);
        EXPECT_EQ(bg->getChildrenCount(), c.children) << c.frame.width;
        if (c.children) {
            eng::Node* overlay = bg->getChildren().front();
            EXPECT_FLOAT_EQ(overlay->getScale(), 0.5f);
            EXPECT_EQ(overlay->getPosition(), (eng::Vec2{300, 450}));
        }
    }
}

} // namespace
