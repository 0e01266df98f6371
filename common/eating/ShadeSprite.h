// A picture that sinks (or rises) inside a fixed outline while the owner keeps
// it moving: the source sprite moves at a steady speed within a clipping node
// whose stencil is the mask sprite, pauses where it is, and reports once when
// it has covered its whole distance. It knows nothing of drinks or steps.
#pragma once

#include "engine/scene/Node.h"

#include <functional>
#include <string>

namespace eng {
class ClippingNode;
class Sprite;
} // namespace eng

namespace Mip {

// 0: the source hangs from its top-left corner and moves up; 1: it stands on its bottom-left
// corner and moves down.
using shde_action_type = int;

class ShadeSprite : public eng::Node {
public:
    static constexpr int kActionTag = 9876;
    static constexpr float kDefaultSpeed = 30.0f;
    static constexpr float kAlphaThreshold = 0.05f;

    // Set up from picture files; nullptr when either picture cannot be loaded. The distance is
    // `factor` times the source's height.
    static ShadeSprite* create(const std::string& srcPath, const std::string& maskPath,
                               const eng::Vec2& srcPos, const eng::Vec2& maskPos, shde_action_type type,
                               float factor);
    // Set up from sprites that keep their anchors and positions; distance = the source's height.
    static ShadeSprite* create(eng::Sprite* src, eng::Sprite* mask, shde_action_type type);

    // Called once, when the source has covered the whole distance.
    std::function<void(ShadeSprite*)> endCallback;

    // Starts or continues the move; nothing while moving or after the end.
    virtual void resumAction();
    virtual bool initSprite(const std::string& srcPath, const std::string& maskPath, const eng::Vec2& srcPos,
                            const eng::Vec2& maskPos, shde_action_type type, float factor);
    virtual bool initSprite(eng::Sprite* src, eng::Sprite* mask);
    // Marks the end and tells the owner. The move stays marked as running, so no later
    // resumAction starts another.
    virtual void endAction();

    eng::Sprite* getSrcSprite() const { return _src.get(); }
    // The outline; children added to it become part of it.
    eng::Sprite* getMaskSprite() const { return _mask.get(); }
    void setSpeed(float pointsPerSecond) { _speed = pointsPerSecond; }
    float getSpeed() const { return _speed; }
    void setDistance(float points) { _distance = points; }
    float getDistance() const { return _distance; }
    float getStartY() const { return _startY; }
    shde_action_type getActionType() const { return _actionType; }
    bool isMoving() const { return _running; }
    bool isEnded() const { return _ended; }

    // Stops the move where the source is.
    void pasuAction();
    // Stops the move and puts the source back at its start height, as before the first move.
    void resetScrSprite();

protected:
    ShadeSprite() = default;
    ~ShadeSprite() override;
    // The clip holding the source inside the mask, and the stored start.
    void buildClip(float factor);

private:
    eng::RefPtr<eng::Sprite> _src;
    eng::RefPtr<eng::Sprite> _mask;
    eng::ClippingNode* _clip = nullptr; // a child of this node
    float _speed = kDefaultSpeed;
    float _distance = 0;
    bool _running = false;
    bool _ended = false;
    shde_action_type _actionType = 1;
    float _startY = 0;
};

} // namespace Mip
