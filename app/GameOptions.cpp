#include "app/GameOptions.h"

#include "common/frame/AppSettings.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace GameOptions {

const std::vector<eng::HostOptions::Flag>& flags() {
    static const std::vector<eng::HostOptions::Flag> list = {
        {"next-layer", true, "class the home screen's play button opens (HotchocolateAddIngredients)"},
        {"ads", true, "advertisement simulation: none (default), open or fail"},
        {"ads-load-seconds", true, "seconds a simulated advertisement takes to load (1)"},
        {"more-games-url", true, "http(s) or file:/// address of the more-games page"},
        {"privacy-url", true, "http(s) or file:/// address of the privacy page"},
        {"refuse-permissions", false, "the permission bridge refuses every request"},
        {"pictures-dir", true, "folder of the photo album (default: the user's pictures folder)"},
        {"shared-dir", true, "shared-storage folder"},
        {"play", true, "autoplay script to run headless"},
        {"shots", true, "folder for the autoplay screenshots"},
        {"scene", true, "open a named demo scene instead of the game"},
        {"start", true, "open the game at this screen (a class name) instead of the loading screen"},
        {"list-screens", false, "print the names --start takes, one a line, and exit"},
        {"monkey", true, "play N seeded random events headless and check the game stays sound"},
        {"mix", true, "the monkey's event mix in percent, e.g. tap=40,drag=20,back=5 (the rest scaled)"},
    };
    return list;
}

bool apply(const eng::HostOptions& options, std::string& error) {
    AppSettings& settings = AppSettings::get();
    settings.launchExternal = !options.headless;
    for (const auto& [key, value] : options.settings) {
        bool known = false;
        if (!settings.set(key, value, error, &known)) return false;
        // The executable's own flags, which are no game settings.
        static const char* const kHostKeys[] = {"play",         "shots",  "scene", "start",
                                                "list-screens", "monkey", "mix"};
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
