// A node that emits and animates particles from a ParticleConfig. Position
// types say what particles follow once born: nothing (free: they stay where
// they were emitted in the world), the emitter's parent (relative), or the
// emitter itself (grouped).
#pragma once

#include "engine/effects/ParticleConfig.h"
#include "engine/render/BlendFunc.h"
#include "engine/scene/Node.h"

#include <optional>
#include <vector>

namespace eng {

class Texture;

class ParticleSystem : public Node {
public:
    enum class PositionType { FREE, RELATIVE, GROUPED };

    struct Particle {
        Vec2 pos;      // offset from startPos
        Vec2 startPos; // emitter position at birth (world for FREE, parent space for RELATIVE)
        Vec2 dir;      // velocity, points per second
        float radialAccel = 0, tangentialAccel = 0;
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
    };

    // From a particle description file; nullptr when it cannot be read.
    static ParticleSystem* create(const std::string& file);
    static ParticleSystem* createWithConfig(const ParticleConfig& config);

    void setPositionType(PositionType t) { _positionType = t; }
    PositionType getPositionType() const { return _positionType; }
    void setAutoRemoveOnFinish(bool on) { _autoRemoveOnFinish = on; }
    bool isAutoRemoveOnFinish() const { return _autoRemoveOnFinish; }

    // Starts emitting (again) from the beginning, keeping live particles.
    void resetSystem();
    // Stops emitting; live particles finish their lives.
    void stopSystem();
    // True while the emitter emits.
    bool isActive() const { return _active; }
    std::size_t getParticleCount() const { return _particles.size(); }
    const std::vector<Particle>& getParticles() const { return _particles; }
    const ParticleConfig& getConfig() const { return _config; }
    ParticleConfig& config() { return _config; }
    void setTexture(Texture* texture);
    Texture* getTexture() const { return _texture.get(); }
    void setTotalParticles(int n) { _config.maxParticles = n; }
    int getTotalParticles() const { return _config.maxParticles; }
    void setDuration(float d) { _config.duration = d; }
    void setEmissionRate(float r) { _config.emissionRate = r; }
    // The blend of the description ("blend"), unless one is set here in code, which wins.
    void setBlendFunc(const BlendFunc& blend) { _blend = blend; }
    BlendFunc getBlendFunc() const;

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const DrawState& state) override;

    // Where a particle is drawn, in this node's space.
    Vec2 particlePositionInNode(const Particle& p) const;

protected:
    ParticleSystem() = default;
    bool initWithConfig(const ParticleConfig& config);
    void addParticle();
    Vec2 emitterPosition() const;

    ParticleConfig _config;
    PositionType _positionType = PositionType::FREE;
    std::vector<Particle> _particles;
    RefPtr<Texture> _texture;
    std::optional<BlendFunc> _blend; // set in code
    float _emitCounter = 0;
    float _elapsed = 0;
    bool _active = true;
    bool _autoRemoveOnFinish = false;
};

} // namespace eng
