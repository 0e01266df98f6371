#include "engine/effects/ParticleConfig.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <nlohmann/json.hpp>

namespace eng {

namespace {

using json = nlohmann::json;

bool readFloat(const json& j, const char* key, float& out, std::string& err) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_number()) {
        err = std::string("\"") + key + "\" must be a number";
        return false;
    }
    out = it->get<float>();
    return true;
}

bool readVec2(const json& j, const char* key, Vec2& out, std::string& err) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) {
        err = std::string("\"") + key + "\" must be [x, y]";
        return false;
    }
    out = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    return true;
}

bool readColor(const json& j, const char* key, Color4F& out, std::string& err) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_array() || it->size() != 4) {
        err = std::string("\"") + key + "\" must be [r, g, b, a] in 0..1";
        return false;
    }
    float v[4];
    for (int i = 0; i < 4; ++i) {
        if (!(*it)[i].is_number()) {
            err = std::string("\"") + key + "\" must be [r, g, b, a] in 0..1";
            return false;
        }
        v[i] = (*it)[i].get<float>();
    }
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

} // namespace

std::optional<ParticleConfig> parseParticleConfig(const std::string& text, const std::string& file) {
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        logError(file + ": not a particle description (expected a JSON object)");
        return std::nullopt;
    }
    ParticleConfig c;
    std::string err;
    float maxParticles = static_cast<float>(c.maxParticles);
    const bool ok =
        readFloat(j, "maxParticles", maxParticles, err) && readFloat(j, "duration", c.duration, err) &&
        readFloat(j, "emissionRate", c.emissionRate, err) && readFloat(j, "life", c.life, err) &&
        readFloat(j, "lifeVar", c.lifeVar, err) && readFloat(j, "angle", c.angle, err) &&
        readFloat(j, "angleVar", c.angleVar, err) && readFloat(j, "speed", c.speed, err) &&
        readFloat(j, "speedVar", c.speedVar, err) && readVec2(j, "gravity", c.gravity, err) &&
        readVec2(j, "sourcePositionVar", c.sourcePositionVar, err) &&
        readFloat(j, "radialAccel", c.radialAccel, err) &&
        readFloat(j, "radialAccelVar", c.radialAccelVar, err) &&
        readFloat(j, "tangentialAccel", c.tangentialAccel, err) &&
        readFloat(j, "tangentialAccelVar", c.tangentialAccelVar, err) &&
        readColor(j, "startColor", c.startColor, err) &&
        readColor(j, "startColorVar", c.startColorVar, err) && readColor(j, "endColor", c.endColor, err) &&
        readColor(j, "endColorVar", c.endColorVar, err) && readFloat(j, "startSize", c.startSize, err) &&
        readFloat(j, "startSizeVar", c.startSizeVar, err) && readFloat(j, "endSize", c.endSize, err) &&
        readFloat(j, "endSizeVar", c.endSizeVar, err) && readFloat(j, "startSpin", c.startSpin, err) &&
        readFloat(j, "startSpinVar", c.startSpinVar, err) && readFloat(j, "endSpin", c.endSpin, err) &&
        readFloat(j, "endSpinVar", c.endSpinVar, err);
    if (!ok) {
        logError(file + ": " + err);
        return std::nullopt;
    }
    if (maxParticles < 0 || maxParticles > 10000) {
        logError(file + ": \"maxParticles\" must be between 0 and 10000");
        return std::nullopt;
    }
    c.maxParticles = static_cast<int>(maxParticles);
    if (auto it = j.find("texture"); it != j.end()) {
        if (!it->is_string()) {
            logError(file + ": \"texture\" must be a string");
            return std::nullopt;
        }
        c.texture = it->get<std::string>();
        if (!c.texture.empty() && (c.texture.front() == '/' || c.texture.find("..") != std::string::npos)) {
            logError(file + ": \"texture\" must be a path inside the resource folders");
            return std::nullopt;
        }
    }
    if (auto it = j.find("blend"); it != j.end()) {
        if (!it->is_string() || (*it != "normal" && *it != "additive" && *it != "inverse")) {
            logError(file + ": \"blend\" must be \"normal\", \"additive\" or \"inverse\"");
            return std::nullopt;
        }
        c.additive = *it == "additive";
        if (*it == "inverse") c.blendSrc = 771, c.blendDst = 771;
    }
    return c;
}

std::optional<ParticleConfig> loadParticleConfig(const std::string& path) {
    auto text = FileUtils::getInstance().getStringFromFile(path);
    if (!text) {
        logError(path + ": particle description not found");
        return std::nullopt;
    }
    return parseParticleConfig(*text, path);
}

} // namespace eng
