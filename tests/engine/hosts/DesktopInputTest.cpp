#include "engine/hosts/DesktopInput.h"

#include "support/InputSeen.h"

#include "engine/events/EventDispatcher.h"
#include "engine/platform/Device.h"
#include "engine/scene/Director.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace eng;

namespace {

// A 640 x 960 frame shown in a window of half that size; every touch, key and
// acceleration that reaches the dispatcher is written down.
struct DesktopInputTest : ::testing::Test, InputSeen {
    // Ctrl as SDL holds it, as the window asks.
    DesktopInput input{false, [] { return (SDL_GetModState() & KMOD_CTRL) != 0; }};

    void SetUp() override {
        Director* d = Director::getInstance();
        d->getOpenGLView().setFrameSize({640, 960});
        d->getOpenGLView().setDesignResolutionSize(640, 960, ResolutionPolicy::ShowAll);
        input.setWindowSize(320, 480);
        listen();
    }
    void TearDown() override {
        Device::setAccelerometerEnabled(false);
        SDL_SetModState(KMOD_NONE);
        Director::destroyInstance();
    }

    static SDL_Event button(Uint32 type, Uint8 which, int x, int y, Uint32 device = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = which;
        e.button.which = device;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event motion(int x, int y, Uint32 device = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.which = device;
        e.motion.x = x;
        e.motion.y = y;
        return e;
    }
    static SDL_Event finger(Uint32 type, SDL_TouchID device, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event key(SDL_Keycode sym, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat;
        return e;
    }
    static SDL_Event wheel(int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = y;
        return e;
    }
};

TEST_F(DesktopInputTest, TheMouseIsFingerZeroInDesignPoints) {
    input.handle(motion(10, 10)); // no button down: no touch
    input.handle(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 0));
    input.handle(motion(160, 240));
    // The left button holds the touch, so neither the press nor the release of the right one may
    // start, move or end anything.
    input.handle(
        button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 160, 240)); // another button meanwhile: ignored
    input.handle(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 160, 240));
    input.handle(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 320, 480));

    EXPECT_EQ(codes(), "b0 m0 e0 ");
    // Window pixels (y down, half size) to design points (y up).
    EXPECT_FLOAT_EQ(touches[0].at.x, 0);
    EXPECT_FLOAT_EQ(touches[0].at.y, 960);
    EXPECT_FLOAT_EQ(touches[1].at.x, 320);
    EXPECT_FLOAT_EQ(touches[1].at.y, 480);
    EXPECT_FLOAT_EQ(touches[2].at.x, 640);
    EXPECT_FLOAT_EQ(touches[2].at.y, 0);
}

TEST_F(DesktopInputTest, AWindowOfAnotherShapeShowsTheFrameLetterboxed) {
    // Window size, and a window point 64 px right of and 96 px below the frame's top-left corner.
    const struct {
        int w, h, x, y;
    } windows[] = {
        {1000, 960, 180 + 64, 96}, // bars left and right
        {640, 1200, 64, 120 + 96}, // bars above and below
        {1280, 1920, 128, 192},    // the frame's shape, twice the size: no bars
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(std::to_string(w.w) + "x" + std::to_string(w.h));
        touches.clear();
        input.setWindowSize(w.w, w.h);
        input.handle(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, w.x, w.y));
        input.handle(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, w.x, w.y));
        input.handle(finger(SDL_FINGERDOWN, 1, 1, float(w.x) / w.w, float(w.y) / w.h));
        input.handle(finger(SDL_FINGERUP, 1, 1, float(w.x) / w.w, float(w.y) / w.h));
        ASSERT_EQ(touches.size(), 4u);
        for (const Seen& t : touches) {
            EXPECT_NEAR(t.at.x, 64, 0.01) << t.code << t.id;
            EXPECT_NEAR(t.at.y, 960 - 96, 0.01) << t.code << t.id;
        }
    }
}

TEST_F(DesktopInputTest, RightButtonOrCtrlAddsFingerOneMirroredAroundTheCentre) {
    // Both ways of asking for the second finger must give identical results, so one body checks
    // them in turn.
    for (bool ctrl : {false, true}) {
        SCOPED_TRACE(ctrl ? "ctrl + left" : "right");
        touches.clear();
        // Mouse button events carry no modifier keys, so ctrl has to be set in SDL's global state.
        SDL_SetModState(ctrl ? KMOD_LCTRL : KMOD_NONE);
        const Uint8 which = ctrl ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT;
        input.handle(button(SDL_MOUSEBUTTONDOWN, which, 60, 120));
        input.handle(motion(100, 120));
        input.handle(button(SDL_MOUSEBUTTONUP, which, 100, 120));
        // Touches come in pairs: entries 0 and 1 are the press, 2 and 3 the move, 4 and 5 the
        // release.
        EXPECT_EQ(codes(), "b0 b1 m0 m1 e0 e1 ");
        ASSERT_EQ(touches.size(), 6u);
        // Finger 0 at (120, 720) mirrors to (520, 240) around the centre (320, 480).
        EXPECT_FLOAT_EQ(touches[1].at.x, 640 - touches[0].at.x);
        EXPECT_FLOAT_EQ(touches[1].at.y, 960 - touches[0].at.y);
        // The mouse at (100, 120) is design point (200, 720), which mirrors to (440, 240).
        EXPECT_FLOAT_EQ(touches[3].at.x, 440);
        EXPECT_FLOAT_EQ(touches[3].at.y, 240);
    }
}

TEST_F(DesktopInputTest, EventsSdlMakesFromTheOtherDeviceAreDropped) {
    // SDL can turn a screen touch into mouse events and a mouse press into finger events, marking
    // them with these two device ids. Accepting them would deliver one press twice.
    input.handle(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10, SDL_TOUCH_MOUSEID));
    input.handle(motion(20, 20, SDL_TOUCH_MOUSEID));
    input.handle(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 20, 20, SDL_TOUCH_MOUSEID));
    input.handle(finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.5f, 0.5f));
    input.handle(finger(SDL_FINGERUP, SDL_MOUSE_TOUCHID, 0, 0.5f, 0.5f));
    EXPECT_EQ(codes(), "");
}

TEST_F(DesktopInputTest, ScreenTouchesAreFingersFromTwoUpAndIdsAreReused) {
    input.handle(finger(SDL_FINGERDOWN, 7, 100, 0.25f, 0.5f));
    input.handle(finger(SDL_FINGERDOWN, 7, 101, 0.75f, 0.5f));
    // The fractions (0.5, 0.25) are 320 across and 240 down, which is 720 counted from the bottom.
    input.handle(finger(SDL_FINGERMOTION, 7, 101, 0.5f, 0.25f));
    input.handle(finger(SDL_FINGERUP, 7, 100, 0.25f, 0.5f));
    input.handle(finger(SDL_FINGERDOWN, 7, 102, 0.5f, 1.0f));   // takes the freed id 2
    input.handle(finger(SDL_FINGERMOTION, 7, 999, 0.5f, 0.5f)); // never went down
    // Ends whatever is still down. The finger with id 3 is cancelled before the one with id 2,
    // which went down later.
    input.cancelAll();

    EXPECT_EQ(codes(), "b2 b3 m3 e2 b2 c3 c2 ");
    EXPECT_FLOAT_EQ(touches[0].at.x, 160);
    EXPECT_FLOAT_EQ(touches[0].at.y, 480);
    EXPECT_FLOAT_EQ(touches[2].at.x, 320);
    EXPECT_FLOAT_EQ(touches[2].at.y, 720);
}

TEST_F(DesktopInputTest, WithMultiTouchOffOnlyTheFirstFingerIsDelivered) {
    View& view = Director::getInstance()->getOpenGLView();
    view.setMultipleTouchEnabled(false);
    // The mirrored mouse finger never arrives; of two screen fingers only the first does,
    // and a finger that went down while another was down stays unheard after that one lifts.
    input.handle(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 60, 120));
    input.handle(motion(100, 120));
    input.handle(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 100, 120));
    input.handle(finger(SDL_FINGERDOWN, 7, 100, 0.25f, 0.5f));
    input.handle(finger(SDL_FINGERDOWN, 7, 101, 0.75f, 0.5f));
    input.handle(finger(SDL_FINGERMOTION, 7, 101, 0.5f, 0.25f));
    input.handle(finger(SDL_FINGERUP, 7, 100, 0.25f, 0.5f));
    input.handle(finger(SDL_FINGERMOTION, 7, 101, 0.5f, 0.3f));
    input.handle(finger(SDL_FINGERUP, 7, 101, 0.5f, 0.3f));
    // Both earlier fingers have lifted, so id 2 is free again and nothing else is down.
    input.handle(finger(SDL_FINGERDOWN, 7, 102, 0.5f, 1.0f)); // alone again: delivered
    EXPECT_EQ(codes(), "b0 m0 e0 b2 e2 b2 ");

    view.setMultipleTouchEnabled(true);
    touches.clear();
    // Finger 102 is still down with id 2, so this one gets 3, and with the switch back on it is
    // delivered.
    input.handle(finger(SDL_FINGERDOWN, 7, 103, 0.5f, 0.5f));
    EXPECT_EQ(codes(), "b3 ");
}

TEST_F(DesktopInputTest, EscapeAndBackspaceAreOneBackPressEach) {
    // One key-down gives a full press and release. The repeat that follows must add nothing, and
    // neither must the letter key at the end.
    input.handle(key(SDLK_ESCAPE));
    input.handle(key(SDLK_ESCAPE, 1)); // held: not another press
    input.handle(key(SDLK_BACKSPACE));
    input.handle(key(SDLK_a));
    const std::vector<std::pair<KeyCode, bool>> expected = {{KeyCode::KEY_BACK, true},
                                                            {KeyCode::KEY_BACK, false},
                                                            {KeyCode::KEY_BACK, true},
                                                            {KeyCode::KEY_BACK, false}};
    EXPECT_EQ(keys, expected);
}

TEST_F(DesktopInputTest, ArrowsAndWheelTiltWithinTheLimitsAndSamplesGoOnlyWhileEnabled) {
    struct Case {
        SDL_Event event;
        double x;
    };
    // The tilt carries over from row to row, so the order matters. An arrow or a wheel step is
    // worth 0.1, and repeats count here, unlike for escape: 0.1, 0.2, 0.1, then plus 0.3 is 0.4,
    // minus 0.1 is 0.3. Up and down both level it to 0. Twenty-five steps would give -2.5 but stop
    // at -1, where another left changes nothing.
    const Case cases[] = {
        {key(SDLK_RIGHT), 0.1}, {key(SDLK_RIGHT, 1), 0.2}, {key(SDLK_LEFT), 0.1},
        {wheel(3), 0.4},        {wheel(-1), 0.3},          {key(SDLK_UP), 0.0},
        {wheel(-25), -1.0},     {key(SDLK_LEFT), -1.0},    {key(SDLK_DOWN), 0.0},
    };
    for (const Case& c : cases) {
        input.handle(c.event);
        EXPECT_NEAR(input.tiltX(), c.x, 1e-9);
    }

    // From level, five steps give 0.5. The first send is dropped and not kept for later, so
    // exactly one sample arrives once the switch is on.
    input.handle(wheel(5));
    input.sendAcceleration();
    EXPECT_TRUE(samples.empty()); // the game has not switched the accelerometer on
    Device::setAccelerometerEnabled(true);
    input.sendAcceleration();
    ASSERT_EQ(samples.size(), 1u);
    EXPECT_NEAR(samples[0].x, 0.5, 1e-9);
    // The z part shrinks as x grows to keep the length at 1: with x = 0.5, z squared is 0.75.
    EXPECT_NEAR(samples[0].x * samples[0].x + samples[0].z * samples[0].z, 1.0, 1e-9); // one g
}

// A tilt held by the keys stays while it is tended and is level again once it has been left alone
// for the hold's time, as a device put down: counted by the samples sent before each tick.
TEST_F(DesktopInputTest, ATiltLeftAloneIsLevelAgain) {
    const double tick = Director::getInstance()->getAnimationInterval();
    const int hold = static_cast<int>(std::lround(DesktopInput::kTiltHoldSeconds / tick));
    for (int k = 0; k < 7; ++k)
        input.handle(key(SDLK_LEFT));
    for (int k = 0; k < hold - 1; ++k)
        input.sendAcceleration();
    EXPECT_NEAR(input.tiltX(), -0.7, 1e-9) << "held until the hold's last tick";
    input.handle(key(SDLK_LEFT)); // tended again: held anew from here
    for (int k = 0; k < hold - 1; ++k)
        input.sendAcceleration();
    EXPECT_NEAR(input.tiltX(), -0.8, 1e-9);
    input.sendAcceleration();
    EXPECT_EQ(input.tiltX(), 0.0) << "left alone for the hold: level";
    Device::setAccelerometerEnabled(true);
    input.sendAcceleration();
    ASSERT_EQ(samples.size(), 1u);
    EXPECT_EQ(samples[0].x, 0.0);
}

} // namespace
