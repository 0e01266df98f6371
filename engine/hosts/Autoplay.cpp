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
#include <sstream>

namespace eng {

namespace {

using Verb = AutoplayCommand::Verb;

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

int ticksOf(double seconds) {
    return std::max(1, static_cast<int>(std::lround(seconds / tickSeconds())));
}

} // namespace

Autoplay::Autoplay(HeadlessDriver& driver, std::string shotsDir)
    : _driver(driver), _shotsDir(std::move(shotsDir)) {
    if (!_shotsDir.empty() && _shotsDir.back() != '/') _shotsDir += '/';
}

Autoplay::~Autoplay() {
    delete _renderer;
}

bool Autoplay::load(const std::string& text, const std::string& name, std::string& error) {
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
    return load(*text, path, error);
}

bool Autoplay::shot(const std::string& name, std::string& failure) {
    if (!_shotsEnabled) return true;
    if (!_renderer) _renderer = new CairoRenderer();
    FileUtils::getInstance().createDirectories(_shotsDir.empty() ? "." : _shotsDir);
    const std::string path = _shotsDir + name + ".png";
    const bool saved = saveScreenshot(*Director::getInstance(), *_renderer, path);
    _renderer->releasePixels(); // shots are seldom: no frame-sized buffers held between them
    if (!saved) {
        failure = "cannot write the screenshot " + path;
        return false;
    }
    _shots.push_back(path);
    return true;
}

Node* Autoplay::nodeOnScreen(const std::string& name, std::string& failure) const {
    Node* n = _driver.find(name);
    if (!n) failure = "no node named \"" + name + "\" on screen";
    return n;
}

bool Autoplay::locate(const AutoplayPlace& place, Vec2& out, std::string& failure) const {
    if (place.node.empty()) {
        out = place.offset;
        return true;
    }
    Node* n = nodeOnScreen(place.node, failure);
    if (!n) return false;
    out = HeadlessDriver::centreOf(n) + place.offset;
    return true;
}

bool Autoplay::playTwoFingers(const FingerPaths& paths, const std::string& nodeName, std::string& failure) {
    if (paths.first.empty()) {
        failure = "\"" + nodeName + "\" has no size to put two fingers on";
        return false;
    }
    _driver.touchDown(0, paths.first.front());
    _driver.touchDown(1, paths.second.front());
    if (!_driver.isTouching(1)) {
        _driver.touchUp(0, paths.first.front());
        _driver.step();
        failure = "the second finger was not delivered (the view's multi-touch is off)";
        return false;
    }
    _driver.step();
    for (std::size_t k = 1; k < paths.first.size(); ++k) {
        _driver.touchMove(0, paths.first[k]);
        _driver.touchMove(1, paths.second[k]);
        _driver.step();
    }
    _driver.touchUp(0, paths.first.back());
    _driver.touchUp(1, paths.second.back());
    _driver.step();
    return true;
}

bool Autoplay::execute(const AutoplayCommand& c, std::string& failure) {
    // Every place of the command, where it is as the command starts.
    std::vector<Vec2> at;
    for (const AutoplayPlace& p : c.places)
        if (!locate(p, at.emplace_back(), failure)) return false;

    switch (c.verb) {
    case Verb::Wait:
        _driver.advance(c.seconds);
        break;
    case Verb::Tap:
        _driver.tap(at[0]);
        break;
    case Verb::Drag:
        _driver.dragAlong(gesture::polyline(at, ticksOf(c.seconds)));
        break;
    case Verb::Hold:
        _driver.touchDown(0, at[0]);
        _driver.advance(c.seconds);
        _driver.touchUp(0, at[0]);
        _driver.step();
        break;
    case Verb::Press:
        _driver.touchDown(0, at[0]);
        _driver.step();
        _pressed = true;
        _fingerAt = at[0];
        break;
    case Verb::Move: {
        at.insert(at.begin(), _fingerAt);
        const std::vector<Vec2> path = gesture::polyline(at, ticksOf(c.seconds));
        _driver.touchMove(0, std::vector<Vec2>(path.begin() + 1, path.end()));
        _fingerAt = path.back();
        break;
    }
    case Verb::Release:
        _driver.touchUp(0, _fingerAt);
        _driver.step();
        _pressed = false;
        break;
    case Verb::Stir: {
        const Node* pot = nodeOnScreen(c.name, failure);
        if (!pot) return false;
        const std::vector<Vec2> path =
            gesture::stir(at[0], *pot, ticksOf(c.seconds), tickSeconds(), c.amount);
        if (path.empty()) {
            failure = "\"" + c.name + "\" has no size to stir in";
            return false;
        }
        _driver.dragAlong(path);
        break;
    }
    case Verb::Pinch:
    case Verb::Turn: {
        const Node* n = nodeOnScreen(c.name, failure);
        if (!n) return false;
        const int ticks = ticksOf(c.seconds);
        return playTwoFingers(c.verb == Verb::Pinch ? gesture::pinch(*n, c.amount, ticks)
                                                    : gesture::turn(*n, c.amount, ticks),
                              c.name, failure);
    }
    case Verb::Tilt: {
        const int ticks = ticksOf(c.seconds);
        for (int k = 0; k < ticks; ++k) {
            // A real accelerometer's z wobbles a little; components ignore repeated samples.
            _driver.accelerate(c.amount, 0, -0.98 + 0.005 * (k % 3));
            _driver.step();
        }
        break;
    }
    case Verb::Back:
        _driver.backKey();
        _driver.step();
        break;
    case Verb::Shot:
        return shot(c.name, failure);
    case Verb::ExpectScene: {
        const int ticks = static_cast<int>(std::lround(c.seconds / tickSeconds()));
        for (int k = 0; k <= ticks; ++k) {
            if (sceneHasClass(_driver.runningScene(), c.name)) return true;
            if (k < ticks) _driver.step();
        }
        failure = "expected scene " + c.name + ", " + whatIsOnScreen(_driver.runningScene(), c.name);
        return false;
    }
    case Verb::ExpectVisible: {
        const Node* n = nodeOnScreen(c.name, failure);
        if (!n) return false;
        if (isVisibleOnScreen(n)) return true;
        failure = "\"" + c.name + "\" is not visible";
        return false;
    }
    case Verb::ExpectGone: {
        const Node* n = _driver.find(c.name);
        if (!n || !isVisibleOnScreen(n)) return true;
        failure = "\"" + c.name + "\" is still visible";
        return false;
    }
    case Verb::Background:
        if (_toBackground) _toBackground();
        _driver.step();
        break;
    case Verb::Foreground:
        if (_toForeground) _toForeground();
        _driver.step();
        break;
    }
    return true;
}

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
    std::string ignored;
    shot(line ? "fail-" + std::to_string(line) : std::string("fail-end"), ignored);
}

Autoplay::Result Autoplay::run() {
    Result r;
    // A host puts its first scene on screen at its first tick: the script starts from there.
    if (!_driver.runningScene()) _driver.step();
    for (const AutoplayCommand& c : _commands) {
        if (Director::getInstance()->isEndRequested()) break;
        std::string failure;
        if (!execute(c, failure) || !passesChecks(failure)) {
            fail(r, c.line, failure);
            break;
        }
    }
    // A run that stopped early may leave the pressed finger down: the game hears it cancelled.
    if (_pressed) _driver.touchCancel(0);
    _pressed = false;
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
    r.shots = _shots;
    return r;
}

} // namespace eng
