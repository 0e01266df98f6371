// Picture animations: an Animation is the data (frames, each lasting a number
// of delay units, the seconds per unit and the loop count); Animate is the
// action that plays one on a sprite, frame by frame, over its duration.
#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Ref.h"

#include <string>
#include <vector>

namespace eng {

class Sprite;
class SpriteFrame;

class Animation : public Ref {
public:
    struct Frame {
        RefPtr<SpriteFrame> spriteFrame;
        float delayUnits = 1;
    };

    static Animation* create();
    // Every frame one unit long. Frames that are nullptr are left out.
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit = 0,
                                             unsigned loops = 1);

    void addSpriteFrame(SpriteFrame* frame, float delayUnits = 1);
    // Adds the whole picture of a file (through the texture cache); false when it cannot be loaded.
    bool addSpriteFrameWithFile(const std::string& filename);
    const std::vector<Frame>& getFrames() const { return _frames; }

    void setDelayPerUnit(float seconds) { _delayPerUnit = seconds; }
    float getDelayPerUnit() const { return _delayPerUnit; }
    void setLoops(unsigned loops) { _loops = loops; }
    unsigned getLoops() const { return _loops; }
    // When set, the sprite gets back the picture it had once the animation stops.
    void setRestoreOriginalFrame(bool r) { _restoreOriginalFrame = r; }
    bool getRestoreOriginalFrame() const { return _restoreOriginalFrame; }
    float getTotalDelayUnits() const;
    // Seconds of one loop.
    float getDuration() const { return getTotalDelayUnits() * _delayPerUnit; }
    Animation* clone() const;

protected:
    Animation() = default;

private:
    std::vector<Frame> _frames;
    float _delayPerUnit = 0;
    unsigned _loops = 1;
    bool _restoreOriginalFrame = false;
};

class Animate : public ActionInterval {
public:
    // Under automatic release; nullptr without an animation or frames.
    static Animate* create(Animation* animation);

    Animation* getAnimation() const { return _animation.get(); }
    Animate* clone() const override;
    Animate* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    // Index of the frame shown last, or -1 before the first.
    int getCurrentFrameIndex() const { return _currentFrame; }

protected:
    Animate() = default;
    bool initWithAnimation(Animation* animation);

private:
    void show(std::size_t index);

    RefPtr<Animation> _animation;
    std::vector<float> _splitTimes; // start of each frame within one loop, 0..1
    RefPtr<SpriteFrame> _originalFrame;
    std::size_t _nextFrame = 0;
    unsigned _executedLoops = 0;
    int _currentFrame = -1;
};

} // namespace eng
