// Sprinkles on the toast on its own document: the handed-over spread where the spreading step left
// it (or, without one, the knife's pictures alone); the spread changing only while the knife moves
// over the toast, nine seconds of it in all, and the knife's hint again for a player who stops; the
// shaker poured by a tilt, its 45 to 50 grains landing on the spread and the last-numbered one
// ending the pour once; the sprinkles saved alone with their margin, lying on the spread as the eat
// step puts it under them, moved into the toast, the jump, the celebration, the overlay and the
// fade to the eat step; and a container without a size (or none) making no grain while the pour
// still ends.
#include "game/make/MakePlay.h"
#include "game/support/GameFixture.h"

#include "common/components/TouchAccleRoteComponent.h"
#include "common/frame/AdLoadingLayerBase.h"
#include "common/frame/HandOverPicture.h"
#include "common/frame/particleLayer.h"
#include "toast/ToastAddSpinkleLayer.h"
#include "toast/ToastEatLayer.h"

#include "engine/actions/ActionManager.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Transition.h"

#include <cmath>
#include <filesystem>

namespace {

using eng::Vec2;

class ToastAddSpinkleLayerTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        start("ToastAddSpinkleLayer");
        step = top<ToastAddSpinkleLayer>();
        ASSERT_TRUE(step);
        driver.advance(1.0); // the knife has slid in
    }
    void TearDown() override {
        eng::Device::setAccelerometerEnabled(false);
        GameFixture::TearDown();
    }
    eng::Node* container() const { return play.node("creamcontainer"); }
    eng::Node* sprinkles() const { return play.node("spinkleContainer"); }
    // Finger down on the knife (or, still down, from where it is) and over to the middle of the
    // toast.
    void knifeDown(bool touch = true) {
        if (touch) {
            _finger = driver.centreOf(play.node("knife"));
            driver.touchDown(0, _finger);
        }
        _centre = driver.centreOf(container());
        for (int i = 1; i <= 10; ++i)
            moveTo(_finger + (_centre - _finger) * (1.0f / static_cast<float>(11 - i)));
    }
    // The knife goes round over the toast, a move of 9 points every tick.
    void rub(double seconds) {
        for (int tick = 0; tick < std::lround(seconds * 60); ++tick) {
            _angle += 0.15f;
            moveTo(_centre + Vec2{std::cos(_angle), std::sin(_angle)} * 60);
        }
    }
    void moveTo(Vec2 point) {
        _finger = point;
        driver.touchMove(0, point);
        driver.step();
    }
    void release() { driver.touchUp(0, _finger); }
    // A last move of one point, then the finger rests.
    void holdStill(double seconds) {
        moveTo(_finger + Vec2{1, 0});
        driver.advance(seconds);
    }
    // Two long moves below the toast, the finger still down.
    void moveOff() {
        moveTo(_centre + Vec2{0, -250});
        moveTo(_centre + Vec2{0, -300});
    }
    void spreadAll() {
        knifeDown();
        rub(9.2);
        release();
        driver.advance(1.3); // the knife leaves, the shaker rocks in
    }
    DragFall* pourer() const {
        return dynamic_cast<DragFall*>(play.node("sprinkle")->getComponent("DragFall"));
    }
    // The shaker dragged over the toast and tilted past its end angle: it turns and pours.
    void pourShaker() {
        play.dragToLimit("sprinkle");
        driver.advance(0.5);
        driver.accelerate(-0.1, 0, -1.0);
        driver.step();
        driver.accelerate(-0.8, 0, -0.9);
        driver.advance(0.65);
    }
    void watchPour() {
        DragFall* fall = pourer();
        ASSERT_TRUE(fall);
        fall->addListners(FallThingstartFall,
                          [this](ZoComponent*, OperateListner*) { started = MakePlay::now(); });
        // After the step's own handler: the picture is saved and the container is in the toast.
        fall->addListners(FallThingfallEnd, [this](ZoComponent*, OperateListner*) {
            ended = MakePlay::now();
            ++ends;
            eng::Node* grains = driver.find("spinkleContainer");
            if (!grains) return;
            originAtEnd = grains->convertToWorldSpace({0, 0});
            for (eng::Node* grain : grains->getChildren())
                atEnd.push_back(grain->getPosition());
        });
    }

    ToastAddSpinkleLayer* step = nullptr;
    MakePlay play{driver};
    double started = -1, ended = -1;
    int ends = 0;
    // Where the grains were when the pour ended (and was saved), and the container on screen.
    std::vector<Vec2> atEnd;
    Vec2 originAtEnd;

private:
    Vec2 _finger, _centre;
    float _angle = 0;
};

// The sprinkles are saved from their own container and shown by the eat step centred on its spread
// at the same scale, so the container is the spread's place on the toast.
TEST_F(ToastAddSpinkleLayerTest, TheHandedOverSpreadLiesOnTheToastUnderTheKnifesPictures) {
    eng::Node* start = container()->getChildByName("cremStart");
    ASSERT_TRUE(start);
    EXPECT_EQ(start->getContentSize(), (eng::Size{420, 440}))
        << "the spreading step's spread with its margin";
    EXPECT_EQ(start->getPosition(), Vec2(160, 170));
    const auto& pictures = step->getSpreadPictures();
    ASSERT_EQ(pictures.size(), 4u);
    EXPECT_EQ(pictures.front(), start);
    for (eng::Node* picture : pictures)
        EXPECT_EQ(picture->getParent(), container());
    EXPECT_EQ(pictures.back()->getContentSize(), container()->getContentSize());
    EXPECT_EQ(sprinkles()->getContentSize(), container()->getContentSize());
    EXPECT_EQ(sprinkles()->convertToWorldSpace({0, 0}), container()->convertToWorldSpace({0, 0}));
    EXPECT_EQ(driver.centreOf(container()), driver.centreOf(play.node("toast")));
    EXPECT_TRUE(play.node("finger")->isVisible()) << "the hand shows the knife's stroke";
    EXPECT_FALSE(play.node("sprinkle")->isVisible()) << "the shaker comes later";
}

TEST_F(ToastAddSpinkleLayerTest, WithoutAHandedOverSpreadTheKnifesPicturesAloneAreSpread) {
    std::filesystem::remove(HandOverPicture::path());
    eng::TextureCache::getInstance()->removeTextureForKey(HandOverPicture::path());
    eng::Director::getInstance()->replaceScene(ToastAddSpinkleLayer::createScene());
    driver.step(2);
    step = top<ToastAddSpinkleLayer>();
    ASSERT_TRUE(step);
    driver.advance(1.0);
    EXPECT_FALSE(container()->getChildByName("cremStart"));
    EXPECT_EQ(step->getSpreadPictures().size(), 3u);
    spreadAll();
    EXPECT_FALSE(driver.find("knife")) << "the spreading ended";
    EXPECT_TRUE(pourer());
}

// Only knife time counts: the handed-over spread fades out between 2.3 and 3 s of it and each
// picture fades in over 3 s; a knife held still for 0.4 s, taken off the toast or lifted stops
// them where they are, and they go on from there.
TEST_F(ToastAddSpinkleLayerTest, TheSpreadChangesOnlyWhileTheKnifeMovesOverTheToast) {
    const auto& pictures = step->getSpreadPictures();
    auto opacities = [&] {
        std::vector<int> o;
        for (eng::Node* picture : pictures)
            o.push_back(picture->getOpacity());
        return o;
    };
    const std::vector<int> untouched = opacities();
    driver.advance(5);
    EXPECT_EQ(opacities(), untouched) << "no knife, no change";
    knifeDown();
    rub(2.6);
    EXPECT_LT(pictures[0]->getOpacity(), 255) << "the handed-over spread fades";
    EXPECT_GT(pictures[0]->getOpacity(), 0);
    EXPECT_FALSE(play.node("finger")->isVisible()) << "the hand went when the knife reached the toast";

    holdStill(0.5);
    std::vector<int> held = opacities();
    driver.advance(1.0);
    EXPECT_EQ(opacities(), held) << "held still";
    rub(0.3);
    EXPECT_NE(opacities(), held) << "moving again";
    moveOff();
    held = opacities();
    driver.advance(1.0);
    EXPECT_EQ(opacities(), held) << "off the toast";
    knifeDown(false);
    // Back on the toast each picture goes on from where it stopped: a tenth of a second changes
    // none by more than a fade-out of 0.7 s would (a restarted one would jump).
    const std::vector<int> resumed = opacities();
    for (std::size_t i = 0; i < pictures.size(); ++i)
        EXPECT_LE(std::abs(resumed[i] - held[i]), 40) << i;
    rub(0.3);
    release();
    held = opacities();
    driver.advance(1.0);
    EXPECT_EQ(opacities(), held) << "lifted";
    EXPECT_TRUE(driver.find("knife")->getComponent("TouchMoveComponent")->isEnabled());
}

TEST_F(ToastAddSpinkleLayerTest, NineSecondsOfKnifeTimeEndTheSpreadingAndBringTheShaker) {
    knifeDown();
    rub(8.7);
    eng::Component* drag = driver.find("knife")->getComponent("TouchMoveComponent");
    EXPECT_TRUE(drag->isEnabled());
    EXPECT_LT(step->getSpreadPictures().back()->getOpacity(), 255);
    rub(0.5);
    EXPECT_EQ(step->getSpreadPictures().back()->getOpacity(), 255);
    EXPECT_FALSE(drag->isEnabled());
    for (std::size_t i = 0; i + 1 < step->getSpreadPictures().size(); ++i)
        EXPECT_EQ(step->getSpreadPictures()[i]->getOpacity(), 0) << i;
    release();
    EXPECT_FALSE(pourer()) << "the shaker is still on its way";
    driver.advance(1.3);
    EXPECT_FALSE(driver.find("knife")) << "sent away";
    ASSERT_TRUE(pourer()) << "the shaker has rocked in and pours";
    EXPECT_TRUE(pourer()->getNeedGravity());
    EXPECT_TRUE(play.node("finger")->isVisible()) << "the hand shows the way to the toast";
}

TEST_F(ToastAddSpinkleLayerTest, APlayerWhoStopsSmoothingIsShownTheKnifeAgain) {
    knifeDown();
    rub(8.1); // nine tenths of the smoothing
    release();
    eng::Node* hand = play.node("finger");
    EXPECT_FALSE(hand->isVisible());
    ASSERT_TRUE(hintShowsAgainAfterTheWait(hand));
    EXPECT_LT(hand->convertToWorldSpaceAR({0, 0}).distance(driver.centreOf(play.node("knife"))), 100)
        << "at the knife";
    knifeDown();
    rub(0.2);
    EXPECT_FALSE(hand->isVisible()) << "smoothing again sends it away";
    release();
    ASSERT_TRUE(hintShowsAgainAfterTheWait(hand));
    EXPECT_EQ(hintsCutWithin(BaseStepLayer::kHintAgainShowsFor), "");
}

TEST_F(ToastAddSpinkleLayerTest, TheSprinklesLandOnTheSpreadAreSavedAloneAndTheToastCelebrates) {
    // The handed-over spread's texture, cached under the picture's path, is not what a reader gets next.
    auto* handedOver = dynamic_cast<eng::Sprite*>(container()->getChildByName("cremStart"));
    ASSERT_TRUE(handedOver);
    const eng::Texture* cached = handedOver->getTexture();
    spreadAll();
    watchPour();
    pourShaker();
    ASSERT_GT(started, 0);
    eng::Node* grains = sprinkles();
    EXPECT_EQ(grains->getLocalZOrder(), 1);
    EXPECT_EQ(play.node("sprinkle")->getLocalZOrder(), 0);
    const std::size_t n = grains->getChildren().size();
    EXPECT_GE(n, 45u);
    EXPECT_LE(n, 50u);
    const Vec2 where = grains->convertToWorldSpace({0, 0});
    while (ended < 0 && MakePlay::now() - started < 5)
        driver.step();
    EXPECT_GE(ended - started, 3.25 - 0.02);
    EXPECT_LE(ended - started, 3.89 + 0.02);
    ASSERT_EQ(atEnd.size(), n);
    driver.advance(0.3);
    EXPECT_EQ(ends, 1);
    for (std::size_t i = 0; i < n; ++i)
        EXPECT_EQ(grains->getChildren()[i]->getPosition(), atEnd[i])
            << i << ": every grain had landed when the pour ended (and was saved)";

    // On the spread, as the spread's own picture shows it: the container lies where the spread does.
    eng::FileUtils& files = eng::FileUtils::getInstance();
    eng::RefPtr<eng::Image> spread(
        eng::Image::createWithImageFile(files.fullPathForFilename(ToastEatLayer::kSpreadPicture)));
    ASSERT_TRUE(spread);
    ASSERT_EQ(spread->getWidth(), int(grains->getContentSize().width));
    ASSERT_EQ(spread->getHeight(), int(grains->getContentSize().height));
    auto spreadAt = [&](float x, float y) {
        const int column = int(std::floor(x)), row = spread->getHeight() - 1 - int(std::floor(y));
        if (column < 0 || row < 0 || column >= spread->getWidth() || row >= spread->getHeight()) return 0;
        return int(spread->getPixel(column, row).a);
    };
    for (const Vec2& grain : atEnd)
        for (Vec2 reach : {Vec2{0, 0}, Vec2{8, 0}, Vec2{-8, 0}, Vec2{0, 8}, Vec2{0, -8}})
            EXPECT_GT(spreadAt(grain.x + reach.x, grain.y + reach.y), 150) << grain.x << ", " << grain.y;

    // Saved alone with a margin of 50: laid over the spread with that margin, as the eat step
    // centres both, no sprinkle lies beside it.
    eng::RefPtr<eng::Image> saved(eng::Image::createWithImageFile(HandOverPicture::path()));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->getWidth(), spread->getWidth() + 100);
    EXPECT_EQ(saved->getHeight(), spread->getHeight() + 100);
    int beside = 0, on = 0;
    for (int y = 0; y < saved->getHeight(); ++y)
        for (int x = 0; x < saved->getWidth(); ++x) {
            if (saved->getPixel(x, y).a < 128) continue;
            const float sx = float(x - 50) + 0.5f, sy = float(saved->getHeight() - 1 - y - 50) + 0.5f;
            (spreadAt(sx, sy) > 0 ? on : beside) += 1;
        }
    EXPECT_EQ(beside, 0) << "nothing but sprinkles on the spread";
    EXPECT_GT(on, 45 * 60) << "the sprinkles";
    eng::Texture* fresh = eng::TextureCache::getInstance()->addImage(HandOverPicture::path());
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, cached) << "read afresh";

    eng::Node* toast = play.node("toast");
    EXPECT_EQ(grains->getParent(), toast);
    EXPECT_LT((originAtEnd - where).length(), 0.01f) << "moved into the toast, it kept its place on screen";

    driver.advance(0.6);
    EXPECT_NEAR(toast->getScale(), 1.25f, 0.01f);
    EXPECT_EQ(toast->getPosition(), Vec2(340, 640));
    bool celebrating = false;
    for (eng::Node* child : step->getChildren())
        celebrating |= dynamic_cast<particleLayer*>(child) != nullptr;
    EXPECT_TRUE(celebrating);
    EXPECT_FALSE(AdLoadingLayerBase::s_currentInstance);
    driver.advance(1.85);
    EXPECT_TRUE(AdLoadingLayerBase::s_currentInstance) << "1.8 s after the celebration, the overlay";
    ASSERT_TRUE(AdLoadingLayerBase::loadingDoneCallback) << "with the way to the eat step";
    bool faded = false;
    for (int tick = 0; tick < 60 * 20 && !top<ToastEatLayer>(); ++tick) {
        driver.step();
        faded |= dynamic_cast<eng::TransitionFade*>(driver.runningScene()) != nullptr;
    }
    ASSERT_TRUE(top<ToastEatLayer>()) << "the eat step";
    EXPECT_TRUE(faded) << "through white";
}

// Each grain lands at a random place within the container: a container without a width or a
// height, or none, gets no grain, and the pour ends at once so the step still moves on.
TEST_F(ToastAddSpinkleLayerTest, AContainerWithoutASizeGetsNoGrainAndThePourStillEnds) {
    const struct {
        const char* what;
        eng::Size size;
        bool removed;
    } cases[] = {{"no width", {0, 340}, false}, {"no height", {320, 0}, false}, {"no container", {}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        start("ToastAddSpinkleLayer");
        step = top<ToastAddSpinkleLayer>();
        ASSERT_TRUE(step);
        started = ended = -1;
        ends = 0;
        driver.advance(1.0);
        spreadAll();
        eng::RefPtr<eng::Node> grains(sprinkles());
        if (c.removed) {
            checkLookups = false; // the document is broken on purpose
            grains->removeFromParent();
        } else {
            grains->setContentSize(c.size);
        }
        watchPour();
        pourShaker();
        ASSERT_GT(started, 0);
        EXPECT_EQ(ended, started) << "at once";
        EXPECT_EQ(ends, 1);
        EXPECT_TRUE(grains->getChildren().empty());
        driver.advance(0.9 + 1.85);
        EXPECT_TRUE(AdLoadingLayerBase::s_currentInstance) << "the step moves on";
        resetGameState();
    }
}

} // namespace
