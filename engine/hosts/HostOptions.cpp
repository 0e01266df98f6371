/*
 * Turns command-line flags and an optional config file into one set of values and hands them to
 * the engine. Both sources pass through set(), so a flag and a config line are judged by the same
 * checks. parse() gathers the flags, loads the file into a fresh HostOptions, then applies the
 * flags on top, and the caller's object is replaced only when the whole of it succeeded. Failures
 * travel back as false plus a text. applyToEngine() is a separate last step, the one that touches
 * the engine's shared objects.
 */
#include "engine/hosts/HostOptions.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"

#include <algorithm>
#include <charconv>
#include <sstream>

namespace eng {

namespace {

// The number must fill the text: from_chars stops at the first character it can't use, so "12px"
// leaves `end` short and is refused. Empty text, leading blanks and a leading '+' fail as well.
// Both bounds are inclusive.
std::optional<long long> parseWhole(std::string_view text, long long lo, long long hi) {
    long long v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi) return std::nullopt;
    return v;
}

std::optional<bool> parseBool(const std::string& text) {
    if (text == "true" || text == "1" || text == "yes" || text == "on") return true;
    if (text == "false" || text == "0" || text == "no" || text == "off") return false;
    return std::nullopt;
}

// '\r' is stripped too, because getline leaves it at the end of each line of a file with Windows
// line ends.
std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    // An all-blank text must leave here, since substr() throws when asked to start at npos.
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// The built-in flags that take a value, with the config key each one sets.
bool isValueFlag(const std::string& name) {
    return name == "frame" || name == "seed" || name == "config";
}

// The pointer refers into the caller's vector and holds only while that vector stays unchanged. Of
// two flags with one name the first is found.
const HostOptions::Flag* findFlag(const std::vector<HostOptions::Flag>& flags, const std::string& name) {
    for (const HostOptions::Flag& f : flags)
        if (f.name == name) return &f;
    return nullptr;
}
} // namespace

// Splits at the first 'x', so "10x20x30" fails on its second half, "20x30". A float holds every
// whole number exactly only up to 16777216, so a bigger side may come out rounded.
std::optional<Size> parseFrameSize(const std::string& text) {
    const auto x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    const auto w = parseWhole(std::string_view(text).substr(0, x), 1, INT32_MAX);
    const auto h = parseWhole(std::string_view(text).substr(x + 1), 1, INT32_MAX);
    if (!w || !h) return std::nullopt;
    return Size{static_cast<float>(*w), static_cast<float>(*h)};
}

// Each branch stores its value after the checks have passed, so a refused value leaves the old one
// in place. Built-in keys are tested first, so an extra flag sharing one of their names would not
// reach settings. "config" and "help" are not keys here; parse() handles them itself.
bool HostOptions::set(const std::string& key, const std::string& value, std::string& error,
                      const std::vector<Flag>& extraFlags) {
    if (key == "frame") {
        const auto size = parseFrameSize(value);
        if (!size) {
            error = "frame must be WIDTHxHEIGHT in pixels (for example 1080x2340), not \"" + value + "\"";
            return false;
        }
        // Each frame is drawn into one picture, and a screenshot is one.
        if (!Image::isSizeAllowed(std::int64_t(size->width), std::int64_t(size->height))) {
            const std::string limit = std::to_string(Image::kMaxDimension);
            error = "frame " + value + " is larger than the largest picture the game draws (" + limit + "x" +
                    limit + " pixels)";
            return false;
        }
        frame = *size;
    } else if (key == "seed") {
        // The upper bound keeps the narrowing cast below from losing anything.
        const auto v = parseWhole(value, 0, UINT32_MAX);
        if (!v) {
            error = "seed must be a whole number from 0 to 4294967295, not \"" + value + "\"";
            return false;
        }
        seed = static_cast<std::uint32_t>(*v);
    } else if (key == "mute" || key == "headless") {
        const auto v = parseBool(value);
        if (!v) {
            error = key + " must be true or false, not \"" + value + "\"";
            return false;
        }
        (key == "mute" ? mute : headless) = *v;
    } else if (const Flag* flag = findFlag(extraFlags, key)) {
        // A check that refuses has to write the reason into `error` itself. A flag without a check
        // takes any text, even an empty one.
        if (flag->check && !flag->check(value, error)) return false;
        settings[key] = value;
    } else {
        error = "unknown setting \"" + key + "\"";
        return false;
    }
    return true;
}

bool HostOptions::loadConfig(const std::string& path, std::string& error,
                             const std::vector<Flag>& extraFlags) {
    std::string readError;
    auto text = FileUtils::readFile(path, kMaxConfigBytes, readError);
    if (!text) {
        error = "--config: " + readError;
        return false;
    }
    return readConfig(std::move(*text), path, error, extraFlags);
}

// Goes on after a bad line so that one pass reports them all. Good lines take effect even when the
// result is false, so a caller that wants all or nothing must read into a scratch object, as
// parse() does.
bool HostOptions::readConfig(std::string text, const std::string& name, std::string& error,
                             const std::vector<Flag>& extraFlags) {
    // Left in place, the mark would become part of the first line's key and make it unknown.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    std::istringstream in(text);
    std::string line, bad;
    for (int number = 1; std::getline(in, line); ++number) {
        line = trim(line);
        if (line.empty() || line[0] == '#') continue;
        const auto eq = line.find('=');
        // This reason stands when the line has no '=' or no key, because set() is not called then.
        std::string why = "expected key = value";
        // A key is the flag's name; "next_layer" is accepted for "next-layer" too.
        std::string key = eq == std::string::npos ? "" : trim(line.substr(0, eq));
        std::replace(key.begin(), key.end(), '_', '-');
        // Without an '=' the key is empty, and the test stops before substr() is reached. The
        // split is at the first '=', so "a = b=c" gives the value "b=c".
        const bool ok = !key.empty() && set(key, trim(line.substr(eq + 1)), why, extraFlags);
        if (!ok) bad += (bad.empty() ? "" : "\n") + name + ":" + std::to_string(number) + ": " + why;
    }
    if (bad.empty()) return true;
    error = bad;
    return false;
}

bool HostOptions::parse(int argc, const char* const* argv, HostOptions& out, std::string& error,
                        const std::vector<Flag>& extraFlags) {
    // Flags are collected first and applied over the config file afterwards.
    std::vector<std::pair<std::string, std::string>> given;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--", 0) != 0) {
            error = "unexpected argument \"" + arg + "\"";
            return false;
        }
        std::string name = arg.substr(2), value;
        bool hasInlineValue = false;
        if (const auto eq = name.find('='); eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            hasInlineValue = true;
        }
        const Flag* extra = findFlag(extraFlags, name);
        const bool known =
            isValueFlag(name) || name == "headless" || name == "mute" || name == "help" || extra;
        if (!known) {
            error = "unknown flag \"--" + name + "\"";
            return false;
        }
        const bool takesValue = extra ? extra->takesValue : isValueFlag(name);
        if (takesValue && !hasInlineValue) {
            if (i + 1 >= argc) {
                error = "--" + name + " needs a value";
                return false;
            }
            // The next argument is taken whatever it looks like: "--config --mute" names a file
            // called "--mute".
            value = argv[++i];
        } else if (!takesValue) {
            if (hasInlineValue) {
                error = "--" + name + " takes no value";
                return false;
            }
            // For mute and headless set() reads this word as on; for an extra flag it is what
            // lands in settings.
            value = "true";
        }
        given.emplace_back(name, value);
    }

    HostOptions result;
    // Of several --config flags the last one counts, and just that file is loaded.
    for (const auto& [name, value] : given)
        if (name == "config") result.configFile = value;
    if (!result.configFile.empty() && !result.loadConfig(result.configFile, error, extraFlags)) return false;
    // Flags are applied in the order given, so "--seed 1 --seed 2" ends with 2.
    for (const auto& [name, value] : given) {
        if (name == "config") continue;
        if (name == "help") {
            result.help = true;
        } else if (!result.set(name, value, error, extraFlags)) {
            // The messages of set() for built-in keys begin with the key, so "seed must be ..."
            // reads "--seed must be ..." here.
            error = "--" + error;
            return false;
        }
    }
    out = std::move(result);
    return true;
}

std::string HostOptions::usage(const std::string& program, const std::vector<Flag>& extraFlags) {
    std::string u = "usage: " + program + " [--frame WxH] [--headless] [--mute] [--seed N] [--config FILE]";
    for (const Flag& f : extraFlags)
        u += " [--" + f.name + (f.takesValue ? " VALUE]" : "]");
    // The 640x960 is typed out by hand and has to follow the default of HostOptions::frame.
    u += "\n  --frame WxH     device frame in pixels (default 640x960)"
         "\n  --headless      run without a window or sound device"
         "\n  --mute          all sounds at volume 0"
         "\n  --seed N        fixed clock epoch and random seed"
         "\n  --config FILE   settings as key = value lines (flags win over it)";
    for (const Flag& f : extraFlags)
        u += "\n  --" + f.name + (f.takesValue ? " VALUE" : "") + "  " + f.help;
    return u;
}

// The fallback stands for an absent key; a key set to empty text returns that empty text.
std::string HostOptions::setting(const std::string& key, const std::string& fallback) const {
    auto it = settings.find(key);
    return it == settings.end() ? fallback : it->second;
}

void HostOptions::applyToEngine() const {
    Director* d = Director::getInstance();
    d->getOpenGLView().setFrameSize(frame);
    if (seed) {
        // Widened before multiplying, because 4294967295 * 1000 does not fit in 32 bits. Seed 10
        // puts the epoch at 10000 ms.
        d->getClock().setEpochMilliseconds(static_cast<std::int64_t>(*seed) * 1000);
        Random::seed(*seed);
    } else {
        d->getClock().setEpochFromSystem();
    }
    AudioEngine::getInstance()->setMute(mute);
}

} // namespace eng
