// Toasting the bread: input is off while the plate flies in; each slice lands in its own slot in
// either order and only a release over the toaster's slots counts; the slider starts the toasting
// above 70 % only; ten seconds of toasting end with the ding, the pop-up and the celebration; the
// oven's loop stops however the step is left.
#include "game/support/GameFixture.h"

#include "common/frame/particleLayer.h"
#include "common/motion/NodeHelper.h"
#include "toast/ToastAddIngredients.h"
#include "toast/ToastBakeLayer.h"

#include "engine/effects/ParticleSystem.h"
#include "engine/events/EventDispatcher.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Slider.h"

namespace {

using Op = eng::RecordingAudioBackend::Op;

// Each test begins on a newly started step at time zero, so a test that needs the plate landed has
// to advance the clock itself. The helpers act through the driver's simulated touches and look
// nodes up by name each time, because slices, plate and bar are removed along the way.
class ToastBakeLayerTest : public GameFixture {
protected:
    // A failed assertion here keeps the test body from running, so the tests may use step without
    // checking it.
    void SetUp() override {
        GameFixture::SetUp();
        start("ToastBakeLayer");
        ASSERT_TRUE(step = top<ToastBakeLayer>());
    }
    // Centre of the layer's drop area, asked for again on each call rather than kept.
    eng::Vec2 dropPoint() const {
        const eng::Rect& r = step->getDropRect();
        return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
    }
    // Returns when the finger lifts, 0.4 s on. The slice's flight is still ahead, so callers
    // advance the clock before checking where it ended. The slice must still be on the plate.
    void dropSlice(int i, eng::Vec2 at) {
        driver.drag(driver.centreOf(driver.find("plate_toast" + std::to_string(i))), at, 0.4);
    }
    // Both slices in and the toaster's jump done: the slider waits.
    void placeBoth() {
        // Input comes back between 1.5 and 1.6 s after the start; a drag made earlier would not
        // reach the slices.
        driver.advance(1.6);
        dropSlice(0, dropPoint());
        dropSlice(1, dropPoint());
        // Covers the second slice's flight (done by 0.55 s) and the toaster's jump after it.
        driver.advance(1.5);
    }
    eng::ui::Slider* slider() const { return dynamic_cast<eng::ui::Slider*>(driver.find("slider")); }
    // A finger down on the slider's left end, moved to `fraction` of its width, then up (the
    // percent reaches its last value with the last move).
    void slideTo(float fraction) {
        eng::ui::Slider* s = slider();
        const float h = s->getContentSize().height / 2;
        // The points are in the slider's own space and converted to world, so the drag fits
        // wherever the slider stands.
        driver.drag(s->convertToWorldSpace({2, h}),
                    s->convertToWorldSpace({fraction * s->getContentSize().width, h}), 0.3);
    }
    int ovenLoop() {
        // Searches the log of calls, which keeps an entry after its sound has ended. An id
        // therefore proves only that the loop was started; -1 means it never was.
        for (const auto& call : audio().callsOf(Op::PlayEffect))
            if (call.loop && call.path.find("oven_work") != std::string::npos) return call.id;
        return -1;
    }
    bool ovenPlaying() {
        eng::RecordingAudioBackend::State state;
        // The backend is asked whether the logged loop still plays; the -1 check comes first so it
        // is never asked about a missing id.
        return ovenLoop() != -1 && audio().effectState(ovenLoop(), state);
    }
    ToastBakeLayer* step = nullptr;
};

TEST_F(ToastBakeLayerTest, InputIsOffWhileThePlateFliesIn) {
    auto* dispatcher = eng::Director::getInstance()->getEventDispatcher();
    EXPECT_TRUE(dispatcher->isEnabled());
    driver.advance(0.35);
    EXPECT_FALSE(dispatcher->isEnabled());
    driver.advance(1.15);
    // 1.5 s in all: still off. The next 0.1 s brings it on, which pins the landing to that gap.
    EXPECT_FALSE(dispatcher->isEnabled());
    driver.advance(0.1);
    EXPECT_TRUE(dispatcher->isEnabled());
    EXPECT_TRUE(driver.find("plate")->isVisible());
}

TEST_F(ToastBakeLayerTest, OnlyAReleaseOverTheSlotsPutsASliceIn) {
    driver.advance(1.6);
    eng::Node* machine = driver.find("machine");
    const eng::Rect body = NodeHelper::getNodeRectInWorld(machine);
    // The toaster's lower half is outside the area: its slots are on top.
    dropSlice(0, {body.origin.x + body.size.width / 2, body.origin.y + 60});
    driver.advance(0.5);
    EXPECT_EQ(step->getSlicesPlaced(), 0);
    EXPECT_FALSE(driver.find("in_toast0")->isVisible());
    ASSERT_TRUE(driver.find("plate_toast0")) << "it went back to the plate";
    // A release 100 above the toaster's top edge still counts, so the area reaches beyond its
    // picture.
    dropSlice(0, {body.origin.x + body.size.width / 2, body.origin.y + body.size.height + 100});
    EXPECT_EQ(driver.find("plate_toast0"), nullptr);
    EXPECT_TRUE(driver.find("in_toast0")->isVisible());
    driver.advance(0.6);
    EXPECT_EQ(step->getSlicesPlaced(), 1);
}

TEST_F(ToastBakeLayerTest, EitherSliceFirstFliesIntoItsOwnSlotAndTheToasterJumpsAfterTheSecond) {
    for (const auto& order : {std::pair{1, 0}, std::pair{0, 1}}) {
        SCOPED_TRACE(order.first);
        // Replaces the step made by SetUp or by the previous order, so step must be fetched again.
        start("ToastBakeLayer");
        step = top<ToastBakeLayer>();
        eng::Node* machine = driver.find("machine");
        driver.advance(1.6);
        const eng::Vec2 rest = machine->getPosition();
        std::map<int, eng::Vec2> slot;
        // Read before any drop, because the flight moves these same nodes.
        for (int i : {0, 1})
            slot[i] = driver.find("in_toast" + std::to_string(i))->getPosition();
        dropSlice(order.first, dropPoint());
        eng::Node* first = driver.find("in_toast" + std::to_string(order.first));
        EXPECT_EQ(first->getLocalZOrder(), 5) << "above the toaster while it flies";
        driver.advance(0.35);
        // Slice 0 ends at order 1 and slice 1 at order 3, whichever was dropped first.
        EXPECT_EQ(first->getLocalZOrder(), 2 * order.first + 1);
        driver.advance(0.3);
        EXPECT_EQ(first->getPosition(), slot[order.first]);
        EXPECT_FLOAT_EQ(first->getRotation(), 0);
        EXPECT_EQ(machine->getPosition(), rest) << "no jump after one slice";
        dropSlice(order.second, dropPoint());
        driver.advance(0.55);
        EXPECT_EQ(step->getSlicesPlaced(), 2);
        EXPECT_EQ(driver.find("in_toast" + std::to_string(order.second))->getPosition(), slot[order.second]);
        driver.advance(0.95);
        EXPECT_FLOAT_EQ(machine->getPositionX(), 320);
        EXPECT_FLOAT_EQ(machine->getPositionY(), rest.y - 100);
        EXPECT_FLOAT_EQ(machine->getScale(), 1.1f);
        EXPECT_EQ(driver.find("plate"), nullptr) << "the plate left";
        EXPECT_TRUE(slider()->isEnabled());
        resetGameState();
    }
}

TEST_F(ToastBakeLayerTest, TheSliderStartsTheToastingAboveSeventyPercentOnly) {
    placeBoth();
    EXPECT_FALSE(driver.find("bar_bg")->isVisible());
    // A stroke to 70.5 % of the width reads as 70, which is not above the limit. The one to 71.5 %
    // passes it, and the slider then jumps to 100 and locks.
    slideTo(0.705f);
    EXPECT_EQ(slider()->getPercent(), 70);
    EXPECT_TRUE(slider()->isEnabled());
    EXPECT_FALSE(driver.find("bar_bg")->isVisible());
    slideTo(0.715f);
    EXPECT_EQ(slider()->getPercent(), 100);
    EXPECT_FALSE(slider()->isEnabled());
    EXPECT_TRUE(driver.find("bar_bg")->isVisible());
    EXPECT_FALSE(driver.find("finger")->isVisible());
}

TEST_F(ToastBakeLayerTest, TenSecondsOfToastingEndWithTheDingThePopUpAndTheCelebration) {
    placeBoth();
    slideTo(0.715f);
    auto* bar = dynamic_cast<eng::ui::LoadingBar*>(driver.find("bar"));
    auto* smoke = dynamic_cast<eng::ParticleSystem*>(driver.find("smoke"));
    // Height before the pop-up, which must end 70 above it.
    const float lever = driver.find("machinebtn")->getPositionY();
    driver.advance(1.05);
    EXPECT_EQ(ovenLoop(), -1) << "the oven starts when the bar has arrived";
    driver.advance(0.1);
    EXPECT_TRUE(ovenPlaying());
    // 2.65 s after the slider, so about 1.55 s of toasting: no smoke yet. It has begun 0.3 s
    // later.
    driver.advance(1.5);
    EXPECT_FALSE(smoke->isActive());
    driver.advance(0.3);
    EXPECT_TRUE(smoke->isActive());
    EXPECT_GT(bar->getPercent(), 0);
    EXPECT_LT(bar->getPercent(), 100);
    driver.advance(8.2); // the bar arrived 1.1 s after the slider: 10.05 s of toasting
    EXPECT_FLOAT_EQ(bar->getPercent(), 100);
    EXPECT_FALSE(ovenPlaying());
    EXPECT_FALSE(audio().callsOf(Op::PlayEffect).empty());
    // The last logged effect must be the ding, so nothing else may have sounded after it.
    EXPECT_NE(audio().callsOf(Op::PlayEffect).back().path.find("ding"), std::string::npos);
    driver.advance(0.65);
    EXPECT_FLOAT_EQ(driver.find("machinebtn")->getPositionY(), lever + 70);
    // Counts the step's direct children by type, so a second celebration would show up as 2.
    const auto celebrations = [&] {
        int n = 0;
        for (eng::Node* c : step->getChildren())
            n += dynamic_cast<particleLayer*>(c) != nullptr;
        return n;
    };
    driver.advance(0.7);
    EXPECT_EQ(celebrations(), 0);
    driver.advance(0.15);
    EXPECT_EQ(celebrations(), 1);
    EXPECT_EQ(driver.find("bar_bg"), nullptr) << "the bar went";
    driver.advance(1.6); // the celebration came within the last 0.15 s
    EXPECT_EQ(top<ToastBakeLayer>(), step);
    // The celebration is now between 1.95 and 2.1 s old, past the 1.8 s; at the check before it
    // was at most 1.75 s old.
    driver.advance(0.35);
    EXPECT_TRUE(top<ToastAddIngredients>()) << "1.8 s after the celebration the page turns to mixing";
}

TEST_F(ToastBakeLayerTest, TheOvenLoopStopsWhenTheStepIsLeftForAStartOver) {
    placeBoth();
    slideTo(0.9f);
    driver.advance(3);
    // Must hold before leaving, or the silence checked at the end would prove nothing.
    ASSERT_TRUE(ovenPlaying());
    driver.backKey();
    driver.advance(0.6);
    driver.tap(driver.find("btn_yes"));
    driver.advance(3.5 + 1.3);
    EXPECT_FALSE(top<ToastBakeLayer>());
    EXPECT_FALSE(ovenPlaying());
}

} // namespace
