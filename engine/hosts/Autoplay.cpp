#include "engine/hosts/Autoplay.h"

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

bool toNumber(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end != s.c_str() && *end == '\0' && std::isfinite(out);
}

// Names of screenshots become file names: keep them to a safe alphabet.
bool isSafeName(const std::string& s) {
    if (s.empty() || s.size() > 64) return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')) return false;
    return true;
}

struct Shape {
    const char* verb;
    std::size_t minWords, maxWords;
    const char* usage;
};

const Shape kShapes[] = {
    {"wait", 2, 2, "wait SECONDS"},
    {"tap", 2, 3, "tap NODE | tap X Y"},
    {"drag", 4, 7, "drag NODE|X Y to NODE|X Y [over SECONDS]"},
    {"hold", 4, 4, "hold NODE for SECONDS"},
    {"tilt", 2, 3, "tilt X [SECONDS]"},
    {"back", 1, 1, "back"},
    {"shot", 2, 2, "shot NAME"},
    {"expect", 3, 5, "expect scene CLASS [within SECONDS] | expect visible NODE | expect gone NODE"},
    {"background", 1, 1, "background"},
    {"foreground", 1, 1, "foreground"},
};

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
    _commands.clear();
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        Command c{number, {}};
        for (std::string w; words >> w;)
            c.words.push_back(w);
        if (c.words.empty()) continue;
        const Shape* shape = nullptr;
        for (const Shape& s : kShapes)
            if (c.words[0] == s.verb) shape = &s;
        if (!shape) {
            error = name + ":" + std::to_string(number) + ": unknown command \"" + c.words[0] + "\"";
            return false;
        }
        if (c.words.size() < shape->minWords || c.words.size() > shape->maxWords) {
            error = name + ":" + std::to_string(number) + ": expected " + shape->usage;
            return false;
        }
        if (c.words[0] == "shot" && !isSafeName(c.words[1])) {
            error = name + ":" + std::to_string(number) + ": a shot name is letters, digits, '-' and '_'";
            return false;
        }
        _commands.push_back(std::move(c));
    }
    return true;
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
    if (!_renderer) _renderer = new CairoRenderer();
    FileUtils::getInstance().createDirectories(_shotsDir.empty() ? "." : _shotsDir);
    const std::string path = _shotsDir + name + ".png";
    if (!saveScreenshot(*Director::getInstance(), *_renderer, path)) {
        failure = "cannot write the screenshot " + path;
        return false;
    }
    _shots.push_back(path);
    return true;
}

bool Autoplay::execute(const Command& c, std::string& failure) {
    const auto& w = c.words;
    // A place: a node's centre, or "X Y" in world points. Consumes words from `i`.
    auto place = [&](std::size_t& i, Vec2& out) {
        double x, y;
        if (i + 1 < w.size() && toNumber(w[i], x) && toNumber(w[i + 1], y)) {
            out = {static_cast<float>(x), static_cast<float>(y)};
            i += 2;
            return true;
        }
        if (i >= w.size()) {
            failure = "a node name or X Y is missing";
            return false;
        }
        Node* n = _driver.find(w[i]);
        if (!n) {
            failure = "no node named \"" + w[i] + "\" on screen";
            return false;
        }
        out = HeadlessDriver::centreOf(n);
        ++i;
        return true;
    };
    auto seconds = [&](const std::string& s, double& out) {
        if (!toNumber(s, out) || out < 0 || out > 3600) {
            failure = "\"" + s + "\" is not a number of seconds";
            return false;
        }
        return true;
    };

    const std::string& verb = w[0];
    if (verb == "wait") {
        double t;
        if (!seconds(w[1], t)) return false;
        _driver.advance(t);
    } else if (verb == "tap") {
        std::size_t i = 1;
        Vec2 p;
        if (!place(i, p)) return false;
        _driver.tap(p);
    } else if (verb == "drag") {
        std::size_t i = 1;
        Vec2 from, to;
        if (!place(i, from)) return false;
        if (i >= w.size() || w[i] != "to") {
            failure = "expected \"to\"";
            return false;
        }
        ++i;
        if (!place(i, to)) return false;
        double t = 0.5;
        if (i < w.size()) {
            if (w[i] != "over" || i + 1 >= w.size() || !seconds(w[i + 1], t)) {
                if (failure.empty()) failure = "expected \"over SECONDS\"";
                return false;
            }
        }
        _driver.drag(from, to, t);
    } else if (verb == "hold") {
        std::size_t i = 1;
        Vec2 p;
        double t;
        if (!place(i, p)) return false;
        if (w[2] != "for" || !seconds(w[3], t)) {
            if (failure.empty()) failure = "expected \"for SECONDS\"";
            return false;
        }
        _driver.touchDown(0, p);
        _driver.advance(t);
        _driver.touchUp(0, p);
        _driver.step();
    } else if (verb == "tilt") {
        double x, t = 0.5;
        if (!toNumber(w[1], x) || x < -1 || x > 1) {
            failure = "a tilt is a number from -1 to 1";
            return false;
        }
        if (w.size() == 3 && !seconds(w[2], t)) return false;
        const int ticks = std::max(1, static_cast<int>(std::lround(t * 60)));
        for (int k = 0; k < ticks; ++k) {
            // A real accelerometer's z wobbles a little; components ignore repeated samples.
            _driver.accelerate(x, 0, -0.98 + 0.005 * (k % 3));
            _driver.step();
        }
    } else if (verb == "back") {
        _driver.backKey();
        _driver.step();
    } else if (verb == "shot") {
        return shot(w[1], failure);
    } else if (verb == "expect") {
        if (w[1] == "scene") {
            double within = 0;
            if (w.size() == 5) {
                if (w[3] != "within" || !seconds(w[4], within)) {
                    if (failure.empty()) failure = "expected \"within SECONDS\"";
                    return false;
                }
            } else if (w.size() != 3) {
                failure = "expected expect scene CLASS [within SECONDS]";
                return false;
            }
            const int ticks = static_cast<int>(std::lround(within * 60));
            for (int k = 0; k <= ticks; ++k) {
                if (sceneHasClass(_driver.runningScene(), w[2])) return true;
                if (k < ticks) _driver.step();
            }
            failure =
                "expected scene " + w[2] + ", the screen is " + Monkey::screenName(_driver.runningScene());
            return false;
        }
        if ((w[1] == "visible" || w[1] == "gone") && w.size() == 3) {
            Node* n = _driver.find(w[2]);
            const bool visible = n && isVisibleOnScreen(n);
            if (w[1] == "visible" && !visible) {
                failure = n ? "\"" + w[2] + "\" is not visible" : "no node named \"" + w[2] + "\" on screen";
                return false;
            }
            if (w[1] == "gone" && visible) {
                failure = "\"" + w[2] + "\" is still visible";
                return false;
            }
            return true;
        }
        failure = "expected expect scene CLASS | expect visible NODE | expect gone NODE";
        return false;
    } else if (verb == "background") {
        if (_toBackground) _toBackground();
        _driver.step();
    } else if (verb == "foreground") {
        if (_toForeground) _toForeground();
        _driver.step();
    }
    return true;
}

Autoplay::Result Autoplay::run() {
    Result r;
    for (const Command& c : _commands) {
        if (Director::getInstance()->isEndRequested()) break;
        std::string failure;
        if (!execute(c, failure)) {
            r.ok = false;
            r.line = c.line;
            r.message = _name + ":" + std::to_string(c.line) + ": " + failure;
            std::string ignored;
            shot("fail-" + std::to_string(c.line), ignored);
            break;
        }
    }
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
