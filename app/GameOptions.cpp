/*
 * Declares the game's command-line flags, applies the parsed ones to the shared AppSettings and
 * finds the resource folder. Values are checked twice by the same code: the checks carried by
 * flags() try a value on a scratch copy, and apply() later sets it for real. Flags that belong to
 * the executable and not to AppSettings are listed by name in apply(), so a new one needs an entry
 * both there and in flags().
 */
#include "app/GameOptions.h"

#include "app/MonkeyRun.h"
#include "common/settings/AppSettings.h"

#include "engine/hosts/Monkey.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace GameOptions {

namespace {
// A check of one of AppSettings' values, on a copy so that checking sets nothing.
eng::HostOptions::Flag setting(std::string name, bool takesValue, std::string help) {
    // The name is copied into the check before it is moved into the flag below; making the check
    // after that move would capture an emptied name.
    auto check = [name](const std::string& value, std::string& error) {
        AppSettings scratch;
        return scratch.set(name, value, error);
    };
    return {std::move(name), takesValue, std::move(help), check};
}
} // namespace

const std::vector<eng::HostOptions::Flag>& flags() {
    // Made once and returned by reference, so callers may keep pointers into it; the order is not
    // what the help shows, which has its own groups.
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
        {"window-trace", true,
         "with --play: the script played as the window's mouse and keys would give it, written to "
         "this file for --lockstep"},
        {"lockstep", false,
         "the window's game time moves only when a replay presses F12 (a tick) and F9 (show the "
         "frame); for the window test"},
        {"scene", true, "open a named demo scene instead of the game"},
        {"start", true, "open the game at this screen (a class name) instead of the loading screen"},
        {"list-screens", false, "print the names --start takes, one a line, and exit"},
        {"manual", false, "print this help as a manual page (roff, section 6) and exit"},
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

bool apply(const eng::HostOptions& options, std::string& error) {
    // These are the settings the whole game reads, so changes made here take effect at once and
    // are not undone when a later key fails.
    AppSettings& settings = AppSettings::get();
    // Autoplay, the monkey and a replay in lockstep never start a browser or mail client.
    settings.launchExternal = !options.headless && options.setting("monkey").empty() &&
                              options.setting("play").empty() && options.setting("lockstep").empty();
    for (const auto& [key, value] : options.settings) {
        bool known = false;
        // "known" tells a name AppSettings does not have from a value it refuses: a refused value
        // stops here with the error set() wrote, while a foreign name goes on to the list below.
        if (!settings.set(key, value, error, &known)) return false;
        // The executable's own flags, which are no game settings (the last three the page's, in
        // the browser edition).
        static const char* const kHostKeys[] = {
            "play",   "shots",   "window-trace", "lockstep", "scene",        "start",      "list-screens",
            "manual", "version", "monkey",       "mix",      "screen-frame", "test-clock", "frame-times"};
        // Only a name in neither place is an error, so a misspelt key in a config file is reported
        // and not silently passed over.
        if (!known && std::find(std::begin(kHostKeys), std::end(kHostKeys), key) == std::end(kHostKeys)) {
            error = "unknown setting \"" + key + "\"";
            return false;
        }
    }
    return true;
}

std::string resourceRoot(const char* argv0) {
    // The variable wins over every other place and is returned unchecked; set but empty, it counts
    // as not set.
    if (const char* env = std::getenv("MELLOWMUG_RESOURCES"); env && *env) return env;
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Where the /proc link cannot be read, the path the program was started with stands in for it.
    if (ec) exe = std::filesystem::absolute(argv0, ec);
    // Two steps up drop the file name and its folder: /opt/game/bin/mellowmug gives /opt/game, and
    // so does /opt/game/games/mellowmug.
    const std::filesystem::path prefix = exe.parent_path().parent_path();
    // The build tree keeps build/res beside build/bin; an installed game keeps PREFIX/share/mellowmug/res.
    const std::filesystem::path built = prefix / "res";
    // Looking for studio/ inside, and not just for a folder called res, keeps an unrelated
    // PREFIX/res from being taken. The installed path below is returned without a look at whether
    // it exists.
    if (std::filesystem::is_directory(built / "studio", ec)) return built.string();
    return (prefix / "share" / "mellowmug" / "res").string();
}

} // namespace GameOptions
