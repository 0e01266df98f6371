// The executable's settings: command-line flags over an optional config file
// of "key = value" lines. Both hosts read the same options; a host that needs
// more flags (autoplay, say) declares them and finds their values in settings.
#pragma once

#include "engine/base/Math.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace eng {

struct HostOptions {
    // A flag beyond the built-in ones; its value (or "true") lands in settings[name]. Its name is
    // also its config-file key. `check`, when given, refuses a bad value with a one-line reason.
    struct Flag {
        std::string name; // without the leading "--"
        bool takesValue = false;
        std::string help;
        std::function<bool(const std::string& value, std::string& error)> check = nullptr;
    };
    // Config files larger than this are refused unread.
    static constexpr std::size_t kMaxConfigBytes = 1u << 20;

    Size frame{640, 960};
    bool headless = false;
    bool mute = false;
    bool help = false;
    std::optional<std::uint32_t> seed;
    std::string configFile;
    // Config-file keys this struct has no field for, and values of extra flags.
    std::map<std::string, std::string> settings;

    // Reads argv[1..]: --frame WxH, --headless, --mute, --seed N, --config FILE, --help,
    // and the extra flags. The config file is read first, so flags override it.
    // False with a one-line reason in `error` on an unknown flag or a bad value; for a config
    // file, one "FILE:LINE: reason" line for every bad line in it.
    static bool parse(int argc, const char* const* argv, HostOptions& out, std::string& error,
                      const std::vector<Flag>& extraFlags = {});
    static std::string usage(const std::string& program, const std::vector<Flag>& extraFlags = {});
    // Applies one setting (a built-in key or an extra flag's name); false with a reason when the
    // key is unknown or the value is bad.
    bool set(const std::string& key, const std::string& value, std::string& error,
             const std::vector<Flag>& extraFlags = {});
    // "key = value" lines; '#' starts a comment line, and a UTF-8 byte-order mark is skipped. A key
    // is a flag's name, written with '-' or '_' ("next-layer" or "next_layer").
    bool loadConfig(const std::string& path, std::string& error, const std::vector<Flag>& extraFlags = {});
    // The same for a config file's text; its lines are named "NAME:LINE" in `error`.
    bool readConfig(std::string text, const std::string& name, std::string& error,
                    const std::vector<Flag>& extraFlags = {});
    std::string setting(const std::string& key, const std::string& fallback = "") const;

    // Gives the engine the frame size, mute switch and clock seed before the app launches.
    // A seed fixes the clock's epoch at that many seconds (the app's random seed and time
    // stamps follow it) and seeds the random source (Random); without one the epoch is the real time.
    void applyToEngine() const;
};

// "1080x2340" -> 1080 x 2340; nullopt unless both sides are positive whole numbers. Setting a
// frame also refuses one larger than the picture limit (Image::isSizeAllowed).
std::optional<Size> parseFrameSize(const std::string& text);

} // namespace eng
