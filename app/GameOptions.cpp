#include "app/GameOptions.h"

#include "app/MonkeyRun.h"
#include "common/frame/AppSettings.h"

#include "engine/hosts/Monkey.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>

namespace GameOptions {

namespace {
// A check of one of AppSettings' values, on a copy so that checking sets nothing.
eng::HostOptions::Flag setting(std::string name, bool takesValue, std::string help) {
    auto check = [name](const std::string& value, std::string& error) {
        AppSettings scratch;
        return scratch.set(name, value, error);
    };
    return {std::move(name), takesValue, std::move(help), check};
}
} // namespace

const std::vector<eng::HostOptions::Flag>& flags() {
    static const std::vector<eng::HostOptions::Flag> list = {
        setting("next-layer", true, "class the home screen's play button opens (HotchocolateAddIngredients)"),
        setting("ads", true, "advertisement simulation: none (default), open or fail"),
        setting("ads-load-seconds", true, "seconds a simulated advertisement takes to load (1)"),
        setting("ads-close-seconds", true,
                "seconds until an open simulated card closes by itself (0: when tapped)"),
        setting("more-games-url", true, "http(s) or file:/// address of the more-games page"),
        setting("privacy-url", true, "http(s) or file:/// address of the privacy page"),
        setting("refuse-permissions", false, "the permission bridge refuses every request"),
        setting("parental-gate", true,
                "on (default) or off: a grown-up's question before pages, the mail and photo access"),
        setting("pictures-dir", true, "folder of the photo album (default: the user's pictures folder)"),
        setting("shared-dir", true, "shared-storage folder"),
        {"play", true, "autoplay script to run headless"},
        {"shots", true, "folder for the autoplay screenshots (default: the current folder)"},
        {"scene", true, "open a named demo scene instead of the game"},
        {"start", true, "open the game at this screen (a class name) instead of the loading screen"},
        {"list-screens", false, "print the names --start takes, one a line, and exit"},
        {"version", false, "print the game's version and exit"},
        {"monkey", true, "play N seeded random events headless and check the game stays sound",
         [](const std::string& value, std::string& error) {
             std::uint64_t events = 0;
             return MonkeyRun::parseEventCount(value, events, error);
         }},
        {"mix", true, "the monkey's event mix in percent, e.g. tap=40,drag=20,back=5 (the rest scaled)",
         [](const std::string& value, std::string& error) {
             eng::MonkeyMix mix;
             if (eng::MonkeyMix::parse(value, mix, error)) return true;
             error = "mix: " + error;
             return false;
         }},
    };
    return list;
}

std::string version() {
    return std::string("Mellowmug ") + MM_VERSION;
}

std::string help() {
    // The flags by what they are for; every flag of flags() is in one group (a test checks it).
    const struct {
        const char* title;
        std::vector<std::string> names;
    } groups[] = {
        {"The game", {"next-layer", "parental-gate", "mute", "config"}},
        {"The window", {"frame", "headless"}},
        {"Photos and sharing", {"pictures-dir", "shared-dir", "refuse-permissions"}},
        {"Pages and advertisements",
         {"more-games-url", "privacy-url", "ads", "ads-load-seconds", "ads-close-seconds"}},
        {"Playing by script and testing",
         {"play", "shots", "start", "list-screens", "scene", "monkey", "mix", "seed"}},
        {"About", {"help", "version"}},
    };
    const std::map<std::string, std::pair<std::string, std::string>> builtIn = {
        {"frame", {"WxH", "device frame in pixels, e.g. 1080x2340 (default 640x960)"}},
        {"headless", {"", "no window and no sound device"}},
        {"mute", {"", "every sound at volume 0 (M in the window switches sound off and on)"}},
        {"seed", {"N", "fixes the clock and the random choices, so runs repeat exactly"}},
        {"config", {"FILE", "settings as \"key = value\" lines, the same names as the flags (flags win)"}},
        {"help", {"", "this text"}},
    };
    std::string text = version() + ": a children's cooking game. Make a rainbow hot chocolate or a\n"
                                   "rainbow toast, and keep a photo of it.\n\nusage: mellowmug [FLAGS]\n";
    for (const auto& group : groups) {
        text += "\n" + std::string(group.title) + ":\n";
        for (const std::string& name : group.names) {
            std::string value, what;
            if (auto it = builtIn.find(name); it != builtIn.end()) {
                value = it->second.first;
                what = it->second.second;
            } else {
                for (const auto& f : flags())
                    if (f.name == name) value = f.takesValue ? "VALUE" : "", what = f.help;
            }
            std::string left = "  --" + name + (value.empty() ? "" : " " + value);
            if (left.size() < 26)
                left.resize(26, ' ');
            else
                left += "\n" + std::string(26, ' ');
            text += left + what + "\n";
        }
    }
    text += "\nThe toast: the play button opens the hot chocolate; start with --next-layer ChooseLayer\n"
            "(or \"next-layer = ChooseLayer\" in a config file) and the home screen's play button\n"
            "offers both foods.\n"
            "Photos: the camera button saves the finished food as PICTURES/Mellowmug/<time>.jpg, where\n"
            "PICTURES is --pictures-dir, else XDG_PICTURES_DIR, else ~/Pictures.\n"
            "The grown-up gate is on by default: web pages, the share mail and the album's permission\n"
            "ask a grown-up's question first; --parental-gate off (or \"parental_gate = off\" in a\n"
            "config file) turns it off.\n";
    return text;
}

bool apply(const eng::HostOptions& options, std::string& error) {
    AppSettings& settings = AppSettings::get();
    // Autoplay and the monkey never start a browser or mail client, with or without --headless.
    settings.launchExternal =
        !options.headless && options.setting("monkey").empty() && options.setting("play").empty();
    for (const auto& [key, value] : options.settings) {
        bool known = false;
        if (!settings.set(key, value, error, &known)) return false;
        // The executable's own flags, which are no game settings.
        static const char* const kHostKeys[] = {"play",         "shots",   "scene",  "start",
                                                "list-screens", "version", "monkey", "mix"};
        if (!known && std::find(std::begin(kHostKeys), std::end(kHostKeys), key) == std::end(kHostKeys)) {
            error = "unknown setting \"" + key + "\"";
            return false;
        }
    }
    return true;
}

std::string resourceRoot(const char* argv0) {
    if (const char* env = std::getenv("MELLOWMUG_RESOURCES"); env && *env) return env;
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) exe = std::filesystem::absolute(argv0, ec);
    const std::filesystem::path prefix = exe.parent_path().parent_path();
    // The build tree keeps build/res beside build/bin; an installed game keeps PREFIX/share/mellowmug/res.
    const std::filesystem::path built = prefix / "res";
    if (std::filesystem::is_directory(built / "studio", ec)) return built.string();
    return (prefix / "share" / "mellowmug" / "res").string();
}

} // namespace GameOptions
