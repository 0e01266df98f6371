/*
 * Emits particles at a steady rate, moves them and draws each as a tinted, turned picture.
 * addParticle draws the random values once, at birth, and stores rates of change per second, so
 * update only has to add them up. Each update emits while _active is set, then ages and moves the
 * particles, drops the dead and may remove the node. Positions are kept as offsets from the birth
 * point, and particlePositionInNode turns them into node space when draw needs them.
 */
#include "engine/effects/ParticleSystem.h"

#include "engine/base/Random.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

#include <algorithm>

namespace eng {

namespace {
// Uniform in [-1, 1], from the one random source (seeded at launch).
float random11() {
    return Random::between(-1.0f, 1.0f);
}
// The spread goes both ways: base 10 with var 3 gives 7 to 13. Each call draws a fresh random
// number.
float vary(float base, float var) {
    return base + var * random11();
}
float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// The picture of particles that name none: a soft white dot.
Texture* defaultDotTexture() {
    static const std::string kKey = "__particle_dot";
    TextureCache* cache = TextureCache::getInstance();
    // The dot is built only when the cache does not hold it, so systems without a picture share
    // one texture.
    if (Texture* t = cache->getTextureForKey(kKey)) return t;
    constexpr int n = 32;
    std::vector<unsigned char> rgba(n * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Pixel centres map to -1..1 around the middle; column 0 gives 0.5 / 32 * 2 - 1 =
            // -0.96875.
            const float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            // Falls from 1 in the middle to 0 at radius 1; the corners lie further out and would
            // go negative without the clamp. The square taken below softens the edge: 0.5 becomes
            // 0.25.
            const float a = clamp01(1.0f - std::sqrt(dx * dx + dy * dy));
            unsigned char* px = &rgba[(y * n + x) * 4];
            px[0] = px[1] = px[2] = 255;
            px[3] = static_cast<unsigned char>(a * a * 255.0f);
        }
    RefPtr<Image> image = Image::createWithRawData(rgba.data(), n, n);
    return cache->addImage(image.get(), kKey);
}
} // namespace

ParticleSystem* ParticleSystem::create(const std::string& file) {
    auto config = loadParticleConfig(file);
    if (!config) return nullptr;
    return createWithConfig(*config);
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config) {
    auto* p = new ParticleSystem();
    if (!p->initWithConfig(config)) {
        delete p;
        return nullptr;
    }
    p->autorelease();
    return p;
}

bool ParticleSystem::initWithConfig(const ParticleConfig& config) {
    _config = config;
    // Room for the full count avoids reallocation while emitting. A negative count from code is
    // raised to 0, since the cast would make it huge.
    _particles.reserve(static_cast<std::size_t>(std::max(0, config.maxParticles)));
    _anchorPoint = Vec2::ANCHOR_MIDDLE;
    _positionType = config.relative ? PositionType::GROUPED : PositionType::FREE;
    Texture* t = config.texture.empty() ? nullptr : TextureCache::getInstance()->addImage(config.texture);
    // A picture that yields no texture falls back to the dot too.
    setTexture(t ? t : defaultDotTexture());
    return true;
}

void ParticleSystem::setTexture(Texture* texture) {
    _texture = texture;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate(1);
}

void ParticleSystem::resetSystem() {
    _active = true;
    _elapsed = 0;
    // The first new particle comes a full interval after the restart.
    _emitCounter = 0;
}

void ParticleSystem::stopSystem() {
    _active = false;
    _elapsed = _config.duration;
    _emitCounter = 0;
}

// Read once per particle at birth, in the space its position type uses. GROUPED needs no origin
// because its offsets already move with the node.
Vec2 ParticleSystem::emitterPosition() const {
    switch (_positionType) {
    case PositionType::FREE:
        return convertToWorldSpace(Vec2::ZERO);
    case PositionType::RELATIVE:
        return _position;
    case PositionType::GROUPED:
        return Vec2::ZERO;
    }
    return Vec2::ZERO;
}

void ParticleSystem::addParticle() {
    const ParticleConfig& c = _config;
    Particle p;
    p.timeToLive = std::max(0.0f, vary(c.life, c.lifeVar));
    p.pos = {c.sourcePositionVar.x * random11(), c.sourcePositionVar.y * random11()};
    p.startPos = emitterPosition();
    auto color = [](const Color4F& base, const Color4F& var) {
        return Color4F{clamp01(vary(base.r, var.r)), clamp01(vary(base.g, var.g)),
                       clamp01(vary(base.b, var.b)), clamp01(vary(base.a, var.a))};
    };
    Color4F startBase = c.startColor, endBase = c.endColor;
    // One pick serves both ends, so the particle keeps its palette colour for life, apart from the
    // colour variances applied below.
    if (!c.palette.empty()) {
        const Color3B& p = c.palette[Random::below(static_cast<int>(c.palette.size()))];
        startBase = {p.r / 255.0f, p.g / 255.0f, p.b / 255.0f, c.startColor.a};
        endBase = {p.r / 255.0f, p.g / 255.0f, p.b / 255.0f, c.endColor.a};
    }
    const Color4F start = color(startBase, c.startColorVar);
    const Color4F end = color(endBase, c.endColorVar);
    // Divisor for the rates below; 1 stands in for a zero life to avoid dividing by zero.
    const float life = p.timeToLive > 0 ? p.timeToLive : 1.0f;
    p.color = start;
    // Change per second: alpha going from 1 to 0 over 2 seconds gives -0.5.
    p.deltaColor = {(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                    (end.a - start.a) / life};
    p.size = std::max(0.0f, vary(c.startSize, c.startSizeVar));
    // A negative end size copies the size just drawn, variance included, so deltaSize is 0.
    const float endSize = c.endSize < 0 ? p.size : std::max(0.0f, vary(c.endSize, c.endSizeVar));
    p.deltaSize = (endSize - p.size) / life;
    p.rotation = vary(c.startSpin, c.startSpinVar);
    p.deltaRotation = (vary(c.endSpin, c.endSpinVar) - p.rotation) / life;
    // With y up, 90 degrees and speed 100 give a velocity of about (0, 100).
    const float a = degToRad(vary(c.angle, c.angleVar));
    p.dir = Vec2{std::cos(a), std::sin(a)} * vary(c.speed, c.speedVar);
    p.radialAccel = vary(c.radialAccel, c.radialAccelVar);
    p.tangentialAccel = vary(c.tangentialAccel, c.tangentialAccelVar);
    _particles.push_back(p);
}

void ParticleSystem::update(float dt) {
    if (_active) {
        const float rate = _config.effectiveEmissionRate();
        if (rate > 0) {
            const float interval = 1.0f / rate;
            _emitCounter += dt;
            // Time left over is carried to the next update. At 100 per second and dt 0.016, the
            // first update emits one and keeps 0.006, the second reaches 0.022 and emits two.
            while (_emitCounter >= interval && static_cast<int>(_particles.size()) < _config.maxParticles) {
                addParticle();
                _emitCounter -= interval;
            }
            // Time saved up while full is dropped; otherwise a burst would follow as soon as
            // particles died.
            if (static_cast<int>(_particles.size()) >= _config.maxParticles) _emitCounter = 0;
        }
        _elapsed += dt;
        // Tested after emitting, so even a zero duration gets one update's worth of time to emit.
        if (_config.duration >= 0 && _elapsed >= _config.duration) stopSystem();
    }

    // Runs when emission has stopped as well, so live particles finish. Those born above are
    // already aged by this dt.
    for (Particle& p : _particles) {
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) continue;
        // Points away from the birth point. A particle exactly on it has no direction, so radial
        // and tangential pull are zero there.
        const Vec2 radial = p.pos.lengthSquared() > 0 ? p.pos.normalized() : Vec2::ZERO;
        // The radial direction turned a quarter counter-clockwise: (1, 0) becomes (0, 1).
        const Vec2 tangential{-radial.y, radial.x};
        const Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + _config.gravity;
        // Velocity changes before position, so this step already uses the new speed. From rest,
        // gravity -100 and dt 0.1 give speed -10 and a move of -1.
        p.dir += accel * dt;
        p.pos += p.dir * dt;
        p.color = {clamp01(p.color.r + p.deltaColor.r * dt), clamp01(p.color.g + p.deltaColor.g * dt),
                   clamp01(p.color.b + p.deltaColor.b * dt), clamp01(p.color.a + p.deltaColor.a * dt)};
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
    }
    // Erased after the loop, which holds references into the vector. Survivors keep their order,
    // so the drawing order is stable.
    std::erase_if(_particles, [](const Particle& p) { return p.timeToLive <= 0; });

    // Must stay last: if the parent held the last reference, the node is gone after removal. An
    // emitter with duration -1 gets here only after stopSystem.
    if (!_active && _particles.empty() && _autoRemoveOnFinish) {
        unscheduleUpdate();
        removeFromParent();
    }
}

Vec2 ParticleSystem::particlePositionInNode(const Particle& p) const {
    switch (_positionType) {
    case PositionType::FREE:
        // Converted with the node's present transform, which cancels its movement since the birth.
        return convertToNodeSpace(p.startPos + p.pos);
    case PositionType::RELATIVE: {
        // Born at startPos in the parent's space; the parent carries it, the emitter does not.
        const Vec2 inParent = p.startPos + p.pos;
        return getParentToNodeTransform().apply(inParent);
    }
    case PositionType::GROUPED:
        // Offsets count from the anchor point, not from the node's corner.
        return p.pos + getAnchorPointInPoints();
    }
    return p.pos;
}

BlendFunc ParticleSystem::getBlendFunc() const {
    if (_blend) return *_blend;
    return _config.additive
               ? BlendFunc::ADDITIVE
               : BlendFunc{static_cast<unsigned>(_config.blendSrc), static_cast<unsigned>(_config.blendDst)};
}

void ParticleSystem::draw(Renderer& renderer, const DrawState& state) {
    if (!_texture || _particles.empty()) return;
    TextureDraw d;
    d.srcRect = {0, 0, static_cast<float>(_texture->getPixelsWide()),
                 static_cast<float>(_texture->getPixelsHigh())};
    d.blend = getBlendFunc();
    // The size is the picture's larger side.
    const float longest = std::max(d.srcRect.size.width, d.srcRect.size.height);
    // Keeps the picture's proportions: 64 by 32 pixels at size 16 draws 16 by 8.
    const float kw = longest > 0 ? d.srcRect.size.width / longest : 1.0f;
    const float kh = longest > 0 ? d.srcRect.size.height / longest : 1.0f;
    for (const Particle& p : _particles) {
        if (p.size <= 0 || p.color.a <= 0) continue;
        const Vec2 at = particlePositionInNode(p);
        const float w = p.size * kw, h = p.size * kh;
        // Each particle: centred on its position, turned by its spin, tinted by its colour.
        const float r = -degToRad(p.rotation);
        // The angle is negated, so a positive spin turns clockwise with y up.
        const AffineTransform local{std::cos(r), std::sin(r), -std::sin(r), std::cos(r), at.x, at.y};
        DrawState ps = state;
        ps.transform = state.transform * local;
        ps.opacity = state.opacity * p.color.a;
        // Adding 0.5 rounds to nearest: 255 * 0.5 gives 128, not 127.
        ps.color = {static_cast<std::uint8_t>(state.color.r * p.color.r + 0.5f),
                    static_cast<std::uint8_t>(state.color.g * p.color.g + 0.5f),
                    static_cast<std::uint8_t>(state.color.b * p.color.b + 0.5f)};
        // Centred on the origin, so the rotation turns the particle about its middle.
        d.destRect = {-w * 0.5f, -h * 0.5f, w, h};
        // Tested per particle, because particles can travel far from the node.
        if (!renderer.isVisible(d.destRect, ps.transform)) continue;
        renderer.drawTexture(*_texture, d, ps);
    }
}

} // namespace eng
