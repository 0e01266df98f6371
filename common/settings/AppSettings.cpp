/*
 * Checks settings that arrive as text and stores them in one process-wide object. A refused value
 * fills the error text and leaves the stored setting as it was. An unknown key also returns true,
 * so a caller has to look at the known flag to tell it from an applied setting. Step screens must
 * be registered before next-layer is set, because its value is checked against their list.
 */
#include "common/settings/AppSettings.h"

#include "common/registry/DynObject.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>

AppSettings& AppSettings::get() {
    static AppSettings settings;
    return settings;
}

namespace {
// Matches exact lower-case words, so "True" is refused. On failure the output is left untouched,
// which lets callers pass the live setting directly.
bool parseBool(const std::string& text, bool& out) {
    if (text == "true" || text == "1" || text == "yes" || text == "on") return out = true, true;
    if (text == "false" || text == "0" || text == "no" || text == "off") return out = false, true;
    return false;
}

// A folder setting is used as a path prefix: it must be absolute and plain text.
bool isPlainAbsolutePath(const std::string& path) {
    if (path.empty() || path[0] != '/') return false;
    // Reading the bytes as unsigned keeps those from 0x80 up, as in UTF-8 folder names, from
    // counting as negative and failing the control-character test.
    for (unsigned char c : path)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}
} // namespace

bool AppSettings::isOpenableAddress(const std::string& url) {
    if (url.empty() || url[0] == '-') return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0 || url.rfind("file:///", 0) == 0;
}

bool AppSettings::set(const std::string& key, const std::string& value, std::string& error, bool* known) {
    if (known) *known = true;
    if (key == "next-layer") {
        // The play button opens a step screen by its registered name; nothing else would open.
        const std::vector<std::string>& steps = DynObject::registeredSteps();
        if (!std::binary_search(steps.begin(), steps.end(), value)) {
            error = "next-layer must name a step screen, not \"" + value + "\"; the step screens are:";
            for (const std::string& step : steps)
                error += "\n  " + step;
            return false;
        }
        nextLayer = value;
    } else if (key == "more-games-url" || key == "privacy-url") {
        // An empty value passes unchecked because it selects the bundled page.
        if (!value.empty() && !isOpenableAddress(value))
            return error = key + " must be an http, https or file:/// address, not \"" + value + "\"", false;
        (key == "more-games-url" ? moreGamesUrl : privacyUrl) = value;
    } else if (key == "ads") {
        if (value == "none")
            ads = AdsSimulation::None;
        else if (value == "open")
            ads = AdsSimulation::Open;
        else if (value == "fail")
            ads = AdsSimulation::Fail;
        else
            return error = "ads must be none, open or fail, not \"" + value + "\"", false;
    } else if (key == "ads-load-seconds" || key == "ads-close-seconds") {
        // Starts outside the accepted range, so text from which no number is read cannot pass as
        // 0.
        float v = -1;
#ifdef __EMSCRIPTEN__
        // The browser edition's C++ library reads no floating-point number with from_chars.
        char* stop = nullptr;
        // Unlike from_chars, strtof skips leading blanks and takes a plus sign; asking for a digit
        // or a point first shuts these out, along with "nan" and "inf".
        const bool digits =
            !value.empty() && (std::isdigit(static_cast<unsigned char>(value[0])) || value[0] == '.');
        if (digits) v = std::strtof(value.c_str(), &stop);
        // The stop pointer is set only if strtof ran, hence the test of digits first.
        const bool whole = digits && stop == value.c_str() + value.size();
#else
        auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
        // The number must use up the whole text: "2.5" is accepted, while "5s" yields 5 but leaves
        // the "s" and is refused.
        const bool whole = ec == std::errc() && end == value.data() + value.size();
#endif
        // Written so that NaN fails too; from_chars reads "nan" and "inf".
        if (!whole || !(v >= 0 && v <= 60))
            return error = key + " must be a number from 0 to 60, not \"" + value + "\"", false;
        (key == "ads-load-seconds" ? adsLoadSeconds : adsCloseSeconds) = v;
    } else if (key == "parental-gate") {
        if (!parseBool(value, parentalGate))
            return error = "parental-gate must be on or off, not \"" + value + "\"", false;
    } else if (key == "refuse-permissions") {
        if (!parseBool(value, refusePermissions))
            return error = "refuse-permissions must be true or false, not \"" + value + "\"", false;
    } else if (key == "pictures-dir" || key == "shared-dir") {
        // An empty path fails this test too, so a folder once set cannot be returned to its
        // default through this call.
        if (!isPlainAbsolutePath(value)) return error = key + " must be an absolute folder path", false;
        (key == "pictures-dir" ? picturesDir : sharedDir) = value;
    } else {
        if (known) *known = false;
    }
    return true;
}
