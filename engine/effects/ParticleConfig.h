// The description of a particle effect: how fast particles are born, how long
// they live and how they move, change colour, size and spin. Loaded from the
// ".plist" particle descriptions (see docs/particles.md).
#pragma once

#include "engine/base/Math.h"

#include <optional>
#include <string>
#include <vector>

namespace eng {

struct ParticleConfig {
    int maxParticles = 100;
    float duration = -1;    // seconds the emitter runs; -1: until stopped
    float emissionRate = 0; // particles per second; 0: maxParticles / life
    float life = 1, lifeVar = 0;
    float angle = 90, angleVar = 0; // degrees, counter-clockwise from +x
    float speed = 100, speedVar = 0;
    Vec2 gravity;
    Vec2 sourcePositionVar; // emission area half-extent around the emitter
    float radialAccel = 0, radialAccelVar = 0;
    float tangentialAccel = 0, tangentialAccelVar = 0;
    Color4F startColor{1, 1, 1, 1}, startColorVar{0, 0, 0, 0};
    Color4F endColor{1, 1, 1, 0}, endColorVar{0, 0, 0, 0};
    float startSize = 16, startSizeVar = 0;
    float endSize = -1, endSizeVar = 0; // -1: keep the start size
    float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
    // Each particle takes one of these colours (when any) for the red, green and blue of
    // both its start and end colour; alpha still comes from the two colours.
    std::vector<Color3B> palette;
    std::string texture;   // picture path; empty: a soft round dot
    bool additive = false; // additive blending instead of normal
    int blendSrc = 1, blendDst = 771;
    bool relative = false; // particles move with the node instead of staying in the world

    float effectiveEmissionRate() const {
        if (emissionRate > 0) return emissionRate;
        return life > 0 ? static_cast<float>(maxParticles) / life : 0.0f;
    }
};

// Parses a particle description; nullopt with one error line (file, reason) when malformed.
std::optional<ParticleConfig> parseParticleConfig(const std::string& text, const std::string& fileForErrors);
// Reads a description through the search paths; each file is read and parsed once.
std::optional<ParticleConfig> loadParticleConfig(const std::string& path);

} // namespace eng
