// The game's own settings, read once at start-up from flags and the config file
// (the app fills them) and then only read: the home screen's next layer, the
// addresses the platform services open, the advertisement simulation and the
// permission answer. Frame size, mute and seed are the hosts' own options.
#pragma once

#include <string>

enum class AdsSimulation {
    None, // no advertisement is ever available
    Open, // interstitials and cross-promotion pages load and open as a card the player closes
    Fail, // every advertisement fails to load
};

struct AppSettings {
    // Class name (class registry) of the screen the home screen's play button opens.
    std::string nextLayer = "HotchocolateAddIngredients";
    // Pages opened in the browser. Empty: the bundled local pages below, found through the
    // search paths. Only http, https and file addresses are accepted.
    std::string moreGamesUrl;
    std::string privacyUrl;
    static constexpr const char* kBundledMoreGamesPage = "moregames.html";
    static constexpr const char* kBundledPrivacyPage = "privacy.html";
    AdsSimulation ads = AdsSimulation::None;
    // Seconds a simulated advertisement takes to load.
    float adsLoadSeconds = 1.0f;
    // Seconds after which an open simulated card closes by itself, as a player closing it would;
    // 0: it stays until tapped.
    float adsCloseSeconds = 0.0f;
    // The permission bridge refuses every request.
    bool refusePermissions = false;
    // Folders of the photo album and of shared files; empty: the user's pictures folder
    // (XDG_PICTURES_DIR, else ~/Pictures) and ~/.local/share/mellowmug (XDG_DATA_HOME).
    std::string picturesDir;
    std::string sharedDir;
    // Whether browser and mail client are started; off headless, where the command is only logged.
    bool launchExternal = true;
    // Ask a grown-up's question before anything leaves the game (ParentalGate).
    bool parentalGate = true;

    static AppSettings& get();
    // Restores every default (tests).
    static void reset() { get() = AppSettings{}; }
    // Applies one setting by its flag / config-file name ("next-layer", "ads", "more-games-url",
    // "privacy-url", "refuse-permissions", "pictures-dir", "shared-dir", "ads-load-seconds",
    // "ads-close-seconds", "parental-gate").
    // False with a one-line reason on a bad value; `known` tells whether the key is one of ours.
    bool set(const std::string& key, const std::string& value, std::string& error, bool* known = nullptr);
    // Whether `url` is an address the services may open: http://, https:// or file:// with no
    // control characters or spaces, and not starting with '-'.
    static bool isOpenableAddress(const std::string& url);
};
