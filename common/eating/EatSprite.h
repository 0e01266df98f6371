// A food picture bitten by taps: a tap on one of its pictures starts a burst of
// crumbs, and when the finger lifts a bite-shaped hole is cut into every food
// picture while a slightly smaller hole in the pictures underneath lets them
// show in a ring around it. It can measure itself and report the eaten share.
#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Node.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {
class ClippingNode;
class Event;
class EventListenerTouchOneByOne;
class Image;
class Layer;
class Sprite;
class Touch;
} // namespace eng

class EatSprite : public eng::Node {
public:
    static constexpr float kCheckInterval = 2.0f;
    static constexpr float kAlphaThreshold = 0.05f;
    // The ring of the picture underneath: the smaller hole's scale, and how much darker it is.
    static constexpr float kDownBiteScale = 0.85f;
    static constexpr float kDownDarkening = 0.8f;
    static constexpr int kParticleZOrder = 15;
    static constexpr int kFoodZOrder = 3;
    static constexpr int kDownZOrder = 2;
    // Past this many bite pictures, a mask layer's pictures are merged into one.
    static constexpr std::size_t kMostBitePictures = 24;

    static EatSprite* create();

    // Picture of one bite: its opaque part becomes a hole.
    std::string bitePicture = "eat.png";
    // Particle system shown where a bite begins.
    std::string particleFile = "biting.plist";
    // Effect played as a bite is taken.
    std::string biteSound = "eat.mp3";
    // Told the eaten fraction after each self-measurement but the first.
    std::function<void(float)> percentCallback;
    // Told the world location of each bite as it begins.
    std::function<void(const eng::Vec2&)> biteCallback;

    // A picture that can be bitten (it is retained and shown in the food clip).
    virtual void addSprite(eng::Sprite* sprite);
    // A picture underneath the food, made darker; it cannot be bitten.
    virtual void addDownSprite(eng::Sprite* sprite);
    virtual void checkEatStatus(float dt);
    // Every bite vanishes, both counts start again, and the self-measurement restarts if enabled.
    virtual void reset();
    // The food counts as eaten: what is left of it crumbles away (a burst of crumbs at its middle,
    // every picture fading out over `seconds`), and no bite is taken any more.
    void crumbleAway(float seconds);
    // Whether a bite at this point of the world would take something: it lands on one of the
    // food's pictures (their rectangles), where the food or the picture beneath still shows.
    bool hasFoodLeftAt(const eng::Vec2& world) const;
    virtual bool getEnable() const { return _enable; }
    virtual void setEnable(bool enable) { _enable = enable; }
    virtual bool getCheckEnable() const { return _checkEnable; }
    // Read when the sprite enters the scene.
    virtual void setCheckEnable(bool enable) { _checkEnable = enable; }
    virtual void onTouchEnded(eng::Touch* touch, eng::Event* event);
    virtual bool onTouchBegin(eng::Touch* touch, eng::Event* event);

    eng::Layer* getMaksLayer() const { return _maskLayer; }
    eng::Layer* getDownMaskLayer() const { return _downMaskLayer; }
    const std::vector<eng::RefPtr<eng::Sprite>>& getFoodSprites() const { return _foodSprites; }
    // Visible pixels of an image (0 for none).
    std::uint64_t calcute(const eng::Image* image) const;
    // 1 - current / total of the self-measurements; 0 before the first.
    float getEatPercentage() const;
    std::uint64_t getTotalCount() const { return _totalCount; }
    std::uint64_t getCurrentCount() const { return _currentCount; }

    // The set-up (see create).
    bool init() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;

protected:
    EatSprite() = default;
    ~EatSprite() override;
    void scheduleCheck();
    // Whether a bite begun at this point of the world is taken: it is on one of the food's pictures.
    bool landsOnFood(const eng::Vec2& world) const;

private:
    bool _enable = true;
    bool _checkEnable = true;
    eng::Layer* _maskLayer = nullptr;     // the food clip's stencil
    eng::Layer* _downMaskLayer = nullptr; // the down clip's stencil
    std::vector<eng::RefPtr<eng::Sprite>> _foodSprites;
    eng::RefPtr<eng::EventListenerTouchOneByOne> _touchListener;
    std::uint64_t _totalCount = 0;
    std::uint64_t _currentCount = 0;
    eng::ClippingNode* _foodClip = nullptr; // children of this node
    eng::ClippingNode* _downClip = nullptr;
};
