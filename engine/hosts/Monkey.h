// A seeded stream of random input for robustness runs: taps and drags on nodes
// and on empty places, two-finger gestures, back presses, tilts, waits, trips
// to the background, and aimed moves: the ones a player would make on what the
// screen shows, as the game offers them (setAims), so that a run gets on through
// the game's screens. After every event it checks that the engine is still
// sound (and, with aimed moves, that the game still gets on to new screens),
// and the checks the game adds of its own; a failure names the seed and the
// event index that replay it.
#pragma once

#include "engine/base/Math.h"

#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace eng {

class Application;
class HeadlessDriver;
class Scene;

// Shares of each kind of event, in percent. Given shares are kept; the defaults of the
// kinds not given are scaled to fill the rest of 100.
struct MonkeyMix {
    enum Kind { Tap, Drag, Pinch, Back, Tilt, Wait, Background, Aim, KindCount };
    static const char* name(Kind k);
    // Parses "tap=40,back=5" style text onto the defaults; false with a reason when malformed.
    static bool parse(const std::string& text, MonkeyMix& out, std::string& error);

    double percent[KindCount] = {12, 12, 5, 1, 5, 10, 2, 53};
};

// One aimed move: a finger put down on the first point of `path`, moved through the others over
// `seconds` (one move a tick, evenly along the way), kept still for `hold` seconds and lifted on
// the last point; or, with no path, the device tilted to `tilt` (x, -1 .. 1) for `seconds`.
// Among the moves offered at one time, each is picked in proportion to its `weight`; `what` says
// what the move is for a failure during it ("drag milk onto a target").
struct MonkeyGesture {
    std::vector<Vec2> path;
    double seconds = 0;
    double hold = 0;
    double tilt = 0;
    double weight = 1;
    std::string what;
};

struct MonkeyFailure {
    std::uint64_t seed = 0;
    std::size_t eventIndex = 0;
    std::string what;
};

struct MonkeyReport {
    std::size_t events = 0;
    std::map<std::string, std::size_t> screens; // screen name -> times it came on
    std::vector<MonkeyFailure> failures;
    std::string summary() const;
};

class Monkey {
public:
    Monkey(HeadlessDriver& driver, std::uint64_t seed, MonkeyMix mix = {});
    // The app whose background and foreground callbacks the Background events call.
    void setApplication(Application* app) { _app = app; }
    // Called when the app ends itself (the player left the game); it starts the app again so
    // the run goes on. Without it the run stops there.
    void setRestart(std::function<void()> restart) { _restart = std::move(restart); }
    // The longest time input may stay switched off (transitions, pouring, fly-ins).
    void setMaxInputOffSeconds(double s) { _maxInputOff = s; }
    // With the aimed moves on, the longest game time the run may go without a new screen coming
    // on: far past any screen's longest wait (an overlay, a card, a pour, a bite) and past the
    // longest stays of sound runs (about five minutes, where random taps keep taking the player
    // off the step), so a run that gets no further is stuck.
    static constexpr double kMaxStaySeconds = 600;
    void setMaxStaySeconds(double s) { _maxStay = s; }
    // The moves a player would make now, for the Aim events (given the monkey's random source so
    // that the choices repeat with the seed). An Aim event with nothing offered is a short wait.
    using Aims = std::function<std::vector<MonkeyGesture>(std::mt19937_64&)>;
    void setAims(Aims aims) { _aims = std::move(aims); }
    // One of the game's own invariants, asked after every event: a non-empty answer is a
    // failure (it says what is wrong), reported with the seed and event index like the others.
    void addCheck(std::function<std::string()> check) { _checks.push_back(std::move(check)); }
    // Within one stay on a screen, live objects are counted every this many events.
    static constexpr std::size_t kLiveCheckEvery = 300;
    MonkeyReport run(std::size_t events);

    // The name of a screen: the class of the scene's first child (the layer), or of the scene.
    static std::string screenName(Scene* scene);

private:
    MonkeyMix::Kind pickKind();
    void perform(MonkeyMix::Kind kind);
    void tapSomewhere();
    void dragSomewhere();
    void pinch();
    void aim();
    void play(const MonkeyGesture& gesture);
    void settle(double seconds);
    void check(std::size_t index, MonkeyReport& report);
    // Centres of the visible nodes of the running scene, in world points.
    std::vector<Vec2> targets() const;
    // A node's centre most of the time, otherwise a random point on screen.
    Vec2 somePoint();

    // Fails once per stay when the aimed moves are on and no new screen came on for _maxStay.
    void checkProgress(double now, const std::function<void(const std::string&)>& fail);
    void checkLiveCount(const std::string& screen, const std::function<void(const std::string&)>& fail);
    // The same while the player stays on one screen: the count after the first kLiveCheckEvery
    // events is the baseline of the stay.
    void checkLiveCountWithinStay(const std::function<void(const std::string&)>& fail);

    struct LiveBaseline {
        std::size_t arrivals = 0, baseline = 0;
        bool reported = false;
    };
    struct Leaving {
        const Scene* scene;
        std::uint64_t serial;
        std::string name;
        double since;
    };

    HeadlessDriver& _driver;
    std::uint64_t _seed;
    MonkeyMix _mix;
    std::mt19937_64 _rng;
    Application* _app = nullptr;
    std::function<void()> _restart;
    Aims _aims;
    std::string _aimed; // what the aimed move being played is
    double _maxInputOff = 12.0;
    double _maxStay = kMaxStaySeconds;
    double _enteredAt = -1; // game time the screen on now came on (-1: none yet)
    double _inputOffSince = -1;
    std::uint64_t _inputSwitchedOn = 0; // the dispatcher's count at the last look
    Scene* _lastScene = nullptr;
    std::uint64_t _lastSerial = 0;
    std::string _lastName;
    std::vector<Leaving> _leaving;
    std::map<std::string, LiveBaseline> _baselines;
    struct Stay {
        std::size_t events = 0, baseline = 0;
        bool reported = false, stuck = false;
    } _stay;
    std::vector<std::function<std::string()>> _checks;
};

} // namespace eng
