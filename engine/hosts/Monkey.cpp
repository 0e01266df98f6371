/*
 * Plays random input into a running game and looks for breakage after each event. run() is the
 * loop: pickKind() draws a kind of event, perform() plays it through the HeadlessDriver, and
 * check() then inspects the engine and adds what it finds to the report. The monkey's own choices
 * come from one seeded generator, so the order and number of draws are part of what a seed means.
 * check() compares against state kept from earlier events, such as the last scene, scenes that
 * should be gone and object counts, and run() resets that state when the game is restarted.
 */
#include "engine/hosts/Monkey.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/base/TypeName.h"
#include "engine/events/EventDispatcher.h"
#include "engine/hosts/Application.h"
#include "engine/hosts/HeadlessDriver.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace eng {

namespace {

// A replaced scene is kept by its transition until the transition ends (at most a few seconds).
constexpr double kGoneWithin = 5.0;
// Objects a screen may hold beyond its baseline on a later arrival (caches, running effects).
constexpr std::size_t kLiveSlack = 200;

// The class name without its namespace.
std::string shortTypeName(const Node& node) {
    std::string out = typeName(node);
    if (auto pos = out.rfind("::"); pos != std::string::npos) out = out.substr(pos + 2);
    return out;
}

// An invisible node hides its whole subtree. A node at least 95% as wide as the view (608 of 640)
// is not a target itself, which keeps full-screen layers and backgrounds out, but its children are
// still searched.
void collectTargets(Node* node, const Rect& visible, std::vector<Vec2>& out) {
    if (!node->isVisible()) return;
    const Size sz = node->getContentSize();
    if (sz.width > 0 && sz.height > 0 && sz.width < visible.size.width * 0.95f) {
        const Vec2 c = HeadlessDriver::centreOf(node);
        if (visible.containsPoint(c)) out.push_back(c);
    }
    for (Node* child : node->getChildren())
        collectTargets(child, visible, out);
}

// `count` points evenly spaced by distance along `path`, the last one its end; none when the
// path does not go anywhere.
std::vector<Vec2> pointsAlong(const std::vector<Vec2>& path, int count) {
    // Example: the path (0,0), (10,0), (10,30) with count 4 has length 40, so points fall at 10,
    // 20, 30 and 40 along it: (10,0), (10,10), (10,20), (10,30). A corner that falls between two
    // distances is not itself in the result.
    float length = 0;
    for (std::size_t i = 1; i < path.size(); ++i)
        length += path[i].distance(path[i - 1]);
    std::vector<Vec2> out;
    // Also leaves for an empty or one-point path, which the indexing below relies on.
    if (!(length > 0)) return out;
    std::size_t segment = 1;
    float start = 0; // how far along the path `segment` begins
    for (int t = 1; t <= count; ++t) {
        const float at = length * static_cast<float>(t) / static_cast<float>(count);
        float part = path[segment].distance(path[segment - 1]);
        // `segment` and `start` carry over from one point to the next, since `at` only grows. The
        // size test keeps the walk on the last segment when rounding puts `at` past its end.
        while (segment + 1 < path.size() && start + part < at) {
            start += part;
            ++segment;
            part = path[segment].distance(path[segment - 1]);
        }
        const Vec2 a = path[segment - 1], b = path[segment];
        // A segment of no length would divide by zero, and min() stops rounding from overshooting
        // the segment's end.
        out.push_back(part > 0 ? a + (b - a) * std::min(1.0f, (at - start) / part) : b);
    }
    return out;
}

} // namespace

// The order must match the Kind enum. parse() compares against these names, so changing one
// changes the accepted text too.
const char* MonkeyMix::name(Kind k) {
    static const char* names[KindCount] = {"tap",  "drag", "pinch",      "back",
                                           "tilt", "wait", "background", "aim"};
    return k < KindCount ? names[k] : "?";
}

// Kinds that are not named share what is left in proportion to their defaults: with 80 given and
// two kinds left whose defaults are 30 and 10, the remaining 20 is split into 15 and 5. `out` is
// written only on success.
bool MonkeyMix::parse(const std::string& text, MonkeyMix& out, std::string& error) {
    MonkeyMix mix;
    bool given[KindCount] = {};
    double givenSum = 0;
    std::stringstream ss(text);
    std::string item;
    while (std::getline(ss, item, ',')) {
        if (item.empty()) continue;
        const auto eq = item.find('=');
        if (eq == std::string::npos) {
            error = "\"" + item + "\" is not kind=percent";
            return false;
        }
        const std::string key = item.substr(0, eq);
        int kind = -1;
        for (int k = 0; k < KindCount; ++k)
            if (key == name(static_cast<Kind>(k))) kind = k;
        if (kind < 0) {
            error = "unknown event kind \"" + key + "\"";
            return false;
        }
        char* end = nullptr;
        const double v = std::strtod(item.c_str() + eq + 1, &end);
        // The first test catches "tap=" with no number, the second catches trailing text as in
        // "tap=5%".
        if (end == item.c_str() + eq + 1 || *end != '\0' || !(v >= 0 && v <= 100)) { // NaN fails too
            error = "\"" + item + "\": the percent must be a number from 0 to 100";
            return false;
        }
        // A repeated kind replaces its earlier value in the sum: "tap=10,tap=30" counts as 30, not
        // 40.
        if (!given[kind])
            givenSum += v;
        else
            givenSum += v - mix.percent[kind];
        mix.percent[kind] = v;
        given[kind] = true;
    }
    // The small margin lets decimal fractions that should add up to 100 pass despite rounding.
    if (givenSum > 100 + 1e-9) {
        error = "the given percentages add up to more than 100";
        return false;
    }
    double restDefaults = 0;
    for (int k = 0; k < KindCount; ++k)
        if (!given[k]) restDefaults += mix.percent[k];
    for (int k = 0; k < KindCount; ++k)
        if (!given[k])
            mix.percent[k] = restDefaults > 0 ? mix.percent[k] * (100 - givenSum) / restDefaults : 0;
    out = mix;
    return true;
}

std::string MonkeyReport::summary() const {
    std::ostringstream o;
    o << "monkey: " << events << " events, " << screens.size() << " screens visited";
    for (auto& [name, times] : screens)
        o << "\n  screen " << name << ": " << times << "x";
    o << "\nmonkey: " << failures.size() << " failures";
    for (auto& f : failures)
        o << "\n  seed " << f.seed << " event " << f.eventIndex << ": " << f.what;
    return o.str();
}

Monkey::Monkey(HeadlessDriver& driver, std::uint64_t seed, MonkeyMix mix)
    : _driver(driver), _seed(seed), _mix(mix), _rng(seed) {}

// A screen is named after the class of its scene's first child, or of the scene itself when it has
// none. The name is the key for visit counts and object baselines, so scenes whose first child has
// the same class are counted as one screen.
std::string Monkey::screenName(Scene* scene) {
    if (!scene) return "(none)";
    if (auto* t = dynamic_cast<TransitionScene*>(scene)) scene = t->getInScene();
    const auto& children = scene->getChildren();
    const Node* layer = children.empty() ? static_cast<const Node*>(scene) : children.front();
    return shortTypeName(*layer);
}

// Walks the running sum of the percentages: with tap 30 and drag 20, a draw of 42 passes 30 and
// stops below 50, giving drag. When the sum stays under 100, the remainder goes to Wait.
MonkeyMix::Kind Monkey::pickKind() {
    std::uniform_real_distribution<double> u(0, 100);
    double r = u(_rng), acc = 0;
    for (int k = 0; k < MonkeyMix::KindCount; ++k) {
        acc += _mix.percent[k];
        if (r < acc) return static_cast<MonkeyMix::Kind>(k);
    }
    return MonkeyMix::Wait;
}

void Monkey::settle(double seconds) {
    _driver.advance(seconds);
}

// During a transition only the incoming scene is searched.
std::vector<Vec2> Monkey::targets() const {
    std::vector<Vec2> out;
    Scene* s = _driver.runningScene();
    if (!s) return out;
    if (auto* t = dynamic_cast<TransitionScene*>(s)) s = t->getInScene();
    Director* d = Director::getInstance();
    const Rect visible{d->getVisibleOrigin(), d->getVisibleSize()};
    collectTargets(s, visible, out);
    return out;
}

// About four times in five the point is the centre of a target, otherwise anywhere in the visible
// area. With no targets the first draw is skipped.
Vec2 Monkey::somePoint() {
    Director* d = Director::getInstance();
    const Vec2 o = d->getVisibleOrigin();
    const Size v = d->getVisibleSize();
    std::uniform_real_distribution<float> u(0, 1);
    auto nodes = targets();
    // Mostly on things, sometimes on empty places.
    if (!nodes.empty() && u(_rng) < 0.8f) {
        std::uniform_int_distribution<std::size_t> pick(0, nodes.size() - 1);
        return nodes[pick(_rng)];
    }
    // Braces evaluate left to right, so x is drawn before y and a seed gives the same point.
    return {o.x + u(_rng) * v.width, o.y + u(_rng) * v.height};
}

void Monkey::perform(MonkeyMix::Kind kind) {
    std::uniform_real_distribution<double> u(0, 1);
    switch (kind) {
    case MonkeyMix::Tap:
        _driver.tap(somePoint());
        break;
    case MonkeyMix::Drag: {
        const Vec2 from = somePoint(), to = somePoint();
        _driver.drag(from, to, 0.1 + u(_rng) * 0.9);
        break;
    }
    case MonkeyMix::Pinch: {
        // The fingers start 20 to 140 either side of the centre, and over 12 ticks that distance
        // goes to half or to 1.8 times while the pair turns. With a spread of 100 and growth to
        // 1.8 the offset ends at 180. Both fingers are then lifted at the centre, not where the
        // last move left them.
        const Vec2 c = somePoint();
        const float spread = static_cast<float>(20 + u(_rng) * 120);
        const float grow = u(_rng) < 0.5 ? 0.5f : 1.8f;
        _driver.touchDown(0, c + Vec2{-spread, 0});
        _driver.touchDown(1, c + Vec2{spread, 0});
        _driver.step();
        for (int i = 1; i <= 12; ++i) {
            const float f = 1.0f + (grow - 1.0f) * static_cast<float>(i) / 12.0f;
            const Vec2 off = Vec2{spread * f, 0}.rotated(0.05f * static_cast<float>(i));
            _driver.touchMove(0, c - off);
            _driver.touchMove(1, c + off);
            _driver.step();
        }
        _driver.touchUp(0, c);
        _driver.touchUp(1, c);
        _driver.step();
        break;
    }
    case MonkeyMix::Back:
        _driver.backKey();
        _driver.step();
        break;
    case MonkeyMix::Tilt: {
        // A gesture without a path is a tilt to play(): here 20 ticks with one value between -1
        // and 1.
        MonkeyGesture tilt;
        tilt.tilt = u(_rng) * 2 - 1;
        tilt.seconds = 20.0 / 60;
        play(tilt);
        break;
    }
    case MonkeyMix::Wait:
        settle(0.1 + u(_rng) * 1.9);
        break;
    case MonkeyMix::Background:
        // The tick between the two calls lets the game run once while it believes it is in the
        // background. Without an application this event is just one tick.
        if (_app) {
            _app->applicationDidEnterBackground();
            _driver.step();
            _app->applicationWillEnterForeground();
        }
        _driver.step();
        break;
    case MonkeyMix::Aim:
        aim();
        break;
    case MonkeyMix::KindCount:
        break;
    }
}

// Picks one offered gesture by weight. With weights 1 and 3 and r = 2.5, the first leaves 1.5 and
// the second goes below zero, so the second is played. Negative weights count as zero. The game's
// callback draws from the monkey's own generator, so its draws shift the later ones.
void Monkey::aim() {
    std::vector<MonkeyGesture> offered = _aims ? _aims(_rng) : std::vector<MonkeyGesture>{};
    double total = 0;
    for (const MonkeyGesture& g : offered)
        total += std::max(0.0, g.weight);
    std::uniform_real_distribution<double> u(0, 1);
    // With nothing worth playing the event becomes a short wait, so game time still moves on.
    if (!(total > 0)) {
        settle(0.1 + u(_rng) * 0.4);
        return;
    }
    double r = u(_rng) * total;
    for (const MonkeyGesture& g : offered) {
        r -= std::max(0.0, g.weight);
        if (r < 0) return play(g);
    }
    // Reached when rounding leaves r at zero or just above after the last subtraction.
    play(offered.back());
}

void Monkey::play(const MonkeyGesture& g) {
    // Stored before any input goes out, so an exception in the middle of the gesture is reported
    // with its name.
    _aimed = g.what;
    const int ticks = std::max(1, static_cast<int>(std::lround(g.seconds * 60)));
    if (g.path.empty()) { // z changes a little with every sample, as a real accelerometer's does
        for (int i = 0; i < ticks; ++i) {
            _driver.accelerate(g.tilt, 0, -0.98 + 0.01 * (i % 3));
            _driver.step();
        }
        return;
    }
    // One point is asked for per tick of the gesture's length, at 60 ticks a second.
    const std::vector<Vec2> moves = pointsAlong(g.path, ticks);
    _driver.touchDown(0, g.path.front());
    _driver.step();
    _driver.touchMove(0, moves);
    if (moves.empty() && g.seconds > 0) _driver.advance(g.seconds); // a path that stays on one point
    if (g.hold > 0) _driver.advance(g.hold);
    // The finger goes up at the path's own end, and the tick after it lets the game act on the
    // release before check() looks.
    _driver.touchUp(0, g.path.back());
    _driver.step();
}

// Runs once before the first event and once after each one, and has to, because it finds changes
// by comparing with what the previous call stored. Findings are added to the report and do not
// stop the run.
void Monkey::check(std::size_t index, MonkeyReport& report) {
    auto fail = [&](const std::string& what) { report.failures.push_back({_seed, index, what}); };
    Director* d = Director::getInstance();
    if (!d->getRunningScene() && !d->isEndRequested()) fail("no running scene");

    const double now = d->getClock().now();
    // Input that came back on since the last look (even if it is off again) starts a new stretch.
    const std::uint64_t switchedOn = d->getEventDispatcher()->timesSwitchedOn();
    // -1 means that no stretch of switched-off input is being timed.
    if (switchedOn != _inputSwitchedOn) _inputOffSince = -1;
    _inputSwitchedOn = switchedOn;
    if (!d->getEventDispatcher()->isEnabled()) {
        if (_inputOffSince < 0)
            _inputOffSince = now;
        else if (now - _inputOffSince > _maxInputOff) {
            fail("input stayed switched off for more than " + std::to_string(_maxInputOff) + " s");
            _inputOffSince = now; // report once per stretch
        }
    } else {
        _inputOffSince = -1;
    }

    // A scene that left the stack must be gone once the pool has drained.
    for (auto it = _leaving.begin(); it != _leaving.end();) {
        // A scene that came back is in use again, so it is no longer expected to disappear.
        if (d->isSceneInStack(it->scene) || d->getRunningScene() == it->scene) {
            it = _leaving.erase(it);
            continue;
        }
        if (now - it->since < kGoneWithin) {
            ++it;
            continue;
        }
        // The pointer may be stale by now. The serial tells the old scene from a new object at the
        // same address, so nothing may be read through the pointer before this test.
        if (Ref::isAlive(it->scene, it->serial))
            fail("scene " + it->name + " still alive " + std::to_string(int(kGoneWithin)) +
                 " s after it left the screen");
        it = _leaving.erase(it);
    }
    Scene* running = d->getRunningScene();
    if (running != _lastScene) {
        // The order matters: isAlive() has to confirm the old scene before dynamic_cast reads it.
        // Transitions are not watched for leaving late.
        if (_lastScene && Ref::isAlive(_lastScene, _lastSerial) &&
            !dynamic_cast<TransitionScene*>(_lastScene))
            _leaving.push_back({_lastScene, _lastSerial, _lastName, now});
        _lastScene = running;
        _lastSerial = running ? running->getSerial() : 0;
        _lastName = screenName(running);
        // A transition is not counted as a screen; the arrival is counted when the incoming scene
        // itself is running.
        if (running && !dynamic_cast<TransitionScene*>(running)) {
            ++report.screens[_lastName];
            checkLiveCount(_lastName, fail);
        }
        _enteredAt = now; // a transition on its way to a new screen is progress too
        _stay = {};
    } else if (running && !dynamic_cast<TransitionScene*>(running)) {
        checkLiveCountWithinStay(fail);
    }
    checkProgress(now, fail);
    // A game's check returns an empty text when it has nothing to report.
    for (const auto& game : _checks)
        if (std::string what = game(); !what.empty()) fail(what);
}

// Any change of scene restarts the time, even to a screen seen before. After one report `stuck`
// keeps this quiet until check() clears _stay on the next change.
void Monkey::checkProgress(double now, const std::function<void(const std::string&)>& fail) {
    // Without aimed moves the monkey only wanders, and staying on one screen is its right.
    if (!_aims || !(_mix.percent[MonkeyMix::Aim] > 0) || _stay.stuck) return;
    if (_enteredAt < 0) _enteredAt = now; // no scene came on yet
    if (now - _enteredAt <= _maxStay) return;
    std::ostringstream what;
    what << "no new screen for " << now - _enteredAt << " s of game time with the aimed moves on: stuck on "
         << screenName(Director::getInstance()->getRunningScene());
    fail(what.str());
    _stay.stuck = true;
}

// Counts on every kLiveCheckEvery-th event of a stay; the first such count is the baseline. The
// limit is a quarter more plus the slack: a baseline of 1000 allows 1450, and 1451 is reported,
// once per stay.
void Monkey::checkLiveCountWithinStay(const std::function<void(const std::string&)>& fail) {
    if (++_stay.events % kLiveCheckEvery != 0) return;
    const std::size_t live = Ref::liveCount();
    if (_stay.events == kLiveCheckEvery) {
        _stay.baseline = live;
        return;
    }
    if (_stay.reported || live <= _stay.baseline + _stay.baseline / 4 + kLiveSlack) return;
    fail("live objects on " + _lastName + " grew from " + std::to_string(_stay.baseline) + " to " +
         std::to_string(live) + " within " + std::to_string(_stay.events) + " events on that screen");
    _stay.reported = true;
}

void Monkey::checkLiveCount(const std::string& screen, const std::function<void(const std::string&)>& fail) {
    // Each time a screen comes on again, the engine should hold about as many objects as the
    // last times it did. The first arrival warms the caches; the second sets the baseline.
    LiveBaseline& b = _baselines[screen];
    const std::size_t live = Ref::liveCount();
    // The baseline stays at the second arrival's count and does not follow later ones, so slow
    // growth over many visits still adds up to a failure.
    if (++b.arrivals == 2) b.baseline = live;
    if (b.arrivals <= 2 || b.reported) return;
    if (live > b.baseline + b.baseline / 4 + kLiveSlack) {
        fail("live objects on arriving at " + screen + " grew from " + std::to_string(b.baseline) + " to " +
             std::to_string(live));
        b.reported = true;
    }
}

// Random is seeded with the monkey's seed so that the game's own draws through it repeat as well.
// _rng is not seeded again here, so a second run() carries on its sequence.
MonkeyReport Monkey::run(std::size_t events) {
    MonkeyReport report;
    Ref::setTracking(true);
    Random::seed(_seed);
    check(0, report);
    for (std::size_t i = 1; i <= events; ++i) {
        if (Director::getInstance()->isEndRequested()) {
            // Without a restart callback the run ends early, and report.events stays at the last
            // event played.
            if (!_restart) break;
            _restart();
            // What was remembered belongs to the old game, and keeping it would compare new scenes
            // and times with old ones. Visits and failures stay in the report across restarts.
            _lastScene = nullptr;
            _leaving.clear(); // the old director took its scenes with it
            _baselines.clear();
            _stay = {};
            _inputOffSince = -1;
            _enteredAt = -1; // the new director's clock starts again
        }
        const MonkeyMix::Kind kind = pickKind();
        _aimed.clear();
        // Reads _aimed when called, not here, so it picks up the name that play() stores during
        // the event.
        const auto during = [&] {
            return MonkeyMix::name(kind) + (_aimed.empty() ? std::string() : " (" + _aimed + ")");
        };
        // An exception becomes a failure with its event number, and the run goes on to check() and
        // the next event.
        try {
            perform(kind);
        } catch (const std::exception& e) {
            report.failures.push_back({_seed, i, "exception during " + during() + ": " + e.what()});
        } catch (...) {
            report.failures.push_back({_seed, i, "unknown exception during " + during()});
        }
        report.events = i;
        check(i, report);
    }
    Ref::setTracking(false);
    return report;
}

} // namespace eng
