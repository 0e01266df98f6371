/*
 * Builds one structured description of the program and renders it in two forms. description()
 * gathers the paragraphs, flag groups and tables once, and text() and manualPage() only walk that
 * result, so an entry added there shows in both. For plain text, list() sets the two columns and
 * wrapped() breaks the lines; for the manual, roffList() and roffTerm() add the markup around
 * words that roff() has escaped. The wording of a flag comes from kHostFlags or
 * GameOptions::flags(), but kGroups decides which flags appear and in what order.
 */
#include "app/GameHelp.h"

#include "app/GameOptions.h"

#include "engine/hosts/WindowControls.h"

#include <map>
#include <sstream>
#include <vector>

namespace GameHelp {

namespace {

// One line of a list: a flag with its value's name, a key, a file, a variable or an exit code, and
// what it means.
struct Entry {
    // For a flag this includes the leading dashes; the rows of kHostFlags leave it empty and
    // flagEntry() fills it in from the map's key.
    std::string term;
    std::string value; // a flag's value, e.g. "WxH"; empty for the rest
    std::string what;
};

// How a section's terms are set in the manual page.
enum class Terms { Flags, Bold, Italic, Plain };

// The entries keep the order they are added in, and both renderings follow it. Only the manual
// uses the terms' style; plain text prints all styles alike.
struct Section {
    std::string title; // --help's heading; upper case, the manual's section (OPTIONS: its sub-section)
    Terms terms;
    std::vector<Entry> entries;
};

// The first paragraph of "about" must exist, because text() joins it to the version as its opening
// line.
struct Description {
    std::string summary;            // the manual's NAME line, after "mellowmug - "
    std::vector<std::string> about; // paragraphs
    std::vector<Section> settings;  // the flags by what they are for
    std::vector<std::string> settingsNote;
    std::vector<Section> more; // the window, files, environment, exit status
};

// The flags by what they are for: every flag of GameOptions::flags() and of the hosts is in one
// group (a test checks it).
const struct {
    const char* title;
    // Names are written without dashes, as flagEntry() looks them up. A new flag has to be added
    // here too, or neither the help nor the manual shows it.
    std::vector<std::string> names;
} kGroups[] = {
    {"The game", {"next-layer", "parental-gate", "mute", "config"}},
    {"The window", {"frame", "headless", "show-damage"}},
    {"Photos and sharing", {"pictures-dir", "shared-dir", "refuse-permissions"}},
    {"Pages and advertisements",
     {"more-games-url", "privacy-url", "ads", "ads-load-seconds", "ads-close-seconds"}},
    {"Playing by script and testing",
     {"play", "shots", "window-trace", "lockstep", "start", "list-screens", "scene", "monkey", "mix",
      "seed"}},
    {"About", {"help", "manual", "version"}},
};

// The hosts' own flags (eng::HostOptions), which GameOptions::flags() does not list.
const std::map<std::string, Entry> kHostFlags = {
    {"frame", {"", "WxH", "device frame in pixels, e.g. 1080x2340 (default 640x960, at most 4096 a side)"}},
    {"headless", {"", "", "no window and no sound device"}},
    {"mute", {"", "", "every sound at volume 0 (M in the window switches sound off and on)"}},
    {"show-damage",
     {"", "", "the window tints in magenta what each frame drew again (only what changed is drawn)"}},
    {"seed", {"", "N", "fixes the clock and the random choices, so runs repeat exactly"}},
    {"config", {"", "FILE", "settings as \"key = value\" lines, the same names as the flags (flags win)"}},
    {"help", {"", "", "this text"}},
};

// The names of the game's flags' values; a flag not named here takes a VALUE.
const std::map<std::string, std::string> kValueNames = {
    {"next-layer", "CLASS"},
    {"ads", "none|open|fail"},
    {"ads-load-seconds", "SECONDS"},
    {"ads-close-seconds", "SECONDS"},
    {"parental-gate", "on|off"},
    {"more-games-url", "URL"},
    {"privacy-url", "URL"},
    {"pictures-dir", "DIR"},
    {"shared-dir", "DIR"},
    {"play", "FILE"},
    {"shots", "DIR"},
    {"window-trace", "FILE"},
    {"start", "CLASS"},
    {"scene", "NAME"},
    {"monkey", "N"},
    {"mix", "KIND=PERCENT,..."},
};

// The hosts' table is searched first, so its wording would win for a name that both lists held.
// Its entry is copied because the table is constant and the term still has to be set.
Entry flagEntry(const std::string& name) {
    if (auto it = kHostFlags.find(name); it != kHostFlags.end()) {
        Entry entry = it->second;
        entry.term = "--" + name;
        return entry;
    }
    for (const auto& flag : GameOptions::flags()) {
        if (flag.name != name) continue;
        std::string value;
        // Only a flag that takes a value gets a value name: "play" gives "--play FILE",
        // "refuse-permissions" stays bare, and a flag with a value but no row in kValueNames shows
        // VALUE.
        if (flag.takesValue) {
            const auto named = kValueNames.find(name);
            value = named == kValueNames.end() ? "VALUE" : named->second;
        }
        return {"--" + name, value, flag.help};
    }
    // A name found in neither list still gives an entry, with an empty explanation, so a misspelt
    // group name shows up as a flag without text and not as an error.
    return {"--" + name, "", ""};
}

const Description& description() {
    // Built on the first call and kept for the rest of the run, so the references handed out stay
    // valid. Building it late also matters for order: it reads kGroups and the flag maps, which
    // are themselves filled during static initialisation.
    static const Description d = [] {
        Description d;
        d.summary = "a children's cooking game: a rainbow hot chocolate or a rainbow toast";
        d.about = {
            "A cooking game for children of three to seven. Make a rainbow hot chocolate (pour, stir, "
            "colour, decorate, drink) or a rainbow toast, and keep a photo of it.",
            "The game opens a window when there is a display (DISPLAY or WAYLAND_DISPLAY), and "
            "otherwise runs headless. It shows no advertisements (--ads only simulates them), sells "
            "nothing and sends nothing anywhere of itself: pages open in the browser and the share "
            "mail in the mail program only when the player asks for them.",
            "The toast: the play button opens the hot chocolate; start with --next-layer ChooseLayer "
            "(or \"next-layer = ChooseLayer\" in a config file) and the home screen's play button "
            "offers both foods.",
            "The grown-up gate is on by default: before every web page, the share mail and the "
            "album's permission request a grown-up taps the five digits of a number written in words; "
            "a wrong digit closes the gate for a while (10 s, 30 s, 1, 2, then 5 minutes). "
            "--parental-gate off (or \"parental_gate = off\" in a config file) turns it off.",
        };
        for (const auto& group : kGroups) {
            Section section{group.title, Terms::Flags, {}};
            for (const std::string& name : group.names)
                section.entries.push_back(flagEntry(name));
            d.settings.push_back(std::move(section));
        }
        d.settingsNote = {
            "Every setting can also be a \"key = value\" line of a --config FILE, named as its flag "
            "without the dashes (next-layer = ChooseLayer, or with '_' for '-'); flags win over the "
            "file.",
        };
        Section window{"Keys in the window", Terms::Bold, {}};
        // The keys are taken from the engine's own list, so this section follows a change made
        // there without an edit here.
        for (const eng::WindowControl& control : eng::windowControls())
            window.entries.push_back({control.input, "", control.effect});
        d.more.push_back(std::move(window));
        d.more.push_back(
            {"Files",
             Terms::Italic,
             {
                 {"PICTURES/Mellowmug/<time>.jpg", "",
                  "the photos the camera button keeps; PICTURES is --pictures-dir, else XDG_PICTURES_DIR "
                  "(from the environment or ~/.config/user-dirs.dirs), else ~/Pictures"},
                 {"DATA/mellowmug/", "",
                  "the game's own folder: the picture of the food that goes from step to step "
                  "(fileImage.png); DATA is XDG_DATA_HOME, else ~/.local/share; with neither HOME nor "
                  "XDG_DATA_HOME, XDG_RUNTIME_DIR/mellowmug when that folder is the user's alone, else "
                  "a new private folder in the temporary folder, taken away at exit"},
                 {"DATA/mellowmug/shared/", "",
                  "the picture the share mail attaches (the last one only), unless --shared-dir names "
                  "another folder"},
                 {"PREFIX/share/mellowmug/res/", "",
                  "the game's pictures, sounds and scenes, found from the game's own place "
                  "(PREFIX/games/mellowmug or PREFIX/bin/mellowmug), or MELLOWMUG_RESOURCES"},
                 {"PREFIX/lib/games/mellowmug/mellowmug-desktop.so", "",
                  "the window and the sound (with SDL2 and SDL2_mixer), loaded when a window or sound "
                  "is wanted; without it the game runs headless and silent"},
             }});
        d.more.push_back(
            {"Environment",
             Terms::Bold,
             {
                 {"MELLOWMUG_RESOURCES", "", "the folder holding the resources' studio/ and android/"},
                 {"MELLOWMUG_AUDIO=silent", "",
                  "plays no sound and records the calls instead (as SDL_AUDIODRIVER=dummy does)"},
                 {"MELLOWMUG_LOG_INPUT=1", "",
                  "a line for every touch, back key and tilt the window delivers"},
                 {"XDG_PICTURES_DIR, XDG_DATA_HOME", "", "where photos and the game's own files go"},
             }});
        d.more.push_back(
            {"Exit status",
             Terms::Plain,
             {
                 {"0", "", "the game ended: the window closed, or a script or monkey run played through"},
                 {"1", "", "the game could not start, or a script's line or a monkey run's check failed"},
                 {"2", "", "a bad flag, config file, autoplay script or screen name"},
             }});
        return d;
    }();
    return d;
}

// ---- plain text

constexpr std::size_t kTermColumn = 26, kWidth = 80;

// `text` after `lead` (the first line's start), in lines of at most kWidth columns; the lines after
// the first are indented by `indent` columns.
std::string wrapped(std::string lead, const std::string& text, std::size_t indent) {
    // Reading word by word drops the text's own spacing and line breaks; words end up joined by
    // single spaces. The lead is kept as it is, padding included.
    std::string out, line = std::move(lead), word;
    bool bare = true; // no word on the line yet
    std::istringstream words(text);
    while (words >> word) {
        // The 1 is the space before the word: on a line of 75 columns a word of 4 still fits (80),
        // while one of 5 moves to the next line. A bare line takes its word whatever the length,
        // so an overlong path or address runs past the width uncut and no empty line is put before
        // it.
        if (!bare && line.size() + 1 + word.size() > kWidth) {
            out += line + "\n";
            line.assign(indent, ' ');
            bare = true;
        }
        line += (bare ? "" : " ") + word;
        bare = false;
    }
    // The loop writes a line only when the next word overflows it, so the last one is added here.
    // An empty text gives just the lead and a line end.
    return out + line + "\n";
}

std::string paragraph(const std::string& text) {
    return wrapped("", text, 0);
}

std::string list(const Section& section) {
    std::string out = "\n" + section.title + ":\n";
    for (const Entry& entry : section.entries) {
        std::string left = "  " + entry.term + (entry.value.empty() ? "" : " " + entry.value);
        // The 2 keeps at least two spaces between the columns. "  --next-layer CLASS" is 20 wide
        // and shares its line with the explanation; "  --ads-load-seconds SECONDS" is 28, so it
        // stands alone and the explanation starts below it at column 26.
        if (left.size() + 2 > kTermColumn) {
            out += left + "\n";
            left = std::string(kTermColumn, ' ');
        } else {
            left.resize(kTermColumn, ' ');
        }
        // The lead is exactly kTermColumn wide in both cases, which lines up the first line with
        // the indented ones and leaves 54 columns for the text.
        out += wrapped(left, entry.what, kTermColumn);
    }
    return out;
}

// ---- roff

// Text as roff reads it literally: backslashes and dashes escaped, no line taken for a request.
std::string roff(const std::string& text) {
    std::string out;
    for (char c : text) {
        // Both escapes are made in a single pass, so the backslash added for a dash is not escaped
        // again: "--ads" becomes "\-\-ads".
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    // A dot or an apostrophe starts a request only at the beginning of a line, so the zero-width
    // \& goes in front. Only the start of the text is looked at, which is enough as long as the
    // text holds no line break.
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
}

// Changes ASCII letters only, whatever the locale, and leaves the bytes of other UTF-8 characters
// as they are.
std::string upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::string roffTerm(const Entry& entry, Terms terms) {
    switch (terms) {
    case Terms::Flags:
        // The font changes go around text already passed through roff(); escaping the whole string
        // afterwards would print them as words. The closing \fR keeps the bold or italic from
        // running on into what follows.
        return "\\fB" + roff(entry.term) + "\\fR" +
               (entry.value.empty() ? "" : " \\fI" + roff(entry.value) + "\\fR");
    case Terms::Bold:
        return "\\fB" + roff(entry.term) + "\\fR";
    case Terms::Italic:
        return "\\fI" + roff(entry.term) + "\\fR";
    case Terms::Plain:
        break;
    }
    return roff(entry.term);
}

std::string roffList(const Section& section) {
    std::string out;
    // .TP takes the next line as the tag and what follows as its indented body, so a term must
    // stay on one line.
    for (const Entry& entry : section.entries)
        out += ".TP\n" + roffTerm(entry, section.terms) + "\n" + roff(entry.what) + "\n";
    return out;
}

} // namespace

std::string text() {
    const Description& d = description();
    std::string out = paragraph(GameOptions::version() + ": " + d.about.front());
    out += "\nusage: mellowmug [FLAGS]\n";
    for (const Section& section : d.settings)
        out += list(section);
    for (const std::string& note : d.settingsNote)
        out += "\n" + paragraph(note);
    // Starts at 1 because paragraph 0 already opened the text beside the version.
    for (std::size_t i = 1; i < d.about.size(); ++i)
        out += "\n" + paragraph(d.about[i]);
    for (const Section& section : d.more)
        out += list(section);
    return out;
}

std::string manualPage() {
    const Description& d = description();
    // Not hyphenated: flags, class names and paths must be read as written.
    std::string out = ".TH MELLOWMUG 6 \"\" \"" + roff(GameOptions::version()) + "\" \"Games\"\n.nh\n";
    // The form "name \- summary" on one line is what the manual's index tools (whatis, apropos)
    // read.
    out += ".SH NAME\nmellowmug \\- " + roff(d.summary) + "\n";
    // .RI alternates roman and italic without spaces between, so this prints [FLAGS] with upright
    // brackets.
    out += ".SH SYNOPSIS\n.B mellowmug\n.RI [ FLAGS ]\n";
    out += ".SH DESCRIPTION\n";
    // .PP goes only between paragraphs, since the section heading already starts the first.
    for (std::size_t i = 0; i < d.about.size(); ++i)
        out += (i ? ".PP\n" : "") + roff(d.about[i]) + "\n";
    out += ".SH OPTIONS\n";
    // Here the notes come before the flag groups, while text() prints them after: once the first
    // .SS is open, they would read as part of a group.
    for (const std::string& note : d.settingsNote)
        out += roff(note) + "\n";
    for (const Section& section : d.settings)
        out += ".SS \"" + roff(section.title) + "\"\n" + roffList(section);
    // The quotes make a title of several words one argument, as in "EXIT STATUS".
    for (const Section& section : d.more)
        out += ".SH \"" + upper(roff(section.title)) + "\"\n" + roffList(section);
    out += ".SH \"SEE ALSO\"\n.BR xdg\\-open (1),\n.BR xdg\\-email (1)\n";
    return out;
}

} // namespace GameHelp
