// Runs a parsed autoplay script against the headless driver: finds the nodes a line names,
// delivers its fingers, keys and tilts tick by tick, and reports the first failure.
#include "engine/hosts/Autoplay.h"

#include "engine/hosts/AutoplayGestures.h"
#include "engine/hosts/HeadlessDriver.h"
#include "engine/hosts/Monkey.h"
#include "engine/hosts/Screenshot.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/CairoRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

namespace eng {

namespace {

using Verb = AutoplayCommand::Verb;

// One hidden or fully transparent ancestor is enough to hide the node. Its position is not looked
// at, so a node outside the view can still count as visible.
bool isVisibleOnScreen(const Node* n) {
    for (; n; n = n->getParent())
        if (!n->isVisible() || n->getOpacity() == 0) return false;
    return true;
}

bool sceneHasClass(Scene* scene, const std::string& cls) {
    if (!scene) return false;
    if (dynamic_cast<TransitionScene*>(scene)) return false; // still changing
    return Monkey::screenName(scene) == cls;
}

// What is on screen, for a failed "expect scene": the screen, or the screen that is still entering
// (its transition has not ended yet).
std::string whatIsOnScreen(Scene* scene, const std::string& expected) {
    const std::string name = Monkey::screenName(scene);
    if (!dynamic_cast<TransitionScene*>(scene)) return "the screen is " + name;
    return name == expected ? "which is still entering (its transition has not ended)"
                            : "the screen " + name + " is still entering";
}

double tickSeconds() {
    return Director::getInstance()->getAnimationInterval();
}

// At least one tick, so a gesture of zero seconds still takes a step. With an interval of 1/60
// second, 0.5 seconds makes 30 ticks.
int ticksOf(double seconds) {
    return std::max(1, static_cast<int>(std::lround(seconds / tickSeconds())));
}

} // namespace

Autoplay::Autoplay(HeadlessDriver& driver, std::string shotsDir)
    : _driver(driver), _shotsDir(std::move(shotsDir)) {
    // The slash lets shot() simply append the file name; an empty directory stays empty and means
    // the current one.
    if (!_shotsDir.empty() && _shotsDir.back() != '/') _shotsDir += '/';
}

Autoplay::~Autoplay() = default;

bool Autoplay::load(const std::string& text, const std::string& name, std::string& error) {
    // Kept for the failure messages of the run.
    _name = name;
    return parseAutoplayScript(text, name, _commands, error);
}

bool Autoplay::loadFile(const std::string& path, std::string& error) {
    // A script is a few hundred lines; a device or a huge file is refused, not read on and on.
    constexpr std::size_t kMaxScriptBytes = 1u << 20;
    std::string why;
    const auto text = FileUtils::readFile(path, kMaxScriptBytes, why);
    if (!text) {
        error = path + ": cannot read the script: " + why;
        return false;
    }
    // The path doubles as the script's name, so failures are reported with it.
    return load(*text, path, error);
}

// With shots switched off this succeeds without writing, so a script with shot lines still runs.
// The renderer is made at the first shot and kept for later ones. The path is recorded and the
// listener told only once the file is saved.
bool Autoplay::shot(const std::string& name, std::string& failure) {
    if (!_shotsEnabled) return true;
    if (!_renderer) _renderer = std::make_unique<CairoRenderer>();
    FileUtils::getInstance().createDirectories(_shotsDir.empty() ? "." : _shotsDir);
    const std::string path = _shotsDir + name + ".png";
    const bool saved = saveScreenshot(*Director::getInstance(), *_renderer, path);
    _renderer->releasePixels(); // shots are seldom: no frame-sized buffers held between them
    if (!saved) {
        failure = "cannot write the screenshot " + path;
        return false;
    }
    _shots.push_back(path);
    if (_shotListener) _shotListener(name);
    return true;
}

Node* Autoplay::nodeOnScreen(const std::string& name, std::string& failure) const {
    Node* n = _driver.find(name);
    if (!n) failure = "no node named \"" + name + "\" on screen";
    return n;
}

// Without a node the offset is itself the position. With one, the offset is added to the centre of
// the node, or of the named point found beneath it.
bool Autoplay::locate(const AutoplayPlace& place, Vec2& out, std::string& failure) const {
    if (place.node.empty()) {
        out = place.offset;
        return true;
    }
    Node* n = nodeOnScreen(place.node, failure);
    if (!n) return false;
    if (!place.point.empty()) {
        n = n->findChildByNameRecursive(place.point);
        if (!n) {
            failure = "\"" + place.node + "\" has no point named \"" + place.point + "\"";
            return false;
        }
    }
    out = HeadlessDriver::centreOf(n) + place.offset;
    return true;
}

// A gesture aiming a place moves the finger by how far it stands from that place as it starts.
bool Autoplay::aimShift(const AutoplayCommand& c, Vec2 fingerFrom, Vec2& shift, std::string& failure) const {
    shift = {};
    if (!c.aim) return true;
    Vec2 aimed;
    if (!locate(*c.aim, aimed, failure)) return false;
    // With the finger at (100, 50) and the aimed place at (90, 40) the shift is (10, 10). A target
    // of (200, 50) then sends the finger to (210, 60), and an aimed place that moves along with
    // the finger arrives at the target.
    shift = fingerFrom - aimed;
    return true;
}

// An empty first path is how the gesture reports a node without size. The second path must be at
// least as long as the first, whose length drives the loop. A path of 31 points takes 32 ticks:
// one for the press, 30 for the moves and one for the lift.
bool Autoplay::playTwoFingers(const FingerPaths& paths, const std::string& nodeName, std::string& failure) {
    if (paths.first.empty()) {
        failure = "\"" + nodeName + "\" has no size to put two fingers on";
        return false;
    }
    _driver.touchDown(0, paths.first.front());
    _driver.touchDown(1, paths.second.front());
    // Seen only after trying: the first finger is already down, so it is lifted again before the
    // command fails and does not stay on the screen.
    if (!_driver.isTouching(1)) {
        _driver.touchUp(0, paths.first.front());
        _driver.step();
        failure = "the second finger was not delivered (the view's multi-touch is off)";
        return false;
    }
    _driver.step();
    for (std::size_t k = 1; k < paths.first.size(); ++k) {
        // Both fingers move before the step, so the game gets each pair of positions within one
        // tick.
        _driver.touchMove(0, paths.first[k]);
        _driver.touchMove(1, paths.second[k]);
        _driver.step();
    }
    _driver.touchUp(0, paths.first.back());
    _driver.touchUp(1, paths.second.back());
    _driver.step();
    return true;
}

// What each verb does, in the order of AutoplayCommand::Verb: a handler is given the command and
// where its places are as it starts, and returns false, with why, when the command fails.
struct Autoplay::Commands {
    using Places = std::vector<Vec2>;
    using Handler = bool (*)(Autoplay& a, const AutoplayCommand& c, Places& at, std::string& failure);
    // The verb is stored only so that inVerbOrder can compare it with its position; execute picks
    // a handler by index alone.
    struct Entry {
        Verb verb;
        Handler run;
    };

    static bool wait(Autoplay& a, const AutoplayCommand& c, Places&, std::string&) {
        a._driver.advance(c.seconds);
        return true;
    }
    // Handlers index their places without checking, so a command must arrive with as many as its
    // verb uses.
    static bool tap(Autoplay& a, const AutoplayCommand&, Places& at, std::string&) {
        a._driver.tap(at[0]);
        return true;
    }
    static bool drag(Autoplay& a, const AutoplayCommand& c, Places& at, std::string& failure) {
        Vec2 shift;
        if (!a.aimShift(c, at[0], shift, failure)) return false;
        // The first place is where the finger goes down and stays as given; only the places it
        // travels to are shifted.
        for (std::size_t k = 1; k < at.size(); ++k)
            at[k] += shift;
        a._driver.dragAlong(gesture::polyline(at, ticksOf(c.seconds)));
        return true;
    }
    // The finger stays where the place was when the command began, even if the node moves away.
    static bool hold(Autoplay& a, const AutoplayCommand& c, Places& at, std::string&) {
        a._driver.touchDown(0, at[0]);
        a._driver.advance(c.seconds);
        a._driver.touchUp(0, at[0]);
        a._driver.step();
        return true;
    }
    // Leaves the finger down after the command. The members _pressed and _fingerAt carry it over
    // to move and release, and run() cancels it if no release comes.
    static bool press(Autoplay& a, const AutoplayCommand&, Places& at, std::string&) {
        a._driver.touchDown(0, at[0]);
        a._driver.step();
        a._pressed = true;
        a._fingerAt = at[0];
        return true;
    }
    static bool move(Autoplay& a, const AutoplayCommand& c, Places& at, std::string& failure) {
        Vec2 shift;
        if (!a.aimShift(c, a._fingerAt, shift, failure)) return false;
        // Unlike in a drag every place is shifted, since the start is the finger's own position
        // and not one of them.
        for (Vec2& p : at)
            p += shift;
        at.insert(at.begin(), a._fingerAt);
        const std::vector<Vec2> path = gesture::polyline(at, ticksOf(c.seconds));
        // The first point of the path is where the finger already is, so it is left out.
        a._driver.touchMove(0, std::vector<Vec2>(path.begin() + 1, path.end()));
        a._fingerAt = path.back();
        return true;
    }
    static bool release(Autoplay& a, const AutoplayCommand&, Places&, std::string&) {
        a._driver.touchUp(0, a._fingerAt);
        a._driver.step();
        a._pressed = false;
        return true;
    }
    static bool stir(Autoplay& a, const AutoplayCommand& c, Places& at, std::string& failure) {
        const Node* pot = a.nodeOnScreen(c.name, failure);
        if (!pot) return false;
        Vec2 shift;
        if (!a.aimShift(c, at[0], shift, failure)) return false;
        // Taking the shift off gives the aimed place, and the stirring path is worked out for
        // that. With the finger at (100, 80) and the aimed place at (90, 60) the path is made from
        // (90, 60), and each point then moves by (10, 20) to become the finger's. Without an aim
        // the shift is zero and the finger itself stirs.
        std::vector<Vec2> path =
            gesture::stir(at[0] - shift, *pot, ticksOf(c.seconds), tickSeconds(), c.amount);
        if (path.empty()) {
            failure = "\"" + c.name + "\" has no size to stir in";
            return false;
        }
        for (Vec2& p : path)
            p += shift;
        a._driver.dragAlong(path);
        return true;
    }
    static bool pinchOrTurn(Autoplay& a, const AutoplayCommand& c, Places&, std::string& failure) {
        const Node* n = a.nodeOnScreen(c.name, failure);
        if (!n) return false;
        const int ticks = ticksOf(c.seconds);
        return a.playTwoFingers(c.verb == Verb::Pinch ? gesture::pinch(*n, c.amount, ticks)
                                                      : gesture::turn(*n, c.amount, ticks),
                                c.name, failure);
    }
    static bool tilt(Autoplay& a, const AutoplayCommand& c, Places&, std::string&) {
        const int ticks = ticksOf(c.seconds);
        // The remainder k % 3 gives z the values -0.98, -0.975 and -0.97 in turn, so no two ticks
        // in a row send the same sample.
        for (int k = 0; k < ticks; ++k) {
            // A real accelerometer's z wobbles a little; components ignore repeated samples.
            a._driver.accelerate(c.amount, 0, -0.98 + 0.005 * (k % 3));
            a._driver.step();
        }
        return true;
    }
    static bool back(Autoplay& a, const AutoplayCommand&, Places&, std::string&) {
        a._driver.backKey();
        a._driver.step();
        return true;
    }
    static bool shot(Autoplay& a, const AutoplayCommand& c, Places&, std::string& failure) {
        return a.shot(c.name, failure);
    }
    static bool expectScene(Autoplay& a, const AutoplayCommand& c, Places&, std::string& failure) {
        // Not ticksOf, so that zero seconds means a single look without a tick. For 30 ticks the
        // loop looks 31 times and steps 30 times, the last look coming after the last step. A
        // scene that arrives early ends the wait at once.
        const int ticks = static_cast<int>(std::lround(c.seconds / tickSeconds()));
        for (int k = 0; k <= ticks; ++k) {
            if (sceneHasClass(a._driver.runningScene(), c.name)) return true;
            if (k < ticks) a._driver.step();
        }
        failure = "expected scene " + c.name + ", " + whatIsOnScreen(a._driver.runningScene(), c.name);
        return false;
    }
    // Looks once and does not wait; a script has to allow time for the node to appear.
    static bool expectVisible(Autoplay& a, const AutoplayCommand& c, Places&, std::string& failure) {
        const Node* n = a.nodeOnScreen(c.name, failure);
        if (!n) return false;
        if (isVisibleOnScreen(n)) return true;
        failure = "\"" + c.name + "\" is not visible";
        return false;
    }
    static bool expectGone(Autoplay& a, const AutoplayCommand& c, Places&, std::string& failure) {
        const Node* n = a._driver.find(c.name);
        // A node that is not found counts as gone, just like one that is hidden.
        if (!n || !isVisibleOnScreen(n)) return true;
        failure = "\"" + c.name + "\" is still visible";
        return false;
    }
    static bool background(Autoplay& a, const AutoplayCommand&, Places&, std::string&) {
        // The hook is optional; without it the command is just one tick.
        if (a._toBackground) a._toBackground();
        a._driver.step();
        return true;
    }
    static bool foreground(Autoplay& a, const AutoplayCommand&, Places&, std::string&) {
        if (a._toForeground) a._toForeground();
        a._driver.step();
        return true;
    }

    // Indexed by the number of the verb, so a new verb goes into the same place here and in the
    // enum.
    static constexpr Entry table[] = {
        {Verb::Wait, wait},
        {Verb::Tap, tap},
        {Verb::Drag, drag},
        {Verb::Hold, hold},
        {Verb::Press, press},
        {Verb::Move, move},
        {Verb::Release, release},
        {Verb::Stir, stir},
        {Verb::Pinch, pinchOrTurn},
        {Verb::Turn, pinchOrTurn},
        {Verb::Tilt, tilt},
        {Verb::Back, back},
        {Verb::Shot, shot},
        {Verb::ExpectScene, expectScene},
        {Verb::ExpectVisible, expectVisible},
        {Verb::ExpectGone, expectGone},
        {Verb::Background, background},
        {Verb::Foreground, foreground},
    };
    // Evaluated while compiling, so a misplaced or absent handler stops the build. The size test
    // takes Foreground for the last verb: its value 17 asks for 18 entries.
    static constexpr bool inVerbOrder() {
        for (std::size_t i = 0; i < std::size(table); ++i)
            if (table[i].verb != static_cast<Verb>(i)) return false;
        return std::size(table) == std::size_t(Verb::Foreground) + 1;
    }
};
bool Autoplay::execute(const AutoplayCommand& c, std::string& failure) {
    static_assert(Commands::inVerbOrder(),
                  "one handler for each verb, in the order of AutoplayCommand::Verb");
    // Every place of the command, where it is as the command starts.
    std::vector<Vec2> at;
    // Each place is written straight into its new slot. All are found before the handler runs, so
    // an unknown name fails the command before a finger goes down, and movement during the gesture
    // does not alter the later places.
    for (const AutoplayPlace& p : c.places)
        if (!locate(p, at.emplace_back(), failure)) return false;
    return Commands::table[static_cast<std::size_t>(c.verb)].run(*this, c, at, failure);
}

// A check answers with an empty string when content; the first other answer becomes the failure
// and the remaining checks are not asked.
bool Autoplay::passesChecks(std::string& failure) {
    for (const auto& check : _checks) {
        failure = check();
        if (!failure.empty()) return false;
    }
    return true;
}

void Autoplay::fail(Result& r, int line, const std::string& failure) {
    r.ok = false;
    r.line = line;
    r.message = _name;
    if (line) (r.message += ':') += std::to_string(line);
    (r.message += ": ") += failure;
    // Trouble with this screenshot is dropped, so that it does not replace the failure being
    // reported.
    std::string ignored;
    shot(line ? "fail-" + std::to_string(line) : std::string("fail-end"), ignored);
}

Autoplay::Result Autoplay::run() {
    Result r;
    // A host puts its first scene on screen at its first tick: the script starts from there.
    if (!_driver.runningScene()) _driver.step();
    for (const AutoplayCommand& c : _commands) {
        // A game that asks to end stops the script without failing it; the remaining commands are
        // not run.
        if (Director::getInstance()->isEndRequested()) break;
        std::string failure;
        // The checks run after each command that succeeded, so what they find is reported with the
        // line that led to it.
        if (!execute(c, failure) || !passesChecks(failure)) {
            fail(r, c.line, failure);
            break;
        }
    }
    // A run that stopped early may leave the pressed finger down: the game hears it cancelled.
    if (_pressed) _driver.touchCancel(0);
    _pressed = false;
    // Asked once more after the finger is cancelled, which also covers a script without commands.
    // Skipped after a failure, so the first one stands.
    if (std::string failure; r.ok && !passesChecks(failure)) fail(r, 0, failure);
    // A resource the game asked for that does not exist fails the run too, unless the
    // game declared it may be missing (FileUtils::allowMissing).
    if (r.ok) {
        const auto missing = FileUtils::getInstance().getUnexpectedMissingFiles();
        if (!missing.empty()) {
            r.ok = false;
            r.message = _name + ": missing resources:";
            for (const std::string& m : missing)
                r.message += " \"" + m + "\"";
        }
    }
    // Copied last, so the picture taken by fail() is in the list as well.
    r.shots = _shots;
    return r;
}

} // namespace eng
