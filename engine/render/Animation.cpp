/*
 * Builds frame lists and plays them on a sprite by turning action progress into frame changes.
 * Animate turns the delays into start fractions of one loop when it is created, so frames added to
 * the Animation later are not timed. Starting shows the first picture, each update shows the
 * frames that have become due, and stopping can put the earlier picture back.
 */
#include "engine/render/Animation.h"

#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"

#include <cmath>

namespace eng {

Animation* Animation::create() {
    auto* a = new Animation();
    a->autorelease();
    return a;
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops) {
    Animation* a = create();
    for (SpriteFrame* f : frames)
        a->addSpriteFrame(f);
    a->_delayPerUnit = delayPerUnit;
    a->_loops = loops;
    return a;
}

void Animation::addSpriteFrame(SpriteFrame* frame, float delayUnits) {
    // Clamping negative delays to 0 keeps the start times in ascending order, which the early
    // break in Animate::update relies on.
    if (frame) _frames.push_back({frame, std::max(0.0f, delayUnits)});
}

bool Animation::addSpriteFrameWithFile(const std::string& filename) {
    SpriteFrame* f = SpriteFrame::create(filename);
    addSpriteFrame(f);
    return f != nullptr;
}

float Animation::getTotalDelayUnits() const {
    float total = 0;
    for (auto& f : _frames)
        total += f.delayUnits;
    return total;
}

Animation* Animation::clone() const {
    Animation* a = create();
    a->_frames = _frames;
    a->_delayPerUnit = _delayPerUnit;
    a->_loops = _loops;
    a->_restoreOriginalFrame = _restoreOriginalFrame;
    return a;
}

Animate* Animate::create(Animation* animation) {
    auto* a = new Animate();
    a->autorelease();
    return a->initWithAnimation(animation) ? a : nullptr;
}

bool Animate::initWithAnimation(Animation* animation) {
    if (!animation || animation->getFrames().empty()) return false;
    _animation = animation;
    const float total = animation->getTotalDelayUnits();
    float acc = 0;
    for (auto& f : animation->getFrames()) {
        // Delays 1, 1, 2 give starts 0, 0.25, 0.5. If all delays are 0, every start is 0 and the
        // first update runs through to the last frame.
        _splitTimes.push_back(total > 0 ? acc / total : 0);
        acc += f.delayUnits;
    }
    return initWithDuration(double(animation->getDuration()) * animation->getLoops());
}

Animate* Animate::clone() const {
    // The copy gets its own Animation, so changing its delay or loops leaves this one alone; the
    // sprite frames are shared.
    return create(_animation->clone());
}

Animate* Animate::reverse() const {
    Animation* a = _animation->clone();
    std::vector<Animation::Frame> frames(a->getFrames().rbegin(), a->getFrames().rend());
    Animation* r = Animation::create();
    for (auto& f : frames)
        r->addSpriteFrame(f.spriteFrame.get(), f.delayUnits);
    r->setDelayPerUnit(a->getDelayPerUnit());
    r->setLoops(a->getLoops());
    r->setRestoreOriginalFrame(a->getRestoreOriginalFrame());
    return create(r);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    auto* sprite = dynamic_cast<Sprite*>(target);
    // Must be read before update(0) below replaces the sprite's picture.
    _originalFrame = sprite && _animation->getRestoreOriginalFrame() ? sprite->getSpriteFrame() : nullptr;
    _nextFrame = 0;
    _executedLoops = 0;
    _currentFrame = -1;
    update(0); // the first picture shows from the start
}

void Animate::stop() {
    if (_originalFrame) {
        if (auto* sprite = dynamic_cast<Sprite*>(_target)) sprite->setSpriteFrame(_originalFrame.get());
    }
    ActionInterval::stop();
}

void Animate::show(std::size_t index) {
    if (auto* sprite = dynamic_cast<Sprite*>(_target))
        sprite->setSpriteFrame(_animation->getFrames()[index].spriteFrame.get());
    _currentFrame = static_cast<int>(index);
}

void Animate::update(float t) {
    const unsigned loops = std::max(1u, _animation->getLoops());
    // At t = 1 the loop step is skipped: multiplying would begin another loop and show frame 0,
    // whereas here the current loop runs out to its last frame.
    if (t < 1.0f) {
        // Within a loop; a boundary reached up to rounding of the tick sum counts as reached.
        t *= float(loops);
        const auto loop = static_cast<unsigned>(t + 1e-5f);
        if (loop > _executedLoops) {
            // With 2 loops and starts 0, 0.25, 0.5, t = 0.625 becomes 1.25: loop 1 begins, frames
            // restart at 0, and the remaining 0.25 shows frames 0 and 1.
            _nextFrame = 0;
            _executedLoops = loop;
        }
        // The tolerance can round the loop number up past t, so the remainder may be slightly
        // negative.
        t = std::max(0.0f, t - float(loop));
    }
    const std::size_t n = _splitTimes.size();
    for (std::size_t i = _nextFrame; i < n; ++i) {
        // A frame due on this very tick shows on it, whatever the rounding of the tick sum.
        if (_splitTimes[i] > t + 1e-5f) break;
        show(i);
        _nextFrame = i + 1;
    }
}

} // namespace eng
