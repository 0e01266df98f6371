// Reads autoplay scripts: one command a line, every word checked against its command's
// shape, and the held finger followed from line to line, so that a slip in a script is
// reported with its line before the game is touched.
#include "engine/hosts/AutoplayScript.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace eng {

namespace {

using Verb = AutoplayCommand::Verb;

constexpr double kMaxPoints = 1e6;
constexpr double kGestureSeconds = 0.5; // a drag, move, pinch, turn or tilt without "over"
constexpr const char* kPlaceForms = "NODE, NODE+DX,DY, NODE:POINT, NODE:POINT+DX,DY or X Y";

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

// Walks the words of one line after the verb. A reader that does not find what it wants
// returns false and either names the faulty word in `error` or leaves it empty, in which
// case the command's usage is the message.
class LineReader {
public:
    LineReader(const std::vector<std::string>& words, std::string& error) : _w(words), _error(error) {}

    bool atEnd() const { return _i >= _w.size(); }
    bool next(const char* keyword) {
        if (atEnd() || _w[_i] != keyword) return false;
        ++_i;
        return true;
    }
    bool word(std::string& out) {
        if (atEnd()) return false;
        out = _w[_i++];
        return true;
    }
    bool node(std::string& out) {
        double ignored;
        if (atEnd()) return false;
        if (_w[_i].find(',') != std::string::npos || toNumber(_w[_i], ignored)) {
            _error = "a node name is needed here, not \"" + _w[_i] + "\"";
            return false;
        }
        return word(out);
    }
    // NODE, NODE+DX,DY (either sign on each number) or X Y.
    bool place(AutoplayPlace& out) {
        if (atEnd()) return false;
        const std::string& w = _w[_i];
        double x, y;
        if (toNumber(w, x)) {
            if (_i + 1 >= _w.size() || !toNumber(_w[_i + 1], y)) {
                _error = "\"" + w + "\" is not a place: expected X Y";
                return false;
            }
            if (!onAScreen(x, y, w + " " + _w[_i + 1])) return false;
            out = {"", {static_cast<float>(x), static_cast<float>(y)}, ""};
            _i += 2;
            return true;
        }
        const auto comma = w.rfind(',');
        std::string named = w;
        out.offset = {};
        if (comma != std::string::npos) {
            const auto sign = w.find_last_of("+-", comma);
            if (sign == std::string::npos || sign == 0 || !toNumber(w.substr(sign, comma - sign), x) ||
                !toNumber(w.substr(comma + 1), y)) {
                _error = "\"" + w + "\" is not a place: expected " + kPlaceForms;
                return false;
            }
            if (!onAScreen(x, y, w)) return false;
            named = w.substr(0, sign);
            out.offset = {static_cast<float>(x), static_cast<float>(y)};
        }
        // NODE:POINT names a point of the node's picture.
        const auto colon = named.find(':');
        out.node = named.substr(0, colon);
        out.point = colon == std::string::npos ? std::string() : named.substr(colon + 1);
        if (out.node.empty() || (colon != std::string::npos && out.point.empty())) {
            _error = "\"" + w + "\" is not a place: expected " + kPlaceForms;
            return false;
        }
        ++_i;
        return true;
    }
    // "aiming PLACE" when it is there.
    bool aiming(std::optional<AutoplayPlace>& out) {
        if (!next("aiming")) return true;
        return place(out.emplace());
    }
    // A place's numbers are design points no screen goes beyond (and a float holds).
    bool onAScreen(double x, double y, const std::string& written) {
        if (std::abs(x) <= kMaxPoints && std::abs(y) <= kMaxPoints) return true;
        _error = "\"" + written + "\": a place's numbers are points from -1000000 to 1000000";
        return false;
    }
    bool seconds(double& out) {
        if (atEnd()) return false;
        if (!toNumber(_w[_i], out) || out < 0 || out > kAutoplayMaxSeconds) {
            _error = "\"" + _w[_i] + "\" is not a number of seconds";
            return false;
        }
        ++_i;
        return true;
    }
    bool number(double& out, double lo, double hi, const char* whatItIs) {
        if (atEnd()) return false;
        if (!toNumber(_w[_i], out) || out < lo || out > hi) {
            _error = whatItIs;
            return false;
        }
        ++_i;
        return true;
    }
    // "over SECONDS" when it is there; the gesture's usual time otherwise.
    bool over(double& out) {
        out = kGestureSeconds;
        return !next("over") || seconds(out);
    }
    // One "to PLACE" or more.
    bool toPlaces(std::vector<AutoplayPlace>& out) {
        if (!next("to")) return false;
        do {
            if (!place(out.emplace_back())) return false;
        } while (next("to"));
        return true;
    }
    void fail(std::string message) { _error = std::move(message); }

private:
    const std::vector<std::string>& _w;
    std::string& _error;
    std::size_t _i = 1;
};

struct Shape {
    const char* word;
    Verb verb;
    const char* usage;
    bool (*read)(LineReader&, AutoplayCommand&); // none for a command of one word
};

// Each reader fills in the command; the words after what it read must be none.
const Shape kShapes[] = {
    {"wait", Verb::Wait, "wait SECONDS",
     [](LineReader& r, AutoplayCommand& c) { return r.seconds(c.seconds); }},
    {"tap", Verb::Tap, "tap PLACE",
     [](LineReader& r, AutoplayCommand& c) { return r.place(c.places.emplace_back()); }},
    {"drag", Verb::Drag, "drag PLACE to PLACE [to PLACE ...] [aiming PLACE] [over SECONDS]",
     [](LineReader& r, AutoplayCommand& c) {
         return r.place(c.places.emplace_back()) && r.toPlaces(c.places) && r.aiming(c.aim) &&
                r.over(c.seconds);
     }},
    {"hold", Verb::Hold, "hold PLACE for SECONDS",
     [](LineReader& r, AutoplayCommand& c) {
         return r.place(c.places.emplace_back()) && r.next("for") && r.seconds(c.seconds);
     }},
    {"press", Verb::Press, "press PLACE",
     [](LineReader& r, AutoplayCommand& c) { return r.place(c.places.emplace_back()); }},
    {"move", Verb::Move, "move to PLACE [to PLACE ...] [aiming PLACE] [over SECONDS]",
     [](LineReader& r, AutoplayCommand& c) {
         return r.toPlaces(c.places) && r.aiming(c.aim) && r.over(c.seconds);
     }},
    {"release", Verb::Release, "release", nullptr},
    {"stir", Verb::Stir, "stir PLACE in NODE [aiming PLACE] for SECONDS [at ROUNDS]",
     [](LineReader& r, AutoplayCommand& c) {
         return r.place(c.places.emplace_back()) && r.next("in") && r.node(c.name) && r.aiming(c.aim) &&
                r.next("for") && r.seconds(c.seconds) &&
                (!r.next("at") ||
                 r.number(c.amount, 0.1, 10, "a stir's rounds are a number from 0.1 to 10 a second"));
     }},
    {"pinch", Verb::Pinch, "pinch NODE by FACTOR [over SECONDS]",
     [](LineReader& r, AutoplayCommand& c) {
         return r.node(c.name) && r.next("by") &&
                r.number(c.amount, 0.05, 20, "a pinch's factor is a number from 0.05 to 20") &&
                r.over(c.seconds);
     }},
    {"turn", Verb::Turn, "turn NODE by DEGREES [over SECONDS]",
     [](LineReader& r, AutoplayCommand& c) {
         return r.node(c.name) && r.next("by") &&
                r.number(c.amount, -3600, 3600, "a turn is a number of degrees from -3600 to 3600") &&
                r.over(c.seconds);
     }},
    {"tilt", Verb::Tilt, "tilt X [SECONDS]",
     [](LineReader& r, AutoplayCommand& c) {
         c.seconds = kGestureSeconds;
         return r.number(c.amount, -1, 1, "a tilt is a number from -1 to 1") &&
                (r.atEnd() || r.seconds(c.seconds));
     }},
    {"back", Verb::Back, "back", nullptr},
    {"shot", Verb::Shot, "shot NAME",
     [](LineReader& r, AutoplayCommand& c) {
         if (!r.word(c.name)) return false;
         if (isSafeName(c.name)) return true;
         r.fail("a shot name is letters, digits, '-' and '_'");
         return false;
     }},
    {"expect", Verb::ExpectScene,
     "expect scene CLASS [within SECONDS] | expect visible NODE | expect gone NODE",
     [](LineReader& r, AutoplayCommand& c) {
         if (r.next("scene")) return r.word(c.name) && (!r.next("within") || r.seconds(c.seconds));
         if (r.next("visible")) {
             c.verb = Verb::ExpectVisible;
             return r.node(c.name);
         }
         c.verb = Verb::ExpectGone;
         return r.next("gone") && r.node(c.name);
     }},
    {"background", Verb::Background, "background", nullptr},
    {"foreground", Verb::Foreground, "foreground", nullptr},
};

// Follows the one finger that press ... release holds, so that the commands between them
// are known to be able to run. An empty answer when `c` fits; `pressedOn` is updated.
std::string checkHeldFinger(const AutoplayCommand& c, int& pressedOn) {
    const std::string since = "the finger pressed on line " + std::to_string(pressedOn);
    switch (c.verb) {
    case Verb::Press:
        if (pressedOn) return since + " is still down";
        pressedOn = c.line;
        return {};
    case Verb::Move:
    case Verb::Release:
        if (!pressedOn) return "no finger is pressed (press PLACE first)";
        if (c.verb == Verb::Release) pressedOn = 0;
        return {};
    case Verb::Tap:
    case Verb::Drag:
    case Verb::Hold:
    case Verb::Stir:
    case Verb::Pinch:
    case Verb::Turn:
        if (pressedOn) return since + " is still down (release it first)";
        return {};
    default:
        return {};
    }
}

} // namespace

bool parseAutoplayScript(const std::string& text, const std::string& name, std::vector<AutoplayCommand>& out,
                         std::string& error) {
    out.clear();
    std::istringstream in(text);
    std::string line;
    int pressedOn = 0;
    auto refuse = [&](int number, const std::string& reason) {
        error = name + ":" + std::to_string(number) + ": " + reason;
        return false;
    };
    for (int number = 1; std::getline(in, line); ++number) {
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream split(line);
        std::vector<std::string> words;
        for (std::string w; split >> w;)
            words.push_back(w);
        if (words.empty()) continue;
        const Shape* shape = nullptr;
        for (const Shape& s : kShapes)
            if (words[0] == s.word) shape = &s;
        if (!shape) return refuse(number, "unknown command \"" + words[0] + "\"");
        AutoplayCommand c;
        c.line = number;
        c.verb = shape->verb;
        std::string reason;
        LineReader reader(words, reason);
        if ((shape->read && !shape->read(reader, c)) || !reader.atEnd())
            return refuse(number, reason.empty() ? std::string("expected ") + shape->usage : reason);
        if (std::string held = checkHeldFinger(c, pressedOn); !held.empty()) return refuse(number, held);
        out.push_back(std::move(c));
    }
    if (pressedOn) return refuse(pressedOn, "the finger pressed here is never released");
    return true;
}

} // namespace eng
