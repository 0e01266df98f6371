// Every hint of every screen shows whole on the frames a family plays on: each screen the game can
// be started at, left alone on a 640 x 960 and on a 1080 x 2340 frame, keeps its hand and its
// hints inside the visible frame on every tick (the hints that need the player to get on are
// watched in the foods' whole runs at both frames and in the steps' tests of hints shown again).
#include "game/support/GameFixture.h"

#include "app/StartScreens.h"

namespace {

class PromptsInFrameTest : public GameFixture {};

TEST_F(PromptsInFrameTest, EveryScreensHintsShowWholeOnBothFrames) {
    for (const eng::Size frame : {eng::Size{640, 960}, eng::Size{1080, 2340}})
        for (const std::string& screen : StartScreens::names()) {
            SCOPED_TRACE(screen + " on " + std::to_string(int(frame.width)) + " x " +
                         std::to_string(int(frame.height)));
            start(screen, frame);
            EXPECT_EQ(hintsCutWithin(15), "");
            resetGameState();
        }
}

} // namespace
