/*
 * Turns the JSON text of a particle description into a ParticleConfig, or into one logged error
 * line and an empty result. The helpers check a value before they store it and throw Refused at
 * the first problem, which parseParticleConfig catches and logs with the file name. Optional keys
 * that are absent leave the defaults of ParticleConfig in place. loadParticleConfig sits in front
 * with two static tables, one of parsed files and one of files that failed, so a known file is not
 * parsed again.
 */
#include "engine/effects/ParticleConfig.h"

#include "engine/base/FailedLoads.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/ResourcePath.h"

#include <nlohmann/json.hpp>

#include <map>
#include <set>

namespace eng {

namespace {

using json = nlohmann::json;

// A reason why a description is refused; the parser reports the first one.
struct Refused {
    std::string reason;
};

// Never returns, so callers use a value straight after its check without an else branch. Call it
// only below the try block of parseParticleConfig, which catches Refused.
[[noreturn]] void refuse(const std::string& key, const std::string& why) {
    throw Refused{"\"" + key + "\": " + why};
}

// Strings and booleans are refused, not converted.
float number(const json& j, const std::string& key) {
    if (!j.is_number()) refuse(key, "expected a number");
    const double v = j.get<double>();
    if (!std::isfinite(v)) refuse(key, "expected a finite number");
    return static_cast<float>(v);
}

// A value with a spread: a number, or [base, variance].
void spread(const json& j, const std::string& key, float& base, float& var) {
    // The array form sets both outputs. Only the variance is checked for sign; a negative base
    // passes, and callers that need a positive one check it themselves.
    if (j.is_array()) {
        if (j.size() != 2) refuse(key, "expected a number or [base, variance]");
        base = number(j[0], key);
        var = number(j[1], key);
        if (var < 0) refuse(key, "a variance cannot be negative");
        return;
    }
    // A plain number means no spread, so a variance already held in var is cleared.
    base = number(j, key);
    var = 0;
}

// The size is tested before indexing because reading past the end of a const JSON array is
// undefined.
Vec2 pair(const json& j, const std::string& key) {
    if (!j.is_array() || j.size() != 2) refuse(key, "expected [x, y]");
    return {number(j[0], key), number(j[1], key)};
}

// Gives 0 to 15, or -1 for a character that is no hex digit.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#rrggbb" or "#rrggbbaa".
Color4F colour(const json& j, const std::string& key, bool allowAlpha) {
    if (!j.is_string()) refuse(key, "expected a colour \"#rrggbb\"");
    const std::string s = j.get<std::string>();
    // Seven characters are the # and three digit pairs; nine add an alpha pair, accepted only
    // where the caller allows it.
    if (s.size() != 7 && !(allowAlpha && s.size() == 9)) refuse(key, "expected a colour \"#rrggbb\"");
    if (s[0] != '#') refuse(key, "expected a colour \"#rrggbb\"");
    // Alpha starts at 1, so a six-digit colour is opaque.
    float c[4] = {1, 1, 1, 1};
    // i steps by two, so i / 2 is the channel and the digits sit at i + 1 and i + 2. "#ff8000"
    // gives 255, 128 and 0, stored as 1, about 0.502 and 0.
    for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
        const int hi = hexDigit(s[i + 1]), lo = i + 2 < s.size() ? hexDigit(s[i + 2]) : -1;
        if (hi < 0 || lo < 0) refuse(key, "expected a colour \"#rrggbb\"");
        c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return {c[0], c[1], c[2], c[3]};
}

// Reads the colour variances, which are fractions per channel and not hex colours. All four are
// required, alpha last.
Color4F channels(const json& j, const std::string& key) {
    if (!j.is_array() || j.size() != 4) refuse(key, "expected [r, g, b, a] in 0..1");
    float v[4];
    for (int i = 0; i < 4; ++i) {
        v[i] = number(j[i], key);
        if (v[i] < 0 || v[i] > 1) refuse(key, "expected [r, g, b, a] in 0..1");
    }
    return {v[0], v[1], v[2], v[3]};
}

// The keys a description may have.
const std::set<std::string>& knownKeys() {
    // A key the parser learns to read must be listed here too, or checkKeys refuses it first.
    // "comment" is accepted but its value is not read.
    static const std::set<std::string> keys = {"format",
                                               "version",
                                               "comment",
                                               "texture",
                                               "maxParticles",
                                               "duration",
                                               "emissionRate",
                                               "life",
                                               "angle",
                                               "speed",
                                               "gravity",
                                               "positionVariance",
                                               "radialAccel",
                                               "tangentialAccel",
                                               "startSize",
                                               "endSize",
                                               "startSpin",
                                               "endSpin",
                                               "startColor",
                                               "endColor",
                                               "startColorVariance",
                                               "endColorVariance",
                                               "palette",
                                               "blend",
                                               "positionType"};
    return keys;
}

// Only known keys, the format and version named, and every key a description must have.
void checkKeys(const json& j) {
    if (!j.is_object()) throw Refused{"not a particle description (expected a JSON object)"};
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!knownKeys().count(it.key())) refuse(it.key(), "unknown key");
    // contains comes first because operator[] on a const object needs the key to exist. A value of
    // another type simply compares unequal and is refused.
    if (!j.contains("format") || j["format"] != "mellowmug-particles")
        refuse("format", "expected \"mellowmug-particles\"");
    if (!j.contains("version") || j["version"] != 1) refuse("version", "expected 1");
    // parseEmitter indexes these keys without looking for them, so they must be proved present
    // here.
    for (const char* key : {"texture", "maxParticles", "duration", "emissionRate", "life", "angle", "speed"})
        if (!j.contains(key)) refuse(key, "missing");
}

// What every description gives: the picture, how many particles live at once, how long and how
// often they are emitted, how long each lives and where it heads.
void parseEmitter(const json& j, ParticleConfig& c) {
    if (!j["texture"].is_string()) refuse("texture", "expected a resource path");
    c.texture = j["texture"].get<std::string>();
    if (const std::string problem = resourcePathProblem(c.texture); !problem.empty())
        refuse("texture", problem);
    const float maxParticles = number(j["maxParticles"], "maxParticles");
    // The range is tested first, so the cast to int cannot overflow. 2.5 becomes 2, differs and is
    // refused, while 1e2 passes as 100.
    if (maxParticles < 1 || maxParticles > 2000 || maxParticles != static_cast<int>(maxParticles))
        refuse("maxParticles", "expected a whole number from 1 to 2000");
    c.maxParticles = static_cast<int>(maxParticles);
    c.duration = number(j["duration"], "duration");
    // Zero is valid: the emitter then stops at the end of its first update. Other negative values,
    // such as -0.5, are refused.
    if (c.duration < 0 && c.duration != -1) refuse("duration", "expected seconds, or -1");
    c.emissionRate = number(j["emissionRate"], "emissionRate");
    // The fallback rate of effectiveEmissionRate is therefore reached only by configs made or
    // changed in code.
    if (c.emissionRate <= 0) refuse("emissionRate", "must be above 0");
    spread(j["life"], "life", c.life, c.lifeVar);
    // Only the base must be positive. With [1, 2] a drawn life can fall below zero, which
    // addParticle raises to 0.
    if (c.life <= 0) refuse("life", "must be above 0");
    spread(j["angle"], "angle", c.angle, c.angleVar);
    spread(j["speed"], "speed", c.speed, c.speedVar);
}

// The optional motion: where particles start around the source, gravity, the accelerations, and
// the sizes and spins they start and end with (each a value with a spread).
void parseMotion(const json& j, ParticleConfig& c) {
    if (j.contains("positionVariance")) c.sourcePositionVar = pair(j["positionVariance"], "positionVariance");
    if (j.contains("gravity")) c.gravity = pair(j["gravity"], "gravity");
    // Each row ties a key to the two members it fills, so a further value with a spread needs a
    // row here and an entry in knownKeys.
    static const struct {
        const char* key;
        float ParticleConfig::*base;
        float ParticleConfig::*var;
    } spreads[] = {
        {"radialAccel", &ParticleConfig::radialAccel, &ParticleConfig::radialAccelVar},
        {"tangentialAccel", &ParticleConfig::tangentialAccel, &ParticleConfig::tangentialAccelVar},
        {"startSize", &ParticleConfig::startSize, &ParticleConfig::startSizeVar},
        {"endSize", &ParticleConfig::endSize, &ParticleConfig::endSizeVar},
        {"startSpin", &ParticleConfig::startSpin, &ParticleConfig::startSpinVar},
        {"endSpin", &ParticleConfig::endSpin, &ParticleConfig::endSpinVar},
    };
    // An absent key keeps both defaults; endSize then stays -1, which keeps the start size.
    for (const auto& s : spreads)
        if (j.contains(s.key)) spread(j[s.key], s.key, c.*s.base, c.*s.var);
}

// How particles look: their colours and palette, how they blend, and whether they move with the
// emitter.
void parseLooks(const json& j, ParticleConfig& c) {
    if (j.contains("startColor")) c.startColor = colour(j["startColor"], "startColor", true);
    // Six digits set alpha to 1 here too, replacing the default end alpha of 0: "#ffffff" gives
    // particles that do not fade out.
    if (j.contains("endColor")) c.endColor = colour(j["endColor"], "endColor", true);
    if (j.contains("startColorVariance"))
        c.startColorVar = channels(j["startColorVariance"], "startColorVariance");
    if (j.contains("endColorVariance")) c.endColorVar = channels(j["endColorVariance"], "endColorVariance");
    if (j.contains("palette")) {
        if (!j["palette"].is_array()) refuse("palette", "expected a list of \"#rrggbb\"");
        for (const json& e : j["palette"]) {
            // An alpha pair is refused because palette particles take alpha from the start and end
            // colours. An empty list acts like no palette.
            const Color4B p = colour(e, "palette", false).toColor4B();
            c.palette.push_back({p.r, p.g, p.b});
        }
    }
    if (j.contains("blend")) {
        const json& b = j["blend"];
        // "normal" matches no assignment and keeps the default factors; it is compared only so
        // that other values are refused.
        if (b == "additive")
            c.additive = true;
        else if (b == "inverse")
            c.blendSrc = 771, c.blendDst = 771;
        else if (b != "normal")
            refuse("blend", "expected \"normal\", \"additive\" or \"inverse\"");
    }
    if (j.contains("positionType")) {
        const json& p = j["positionType"];
        // This flag makes ParticleSystem choose its GROUPED position type, not the one called
        // RELATIVE.
        if (p == "relative")
            c.relative = true;
        else if (p != "free")
            refuse("positionType", "expected \"free\" or \"relative\"");
    }
}

// checkKeys must run first, as the later steps rely on its result. A refusal part way discards c,
// so no half-filled config gets out.
ParticleConfig parse(const json& j) {
    checkKeys(j);
    ParticleConfig c;
    parseEmitter(j, c);
    parseMotion(j, c);
    parseLooks(j, c);
    return c;
}

} // namespace

std::optional<ParticleConfig> parseParticleConfig(const std::string& text, const std::string& file) {
    // The false argument turns off the JSON library's exceptions; malformed text yields a
    // discarded value instead.
    const json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        logError(file + ": not a particle description (expected a JSON object)");
        return std::nullopt;
    }
    try {
        return parse(j);
    } catch (const Refused& r) {
        // The reason already names the key, so a line reads like: file: "life": must be above 0.
        logError(file + ": " + r.reason);
        return std::nullopt;
    }
}

std::optional<ParticleConfig> loadParticleConfig(const std::string& path) {
    // Effects are made again and again (a burst per tap): read and parse each file once.
    // Keyed by the file found, like the texture cache, so other search paths find other files.
    // A file that is there but bad is read and logged once too.
    static std::map<std::string, ParticleConfig> cache;
    static FailedLoads failed;
    const std::string full = FileUtils::getInstance().fullPathForFilename(path);
    // Returns a copy, so a caller may change its config without altering the cached one.
    if (auto it = cache.find(full); !full.empty() && it != cache.end()) return it->second;
    if (failed.find(full)) return std::nullopt;
    auto text = full.empty() ? std::nullopt : FileUtils::getInstance().getStringFromFile(full);
    if (!text) {
        logError(path + ": particle description not found");
        // A path that resolves to no file is stored in neither table, so a later call searches for
        // it again.
        if (!full.empty()) failed.remember(full, "cannot be read");
        return std::nullopt;
    }
    // Errors name the path as the caller gave it, while both tables use the resolved one.
    auto config = parseParticleConfig(*text, path);
    if (config)
        cache.emplace(full, *config);
    else
        failed.remember(full, "not a particle description");
    return config;
}

} // namespace eng
