// The step layer's shared behaviour over a small document of its own: button
// slide-in order and sides, the shared handlers before touchEnd, taps during
// the exit transition, the background fit, the high-resolution overlay, and the stage's hint shown
// again to a player who does not get on.
#include "FrameFixture.h"
#include "support/BuiltResources.h"

#include "common/frame/KeyBackEvent.h"

#include "app/JyVisibleRect.h"
#include "common/frame/BaseStepLayer.h"
#include "common/frame/MyDialog.h"
#include "common/frame/particleLayer.h"

#include "engine/events/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Transition.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/TextWidget.h"

#include <fstream>

namespace {

// A minimal step whose only content is the document that writeDoc leaves in the temp folder. It
// adds no behaviour to the layer under test; it only records what reaches it, and the using lines
// open two base methods so that the cases can call them directly.
class ProbeStep : public BaseStepLayer {
public:
    static ProbeStep* create() { return dynFinishCreate(new (std::nothrow) ProbeStep()); }
    // The document is asked for by its bare name and found through the search paths of the
    // fixture's SetUp, so writeDoc has to run before a step is created.
    bool init() override {
        if (!BaseStepLayer::init()) return false;
        _studioLayer = StudioLayer::create("probe.csb");
        addChild(_studioLayer.get());
        return true;
    }
    // Recording the name instead of acting on it lets a case tell a press the shared handlers took
    // (nothing here) from one that came through to the step.
    void touchEnd(eng::ui::Widget* w) override { touched.push_back(w->getName()); }
    using BaseStepLayer::addParticleAt;
    using BaseStepLayer::setCommonSizes;
    // Widget names in the order the presses arrived. A press delivered twice shows up as two
    // entries.
    std::vector<std::string> touched;
};

using Op = eng::RecordingAudioBackend::Op;

// A case first calls writeDoc, then start, and then moves time on through the driver. Cases that
// loop over a table destroy the director before each start, so that no scene, action or touch of
// the former row is left over.
class StepLayerTest : public FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        eng::FileUtils& files = eng::FileUtils::getInstance();
        // FileUtils is shared by the whole process, so the root found here is kept and put back in
        // TearDown; otherwise later fixtures would look up their files from "/".
        savedRoot = files.getResourceRoot();
        files.setResourceRoot("/");
        const auto res = builtResources();
        files.setSearchPaths(
            {temp.string() + "/", (res / "studio").string() + "/", (res / "android").string() + "/"});
        // The picture is 600 wide against a design width of 640, so a background fit has to change
        // its scale and can't pass by doing nothing. No document written here names the _h copy;
        // the high-resolution case relies on the layer finding it by itself.
        eng::RefPtr<eng::Image> bg = eng::Image::create(600, 900, {250, 240, 220, 255});
        bg->saveToFile((temp / "bg600.png").string(), false);
        bg->saveToFile((temp / "bg600_h.png").string(), false);
    }
    void TearDown() override {
        // The shared handlers are static and outlive the step. One case registers a lambda that
        // refers to its own local vector, so a handler left behind would point at a dead stack
        // frame. The map may not exist if nothing was registered, hence the null check.
        if (BaseStepLayer::clickBtns) BaseStepLayer::clickBtns->clear();
        FrameFixture::TearDown();
        eng::FileUtils::getInstance().setResourceRoot(savedRoot);
    }
    // A document with the background and the named buttons at the given x, then `more` nodes.
    void writeDoc(const std::vector<std::pair<std::string, float>>& buttons, const std::string& more = "") {
        // The background sits at (320, 480), the centre of the 640 by 960 design area, and is
        // always the first child. That is why everything added after it can start with a comma.
        std::string children =
            R"({"type": "sprite", "name": "bg", "picture": {"file": "bg600.png"}, "position": [320, 480]})";
        for (const auto& [name, x] : buttons)
            children += R"(, {"type": "button", "name": ")" + name +
                        R"(", "normal": {"file": "common/btn_home.png"}, "position": [)" + std::to_string(x) +
                        ", 300]}";
        // The text in `more` is one or more JSON objects joined by commas, without a comma at
        // either end; the one in front is added here.
        if (!more.empty()) children += ", " + more;
        std::ofstream(temp / "probe.csb")
            << R"({"format": "mellowmug-scene", "version": 1, "root": {"type": "node", "name": "root", "size": [640, 960], "children": [)"
            << children << "]}}";
    }
    // The frame size and the visible rectangle are set before the step is created, so that
    // whatever its init and entering measure already belongs to this frame. The scene owns the
    // step: the returned pointer is good only while that scene lives, and a case that ends the
    // scene early must hold its own reference.
    ProbeStep* start(eng::Size frame = {640, 960}) {
        eng::Director::getInstance()->getOpenGLView().setFrameSize(frame);
        JyVisibleRect::setupVisibleRect(640, 960);
        eng::Scene* scene = eng::Scene::create();
        ProbeStep* step = ProbeStep::create();
        scene->addChild(step);
        driver.start(scene);
        return step;
    }
    // The resource root as it was before SetUp changed it.
    std::string savedRoot;
};

// Of the buttons that slide in, only btn_more is in the document. Were a delay counted for the
// absent ones, it would still be hidden on the first check. Its x of 320 is exactly half of 640,
// which pins the boundary case to the left side.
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

// The second button is still hidden after 0.1 s and shown after 0.2 s, so its delay lies between
// the two. With x at 560, beyond the middle, it has to start right of 640, while btn_home at 100
// belongs to the left.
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

// Both buttons are registered, but only btn_home with a real handler. Its press must stop there
// and never reach touchEnd, while btn_x must fall through to the step as if it had not been
// registered.
TEST_F(StepLayerTest, SharedHandlerComesBeforeTouchEnd) {
    writeDoc({{"btn_home", 100}, {"btn_x", 400}});
    std::vector<std::string> shared;
    BaseStepLayer::insertBtnClick("btn_home", [&](eng::ui::Widget* w) { shared.push_back(w->getName()); });
    BaseStepLayer::insertBtnClick("btn_x", nullptr); // an empty handler is not stored
    ProbeStep* step = start();
    // The buttons have to finish sliding in first, or the tap would aim at a place they are only
    // passing through.
    driver.advance(1.5);
    driver.tap(driver.find("btn_home"));
    driver.tap(driver.find("btn_x"));
    EXPECT_EQ(shared, (std::vector<std::string>{"btn_home"}));
    EXPECT_EQ(step->touched, (std::vector<std::string>{"btn_x"}));
}

TEST_F(StepLayerTest, TapDuringTheExitTransitionIsIgnored) {
    writeDoc({{"btn_x", 400}});
    ProbeStep* step = start();
    // The fade lets go of the old scene once it is over, and the step with it. This reference
    // keeps the step valid for the checks at the end.
    eng::RefPtr<ProbeStep> keep(step);
    driver.advance(0.5);
    eng::Node* button = driver.find("btn_x");
    // The point is worked out while the step's own scene is still the running one, because the tap
    // comes when the transition has taken its place.
    const eng::Vec2 at = eng::HeadlessDriver::centreOf(button);
    eng::Director::getInstance()->replaceScene(eng::TransitionFade::create(1.0f, eng::Scene::create()));
    // 0.3 s into a fade of 1 s, so the tap falls well inside the change and not before or after
    // it.
    driver.advance(0.3);
    driver.tap(at);
    EXPECT_TRUE(step->touched.empty());
    EXPECT_TRUE(step->getStudioLayer()->getIsChange());
}

// The width asks for 640 / 600 = 1.067, which makes the picture 960 high. At 640 units wide this
// tall frame would be about 1387 high, and filling that would need a scale near 1.54. Both axes
// are checked, so a stretch in one direction fails too.
TEST_F(StepLayerTest, BackgroundFitWidthRuleWins) {
    writeDoc({});
    start({1080, 2340});
    eng::Node* bg = driver.find("bg");
    EXPECT_NEAR(bg->getScaleX(), 640.0f / 600, 1e-4);
    EXPECT_NEAR(bg->getScaleY(), 640.0f / 600, 1e-4);
}

// The two frames lie on either side of the size at which the overlay is added; the exact limit is
// not pinned here. The overlay is a child of the background, so its place is in the picture's own
// units: (300, 450) is the middle of 600 by 900, whatever scale the background has.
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

// The image is touch enabled and so can take the press, yet it must not bounce: the kind of widget
// decides, not whether it can be touched. The last row turns the bounce off for a button through
// click action 0.
TEST_F(StepLayerTest, PressBounceRunsItsScaleStepsOnButtonsAndCheckBoxesOnly) {
    const std::string box =
        R"({"type": "checkbox", "name": "box", "background": {"file": "common/btn_home.png"}, )"
        R"("cross": {"file": "common/btn_home.png"}, "position": [320, 700]}, )"
        R"({"type": "image", "name": "img", "touchEnabled": true, "picture": {"file": "common/btn_home.png"}, )"
        R"("position": [500, 700]})";
    writeDoc({{"btn_x", 150}}, box);
    // Each step's end (seconds from the press) with the x and y scale it reaches.
    const struct {
        // The times count from the press, not from the step before. The steps get shorter, 0.156,
        // 0.132, 0.120, 0.108, 0.096 and 0.084 s, which is 39, 33, 30, 27, 24 and 21 ticks of 4
        // ms.
        double at;
        float sx, sy;
    } steps[] = {{0.156, 1.0f, 0.8f},  {0.288, 0.8f, 1.0f},  {0.408, 1.0f, 0.86f},
                 {0.516, 0.88f, 1.0f}, {0.612, 1.0f, 0.89f}, {0.696, 1.0f, 1.0f}};
    const struct {
        const char* widget;
        CLICK_BUTTON_ACTION clickAction;
        bool bounces;
    } cases[] = {{"btn_x", 1, true}, {"box", 1, true}, {"img", 1, false}, {"btn_x", 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.widget) + " click action " + std::to_string(c.clickAction));
        eng::Director::destroyInstance();
        ProbeStep* step = start();
        driver.advance(1.5);
        step->getStudioLayer()->setClickAction(c.clickAction);
        eng::Node* node = driver.find(c.widget);
        ASSERT_TRUE(node);
        // The odd scale also serves the rows without a bounce: finding 1.3 unchanged later shows
        // that nothing touched the scale at all.
        node->setScale(1.3f); // the first step snaps back to 1
        // Ticks of 4 ms land exactly on every step's end.
        eng::Director::getInstance()->setAnimationInterval(0.004);
        driver.touchDown(0, eng::HeadlessDriver::centreOf(node));
        EXPECT_EQ(node->getActionByTag(StudioLayer::kPressBounceTag) != nullptr, c.bounces);
        if (!c.bounces) {
            driver.advance(0.3);
            EXPECT_FLOAT_EQ(node->getScaleX(), 1.3f);
            driver.touchUp(0, eng::HeadlessDriver::centreOf(node));
            continue;
        }
        double now = 0;
        for (const auto& st : steps) {
            // The table holds absolute times, so only the difference is advanced: for the second
            // row 0.288 - 0.156 = 0.132 s.
            driver.advance(st.at - now);
            now = st.at;
            EXPECT_NEAR(node->getScaleX(), st.sx, 2e-3) << st.at;
            EXPECT_NEAR(node->getScaleY(), st.sy, 2e-3) << st.at;
        }
        // A second press restarts the bounce instead of running two at once.
        driver.touchUp(0, eng::HeadlessDriver::centreOf(node));
        driver.touchDown(0, eng::HeadlessDriver::centreOf(node));
        driver.advance(0.156);
        EXPECT_NEAR(node->getScaleY(), 0.8f, 2e-3);
        driver.touchUp(0, eng::HeadlessDriver::centreOf(node));
    }
}

// Both nodes start with a scale and a rotation of their own, to show what is kept. The button's 30
// degrees are reset to 0 and its 0.8 is the base of the pulse, while the light goes on turning
// from its 45 degrees.
TEST_F(StepLayerTest, NextButtonPulsesFromItsOwnScaleAndItsLightTurns) {
    writeDoc({}, R"({"type": "sprite", "name": "btn_next_light", "picture": {"file": "bg600.png"}, )"
                 R"("position": [500, 150], "scale": 0.1, "rotation": 45}, )"
                 R"({"type": "button", "name": "btn_next", "normal": {"file": "common/btn_next.png"}, )"
                 R"("position": [500, 150], "scale": 0.8, "rotation": 30})");
    start();
    eng::Node* next = driver.find("btn_next");
    eng::Node* light = driver.find("btn_next_light");
    EXPECT_FLOAT_EQ(next->getRotation(), 0);
    // One pulse: 2 s still, then up by 0.1 and back in 1.15 s, eased out over the whole, so the
    // top comes early (about 0.14 s in) instead of at 0.65 s.
    auto pulse = [&](double from) {
        float top = 0;
        double topAt = 0;
        for (double t = from; t < from + 1.15; t += 1.0 / 60) {
            driver.step();
            if (next->getScale() > top) top = next->getScale(), topAt = t - from;
        }
        // The rise is added, not multiplied: 0.8 + 0.1 = 0.9. A factor of 1.1 would give 0.88 and
        // fall outside the tolerance.
        EXPECT_NEAR(top, 0.9f, 0.01f);
        EXPECT_LT(topAt, 0.3);
    };
    driver.advance(1.95);
    EXPECT_FLOAT_EQ(next->getScale(), 0.8f);
    // The light turns 90 degrees a second, so one frame is 1.5 degrees and the tolerance of 2
    // allows for little more than a single frame.
    EXPECT_NEAR(light->getRotation(), 45 + 90 * 1.95, 2);
    driver.advance(0.05);
    pulse(0);
    EXPECT_NEAR(next->getScale(), 0.8f, 1e-3);
    driver.advance(1.9);
    EXPECT_NEAR(next->getScale(), 0.8f, 1e-3) << "waits again";
    driver.advance(0.1);
    pulse(0);
    // 6.3 s is the sum of all the time so far: 2 + 1.15 + 1.9 + 0.1 + 1.15. The expected 45 + 567
    // = 612 degrees also shows that the rotation is not wrapped at 360.
    EXPECT_NEAR(light->getRotation(), 45 + 90 * 6.3, 3) << "turns for ever";
}

TEST_F(StepLayerTest, ChangeNodeTakesPathsFramesTexturesAndSprites) {
    eng::RefPtr<eng::Image> pic = eng::Image::create(40, 30, {200, 90, 90, 255});
    pic->saveToFile((temp / "pic_a.png").string(), false);
    writeDoc({{"btn_x", 150}}, R"({"type": "sprite", "name": "spr", "picture": {"file": "bg600.png"}, )"
                               R"("position": [320, 480]}, {"type": "image", "name": "img", )"
                               R"("picture": {"file": "bg600.png"}, "position": [320, 700]})");
    using Check = std::function<void(eng::Node*)>;
    // The path alone can't tell the whole picture from the frame cut out of it, as both come from
    // pic_a.png; the size does that, 40 by 30 against 20 by 10. The file and size are captured by
    // value because the returned check is run long after this call has ended.
    auto spriteIs = [](std::string file, eng::Size size) -> Check {
        return [file, size](eng::Node* n) {
            auto* s = dynamic_cast<eng::Sprite*>(n);
            ASSERT_TRUE(s && s->getTexture());
            EXPECT_NE(s->getTexture()->getPath().find(file), std::string::npos) << s->getTexture()->getPath();
            EXPECT_EQ(n->getContentSize(), size);
        };
    };
    const eng::Size bgSize{600, 900}, picSize{40, 30}, frameSize{20, 10};
    const struct {
        const char* node;
        // The changes are lambdas so that textures, frames and sprites are fetched when the row
        // runs. While this table is being built, frame_b is not in the cache yet, and the director
        // is destroyed again before each row.
        std::function<void(StudioLayer*)> change;
        Check check;
    } cases[] = {
        {"spr", [](StudioLayer* l) { l->changeNode("spr", "pic_a.png"); }, spriteIs("pic_a.png", picSize)},
        {"spr", [](StudioLayer* l) { l->changeNode("spr", "frame_b"); }, spriteIs("pic_a.png", frameSize)},
        {"spr", [](StudioLayer* l) { l->changeNode("spr", "missing.png"); }, spriteIs("bg600.png", bgSize)},
        {"spr",
         [](StudioLayer* l) {
             l->changeNode("spr", eng::TextureCache::getInstance()->addImage("pic_a.png"));
         },
         spriteIs("pic_a.png", picSize)},
        {"spr",
         [](StudioLayer* l) {
             l->changeNode("spr", eng::SpriteFrameCache::getInstance()->getSpriteFrameByName("frame_b"));
         },
         spriteIs("pic_a.png", frameSize)},
        {"spr",
         [](StudioLayer* l) { l->changeNode("spr", eng::Sprite::createWithSpriteFrameName("frame_b")); },
         spriteIs("pic_a.png", frameSize)},
        {"img", [](StudioLayer* l) { l->changeNode("img", "pic_a.png"); },
         [](eng::Node* n) {
             auto* img = dynamic_cast<eng::ui::ImageView*>(n);
             EXPECT_EQ(img->getTextureFile(), "pic_a.png");
             EXPECT_EQ(img->getContentSize(), (eng::Size{40, 30}));
         }},
        {"img", [](StudioLayer* l) { l->changeNode("img", "frame_b"); },
         [](eng::Node* n) {
             auto* img = dynamic_cast<eng::ui::ImageView*>(n);
             EXPECT_EQ(img->getTextureFile(), "frame_b");
             EXPECT_EQ(img->getTextureType(), eng::ui::Widget::TextureResType::PLIST);
             EXPECT_EQ(img->getContentSize(), (eng::Size{20, 10}));
         }},
        {"btn_x", [](StudioLayer* l) { l->changeNode("btn_x", "pic_a.png"); },
         [](eng::Node* n) {
             auto* b = dynamic_cast<eng::ui::Button*>(n);
             EXPECT_EQ(b->getNormalFile(), "pic_a.png");
             EXPECT_EQ(b->getPressedFile(), "pic_a.png");
         }},
        {"btn_x", [](StudioLayer* l) { l->changeNode("btn_x", "missing.png"); },
         [](eng::Node* n) {
             // A picture that can't be found leaves the button with the one it had, just as the
             // missing.png row for the sprite expects the background picture to stay.
             EXPECT_EQ(dynamic_cast<eng::ui::Button*>(n)->getNormalFile(), "common/btn_home.png");
         }},
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE("case " + std::to_string(i++));
        eng::Director::destroyInstance();
        ProbeStep* step = start();
        eng::Texture* texture = eng::TextureCache::getInstance()->addImage("pic_a.png");
        ASSERT_TRUE(texture);
        // The frame has to be registered before the change is made, since several rows ask for it
        // by name. It covers 20 by 10 pixels from (10, 10), well inside the 40 by 30 picture.
        eng::SpriteFrameCache::getInstance()->addSpriteFrame(
            eng::SpriteFrame::createWithTexture(texture, {10, 10, 20, 10}), "frame_b");
        c.change(step->getStudioLayer());
        c.check(driver.find(c.node));
        // The name is given up after each row, because the next one registers it again with the
        // texture it has loaded for itself.
        eng::SpriteFrameCache::getInstance()->removeSpriteFrameByName("frame_b");
    }
}

TEST_F(StepLayerTest, CelebrationCoversTheVisibleAreaPlaysItsSoundAndLetsTouchesThrough) {
    writeDoc({{"btn_x", 320}});
    ProbeStep* step = start({1080, 2340});
    driver.advance(1.5);
    // Clearing the calls after the buttons have come in leaves only what the celebration plays, so
    // the count of exactly one is about its own sound.
    audio().clearCalls();
    particleLayer* party = particleLayer::create();
    ASSERT_TRUE(party);
    step->addChild(party);
    ASSERT_TRUE(party->getStudioLayer() && party->getStudioLayer()->getRoot());
    EXPECT_EQ(party->getStudioLayer()->getRoot()->getContentSize(),
              eng::Director::getInstance()->getVisibleSize());
    EXPECT_TRUE(party->getBtnNames().empty());
    const auto plays = audio().callsOf(Op::PlayEffect);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_NE(plays[0].path.find("sound/general/celebrate.mp3"), std::string::npos);
    driver.advance(1);
    // The celebration was added after the step's own document and lies over btn_x, so the press
    // reaches the button only if the celebration lets it pass.
    driver.tap(driver.find("btn_x"));
    EXPECT_EQ(step->touched, (std::vector<std::string>{"btn_x"})) << "the overlay does not cover the buttons";
}

TEST_F(StepLayerTest, OkDialogAnswersByItsButtonsAndTheBackKey) {
    writeDoc({});
    const struct {
        const char* press; // a button name, or "back"
        int result;
    } cases[] = {{"btn_ok", 0}, {"btn_close", 1}, {"back", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.press);
        eng::Director::destroyInstance();
        // The back key handling is a singleton of its own, which destroying the director does not
        // replace. It is reset here so that each row starts without the dialog of the row before.
        KeyBackEvent::destroyInstance();
        start();
        MyDialog* dialog = MyDialog::create("Saved to your album.", MyDialog::oneBtnPath);
        ASSERT_TRUE(dialog);
        std::vector<int> results;
        // The answers are collected in a list, not in a single variable, so a callback that ran
        // twice would be noticed.
        dialog->setCallback([&](MyDialog* d, int r) {
            results.push_back(r);
            EXPECT_EQ(d->getParent(), nullptr) << "removed before the callback";
        });
        driver.runningScene()->addChild(dialog);
        EXPECT_EQ(dialog->getLocalZOrder(), 600);
        auto* label = dynamic_cast<eng::ui::Text*>(driver.find("pop_Text"));
        ASSERT_TRUE(label);
        EXPECT_EQ(label->getString(), "Saved to your album.");
        EXPECT_TRUE(dialog->getBackground());
        // An early press on OK must neither close the dialog nor be kept for later: the rows that
        // end with 1 would otherwise see a 0 first. Until it is answered, the result reads -1.
        driver.tap(driver.find("btn_ok")); // still coming in: ignored
        EXPECT_TRUE(results.empty());
        EXPECT_EQ(dialog->getResult(), -1);
        driver.advance(0.5);
        if (std::string(c.press) == "back")
            driver.backKey();
        else
            driver.tap(driver.find(c.press));
        driver.advance(0.5);
        EXPECT_EQ(results, (std::vector<int>{c.result}));
        EXPECT_EQ(driver.find("popup_bg"), nullptr);
    }
}

TEST_F(StepLayerTest, CommonNodesGetTheirFixedSizesAndOtherNamesAreLeftAlone) {
    writeDoc(
        {{"btn_home", 100}, {"btn_next", 200}, {"eat_again", 300}, {"btn_play", 400}},
        R"({"type": "sprite", "name": "title", "picture": {"file": "common/btn_home.png"}, "position": [500, 600]})");
    ProbeStep* step = start();
    // btn_camer is not in the document, so the list also shows that an absent name is passed over
    // and the others still get their sizes.
    step->setCommonSizes({"btn_home", "btn_next", "eat_again", "btn_play", "title", "btn_camer"});
    const struct {
        const char* name;
        eng::Size size;
        bool nineSliced;
    } cases[] = {
        {"btn_home", {73, 73}, true}, {"btn_next", {73, 73}, true},  {"eat_again", {235, 161}, true},
        {"title", {235, 161}, false}, {"btn_play", {73, 73}, false}, // no common node: left as its picture
                                                                     // made it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Node* node = driver.find(c.name);
        // For btn_home the size proves little, because btn_play, left alone with the same picture,
        // is 73 by 73 as well. There the nine-slice flag and the insets show that the button was
        // handled; eat_again shows a real change of size.
        EXPECT_EQ(node->getContentSize(), c.size);
        if (auto* button = dynamic_cast<eng::ui::Button*>(node)) {
            EXPECT_EQ(button->isScale9Enabled(), c.nineSliced);
            if (c.nineSliced) {
                EXPECT_EQ(button->getCapInsetsNormalRenderer(), (eng::Rect{15, 15, 11, 11}));
            }
        }
    }
}

TEST_F(StepLayerTest, AParticleBurstLandsAtItsWorldPlaceAndGoesWhenItHasFinished) {
    writeDoc({});
    ProbeStep* step = start();
    // Moving the step makes its own coordinates differ from the world's. To land at (300, 400) in
    // the world the burst has to sit at (260, 370) in the step; using the point unconverted would
    // put it at (340, 430).
    step->setPosition({40, 30});
    const std::size_t before = step->getChildrenCount();
    step->addParticleAt("particles/celebrate_stars.plist", {300, 400});
    ASSERT_EQ(step->getChildrenCount(), before + 1);
    eng::Node* burst = step->getChildren().back();
    EXPECT_EQ(burst->convertToWorldSpaceAR({0, 0}), (eng::Vec2{300, 400}));
    driver.advance(3);
    EXPECT_EQ(step->getChildrenCount(), before);
    step->addParticleAt("particles/none.plist", {300, 400});
    EXPECT_EQ(step->getChildrenCount(), before) << "nothing for a description that is not there";
    // The lookup of none.plist failed on purpose, so its entry is taken off the list of missing
    // files again.
    eng::FileUtils::getInstance().clearMissingFiles();
}

TEST_F(StepLayerTest, TheStagesHintShowsAgainToAPlayerWhoDoesNotGetOn) {
    writeDoc({});
    ProbeStep* step = start();
    driver.advance(1.5); // entered
    eng::Node* hand = step->getPrompt();
    ASSERT_TRUE(hand);
    int shown = 0;
    // keepHint only stores the hint for later. The callback has to make the hand visible itself;
    // hiding it again when its time is up is left to the step.
    step->keepHint([&] {
        ++shown;
        hand->setVisible(true);
    });
    const double again = BaseStepLayer::kHintAgainSeconds, showsFor = BaseStepLayer::kHintAgainShowsFor;
    // The wait, in the stopped hand's own time: `seconds` after it was last stopped, is it shown?
    auto waited = [&](double seconds) {
        step->stopPrompt();
        const int before = shown;
        driver.advance(seconds);
        return shown > before;
    };
    EXPECT_FALSE(waited(again - 0.1)) << "not before the player has waited";
    EXPECT_TRUE(waited(again + 0.1));
    EXPECT_TRUE(hand->isVisible());
    // The hint came up about 0.1 s before the last advance ended. This brings it to 0.1 s short of
    // its full showing time, and the next 0.3 s take it 0.2 s beyond.
    driver.advance(showsFor - 0.2);
    EXPECT_TRUE(hand->isVisible()) << "a few passes";
    driver.advance(0.3);
    EXPECT_FALSE(hand->isVisible()) << "then it rests";
    const int rested = shown;
    driver.advance(again + 0.1);
    EXPECT_EQ(shown, rested + 1) << "and comes again";

    // A finger down, the input off or a dialog over the step: the player is busy, the wait holds.
    step->stopPrompt();
    // Three seconds are waited before the finger goes down. After it is lifted, again - 3.1 s
    // bring the counted time to again - 0.1, and 0.2 s more pass the limit. Had the touch started
    // the wait afresh, the hint would still be nearly 3 s away, so this shows a pause and not a
    // reset.
    driver.advance(3);
    driver.touchDown(0, {320, 480});
    driver.advance(20);
    driver.touchUp(0, {320, 480});
    const int lifted = shown;
    driver.advance(again - 3 - 0.1);
    EXPECT_EQ(shown, lifted) << "the seconds with the finger down do not count";
    driver.advance(0.2);
    EXPECT_EQ(shown, lifted + 1);
    step->stopPrompt();
    eng::Director::getInstance()->getEventDispatcher()->setEnabled(false);
    driver.advance(20);
    // The dispatcher serves the whole scene, so it is switched on again before the next part; left
    // off, it would hold the wait there too and hide what the dialog does.
    eng::Director::getInstance()->getEventDispatcher()->setEnabled(true);
    EXPECT_EQ(shown, lifted + 1) << "input off";
    step->stopPrompt();
    MyDialog* dialog = MyDialog::create("Do you want to start over?", MyDialog::twoBtnPath);
    ASSERT_TRUE(dialog);
    driver.runningScene()->addChild(dialog);
    driver.advance(20);
    EXPECT_EQ(shown, lifted + 1) << "a dialog over the step";
    // The dialog is taken away directly and not answered, so that nothing but its presence over
    // the step plays a part.
    dialog->removeFromParent();

    // A hint shown at once shows for as long as the player does not get on; a stage without one
    // shows nothing again.
    step->showHint([&] { ++shown; });
    EXPECT_EQ(shown, lifted + 2);
    driver.advance(30);
    EXPECT_EQ(shown, lifted + 2);
    step->forgetHint();
    // The helper stops the prompt first, which would normally begin a new wait; with the hint
    // forgotten, that wait leads to nothing.
    EXPECT_FALSE(waited(30));
}

} // namespace
