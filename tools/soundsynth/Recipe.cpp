// Line-based recipe parser: one setting or one voice per line, "#" starts a comment.
#include "tools/soundsynth/Recipe.h"

#include <cctype>
#include <cmath>
#include <map>
#include <sstream>

namespace snd {

namespace {

// Takes the whole string or nothing: std::stod stops at the first character it can't use, so "3x"
// sets used to 1 against a size of 2 and is refused. It throws on text without a number or out of
// range, which the catch turns into nullopt. "inf" and "nan" do convert, hence the isfinite test;
// callers' range checks rely on it, since a NaN would pass comparisons such as *n < lo.
std::optional<double> parseNumber(const std::string& s) {
    if (s.empty()) return std::nullopt;
    std::size_t used = 0;
    double v = 0;
    try {
        v = std::stod(s, &used);
    } catch (...) {
        return std::nullopt;
    }
    if (used != s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Keeps empty fields, so that a stray separator reaches the caller's parser and is refused there.
// An empty string gives no parts at all.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::string cur;
    std::istringstream in(s);
    while (std::getline(in, cur, sep))
        parts.push_back(cur);
    // std::getline reports no field after a final separator; without this line "C4," would pass as
    // the single note C4.
    if (!s.empty() && s.back() == sep) parts.emplace_back();
    return parts;
}

// Noise is left out of the table: a voice gets that wave only from the "noise" line word, in
// voiceLine().
std::optional<Wave> parseWave(const std::string& s) {
    static const std::map<std::string, Wave> waves{{"sine", Wave::Sine},
                                                   {"triangle", Wave::Triangle},
                                                   {"square", Wave::Square},
                                                   {"saw", Wave::Saw},
                                                   {"fm", Wave::Fm}};
    auto it = waves.find(s);
    if (it == waves.end()) return std::nullopt;
    return it->second;
}

// Interprets one line at a time, writing straight into the caller's recipe, which must outlive it.
// A method that returns false has set error, and may have changed the recipe already, so the
// caller has to drop the recipe then.
struct LineParser {
    Recipe& recipe;
    std::string error;

    // Seconds, or beats with a "b" suffix at the recipe's tempo.
    std::optional<double> time(const std::string& s) const {
        // Beats become seconds at once, with the tempo read so far: "2b" is 1 s at tempo 120. A
        // later tempo line does not rescale times already read. Negative times pass here; each
        // caller checks its own range.
        if (!s.empty() && s.back() == 'b') {
            auto beats = parseNumber(s.substr(0, s.size() - 1));
            if (!beats) return std::nullopt;
            return *beats * 60.0 / recipe.tempo;
        }
        if (!s.empty() && s.back() == 's') return parseNumber(s.substr(0, s.size() - 1));
        return parseNumber(s);
    }

    // Returns false so that callers can write "return fail(...)" in one step.
    bool fail(const std::string& why) {
        error = why;
        return false;
    }

    // Applies one key=value to a voice; "notes" and "step" are handled by the caller.
    bool apply(Voice& v, const std::string& key, const std::string& value) {
        // Both bounds are allowed, and out keeps its old value when the check fails.
        auto num = [&](double& out, double lo, double hi) {
            auto n = parseNumber(value);
            if (!n || *n < lo || *n > hi)
                return fail("\"" + key + "\" needs a number in [" + fmt(lo) + ", " + fmt(hi) + "], got \"" +
                            value + "\"");
            out = *n;
            return true;
        };
        auto tim = [&](double& out) {
            auto t = time(value);
            if (!t || *t < 0) return fail("\"" + key + "\" needs a time >= 0, got \"" + value + "\"");
            out = *t;
            return true;
        };
        if (key == "at") return tim(v.at);
        if (key == "dur") return tim(v.dur);
        if (key == "attack") return tim(v.env.attack);
        if (key == "decay") return tim(v.env.decay);
        if (key == "release") return tim(v.env.release);
        if (key == "sustain") return num(v.env.sustain, 0, 1);
        if (key == "amp") return num(v.amp, 0, 1);
        if (key == "ratio") return num(v.fmRatio, 0.01, 32);
        if (key == "index") return num(v.fmIndex, 0, 32);
        if (key == "fmdecay") return num(v.fmDecay, 0, 1000);
        if (key == "cutoff") return num(v.cutoff, 0, 20000);
        if (key == "cutoffto") return num(v.cutoffTo, 0, 20000);
        if (key == "pan") return num(v.pan, -1, 1);
        if (key == "wave") {
            auto w = parseWave(value);
            if (!w) return fail("unknown wave \"" + value + "\" (sine, triangle, square, saw, fm)");
            v.wave = *w;
            return true;
        }
        if (key == "freq") {
            // A repeated freq replaces the earlier list instead of adding to it. An empty value
            // leaves the list empty, which voiceLine() then refuses for the kinds that need a
            // frequency.
            v.freqs.clear();
            for (const std::string& f : split(value, ',')) {
                auto hz = parseFrequency(f);
                if (!hz) return fail("\"" + f + "\" is neither a note name nor a frequency");
                v.freqs.push_back(*hz);
            }
            return true;
        }
        if (key == "to") {
            auto hz = parseFrequency(value);
            if (!hz) return fail("\"" + value + "\" is neither a note name nor a frequency");
            v.freqTo = *hz;
            return true;
        }
        if (key == "vibrato") {
            auto parts = split(value, ':');
            // Exactly two parts are needed: "5:0.01" is 5 Hz with a depth of 1 percent, while "5"
            // and "5:0.01:2" leave both values empty and fail below.
            auto rate = parts.size() == 2 ? parseNumber(parts[0]) : std::nullopt;
            auto depth = parts.size() == 2 ? parseNumber(parts[1]) : std::nullopt;
            if (!rate || !depth || *rate < 0 || *depth < 0 || *depth > 0.5)
                return fail("\"vibrato\" needs RATE:DEPTH, got \"" + value + "\"");
            v.vibratoRate = *rate;
            v.vibratoDepth = *depth;
            return true;
        }
        return fail("unknown key \"" + key + "\"");
    }

    static std::string fmt(double d) {
        std::ostringstream o;
        o << d;
        return o.str();
    }

    // Collects all key=value words into v first and checks what the kind requires only afterwards,
    // so keys may come in any order. For seq, v is a template copied for each note.
    bool voiceLine(const std::string& kind, const std::vector<std::string>& words) {
        Voice v;
        if (kind == "noise") v.wave = Wave::Noise;
        std::vector<std::string> notes;
        // Negative means not given; a step that is given must be above zero, so the test after the
        // loop can tell the two apart.
        double step = -1;
        for (std::size_t i = 1; i < words.size(); ++i) {
            const auto eq = words[i].find('=');
            if (eq == std::string::npos || eq == 0)
                return fail("expected key=value, got \"" + words[i] + "\"");
            const std::string key = words[i].substr(0, eq), value = words[i].substr(eq + 1);
            if (kind == "seq" && key == "notes") {
                notes = split(value, ',');
            } else if (kind == "seq" && key == "step") {
                auto t = time(value);
                if (!t || *t <= 0) return fail("\"step\" needs a time > 0, got \"" + value + "\"");
                // Refusing these keys keeps a noise voice's wave at Noise and its freqs empty.
                step = *t;
            } else if (kind == "noise" && (key == "freq" || key == "to" || key == "wave")) {
                return fail("noise takes no \"" + key + "\"");
            } else if (!apply(v, key, value)) {
                return false;
            }
        }
        if (kind == "seq") {
            if (notes.empty() || step <= 0) return fail("seq needs notes=... and step=...");
            for (std::size_t i = 0; i < notes.size(); ++i) {
                // A rest adds no voice but still uses up its index: at=1 step=0.25 notes=C4,-,E4
                // gives voices at 1 s and 1.5 s.
                if (notes[i] == "-") continue; // a rest
                auto hz = parseFrequency(notes[i]);
                if (!hz) return fail("\"" + notes[i] + "\" is neither a note name nor a frequency");
                Voice n = v;
                n.at = v.at + step * double(i);
                n.freqs = {*hz};
                recipe.voices.push_back(n);
            }
            return true;
        }
        // freqTo starts at 0 and parseFrequency() yields only values above 0, so 0 here means that
        // "to" was not given.
        if (kind == "chirp" && v.freqTo <= 0) return fail("chirp needs to=...");
        if (kind != "noise" && v.freqs.empty()) return fail(kind + " needs freq=...");
        if (kind == "tone" && v.freqs.size() != 1)
            return fail("tone takes one frequency; use chord for more");
        recipe.voices.push_back(v);
        return true;
    }

    // Handles one line split into words; words must not be empty, which parseRecipe() ensures by
    // skipping blank lines. A setting given twice keeps its last value.
    bool line(const std::vector<std::string>& words) {
        const std::string& w = words[0];
        // Checks that exactly one value follows the word, then hands it to the setter, whose
        // result becomes the line's result.
        auto one = [&](auto&& set) {
            if (words.size() != 2) return fail("\"" + w + "\" takes one value");
            return set(words[1]);
        };
        if (w == "loop") {
            if (words.size() != 1) return fail("\"loop\" takes no value");
            recipe.loop = true;
            return true;
        }
        if (w == "rate")
            return one([&](const std::string& s) {
                auto n = parseNumber(s);
                // The whole-number and range tests make the conversion to int below exact.
                if (!n || *n < 8000 || *n > 96000 || *n != std::floor(*n))
                    return fail("rate must be a whole number of Hz in [8000, 96000]");
                recipe.rate = int(*n);
                return true;
            });
        if (w == "length")
            return one([&](const std::string& s) {
                auto t = time(s);
                // Zero is refused, so a recipe length of 0 can only mean that no length was given;
                // parseRecipe() depends on this for loops.
                if (!t || *t <= 0 || *t > 120) return fail("length must be a time in (0, 120] s");
                recipe.length = *t;
                return true;
            });
        if (w == "peak")
            return one([&](const std::string& s) {
                auto n = parseNumber(s);
                if (!n || *n <= 0 || *n > 1) return fail("peak must be in (0, 1]");
                recipe.peak = *n;
                return true;
            });
        if (w == "tempo")
            return one([&](const std::string& s) {
                auto n = parseNumber(s);
                // The lower bound also keeps time() from dividing by zero.
                if (!n || *n < 20 || *n > 400) return fail("tempo must be in [20, 400] beats per minute");
                recipe.tempo = *n;
                return true;
            });
        if (w == "tone" || w == "chord" || w == "chirp" || w == "noise" || w == "seq")
            return voiceLine(w, words);
        return fail("unknown word \"" + w + "\"");
    }
};

} // namespace

// Tries a plain number first; one outside the open range 0 to 20000 is refused without being tried
// as a note.
std::optional<double> parseFrequency(const std::string& text) {
    if (auto hz = parseNumber(text)) {
        if (*hz > 0 && *hz < 20000) return hz;
        return std::nullopt;
    }
    // Semitones from the A of the same octave. Octaves begin at C, so C to G lie below A and only
    // B lies above it.
    static const std::map<char, int> semitone{{'C', -9}, {'D', -7}, {'E', -5}, {'F', -4},
                                              {'G', -2}, {'A', 0},  {'B', 2}};
    if (text.size() < 2) return std::nullopt;
    auto it = semitone.find(char(std::toupper(static_cast<unsigned char>(text[0]))));
    if (it == semitone.end()) return std::nullopt;
    int n = it->second;
    std::size_t i = 1;
    // Only the second character can be an accidental, so "bb3" reads as B flat 3: the first letter
    // is upper-cased for the lookup, the flat sign must be lower case.
    if (text[i] == '#')
        ++n, ++i;
    else if (text[i] == 'b')
        --n, ++i;
    // Exactly one digit must remain. The length test comes first, so that "C#", which has nothing
    // left, is refused before text[i] is looked at.
    if (i + 1 != text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
    const int octave = text[i] - '0';
    // Equal temperament, 12 semitones to a doubling. F#5: n is -4 + 1 = -3, plus 12 for one octave
    // above 4 makes 9, and 440 * 2^(9/12) is about 740 Hz.
    return 440.0 * std::pow(2.0, (n + 12 * (octave - 4)) / 12.0);
}

// Stops at the first bad line and returns its number and reason without the partly filled recipe.
ParseResult parseRecipe(const std::string& text) {
    Recipe recipe;
    LineParser p{recipe, {}};
    std::istringstream in(text);
    std::string raw;
    // Blank and comment lines count too, so the number in an error matches the text file.
    for (int lineNo = 1; std::getline(in, raw); ++lineNo) {
        // A comment starts with '#' at the start of a word; inside one it is a sharp (F#5).
        for (std::size_t at = raw.find('#'); at != std::string::npos; at = raw.find('#', at + 1))
            if (at == 0 || std::isspace(static_cast<unsigned char>(raw[at - 1]))) {
                // In "tone freq=F#5 # lead" the first '#' follows an F and stays; the second
                // follows a space and is cut with the rest of the line.
                raw.erase(at);
                break;
            }
        std::istringstream words(raw);
        std::vector<std::string> w;
        for (std::string s; words >> s;)
            w.push_back(s);
        if (w.empty()) continue;
        if (!p.line(w)) return {std::nullopt, "line " + std::to_string(lineNo) + ": " + p.error};
    }
    if (recipe.voices.empty()) return {std::nullopt, "no voices"};
    // Checked after the last line, so "loop" and "length" may come in either order.
    if (recipe.loop && recipe.length <= 0) return {std::nullopt, "a loop needs a length"};
    return {recipe, {}};
}

} // namespace snd
