/*
 * Moves a source sprite up or down inside a clipping node whose stencil is the mask sprite. Both
 * create() overloads lead through initSprite() to buildClip(), which records the start height and
 * the distance that all later moves are worked out from. resumAction() runs a tagged sequence of a
 * move and a call to endAction(); pausing or resetting stops it by that tag. _running and _ended
 * decide whether a new move may start.
 */
#include "common/eating/ShadeSprite.h"

#include "engine/actions/Actions.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Sprite.h"

#include <cmath>

namespace Mip {

ShadeSprite* ShadeSprite::create(const std::string& srcPath, const std::string& maskPath,
                                 const eng::Vec2& srcPos, const eng::Vec2& maskPos, shde_action_type type,
                                 float factor) {
    auto* node = new (std::nothrow) ShadeSprite();
    if (!node) return nullptr;
    if (!node->initSprite(srcPath, maskPath, srcPos, maskPos, type, factor)) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

ShadeSprite* ShadeSprite::create(eng::Sprite* src, eng::Sprite* mask, shde_action_type type) {
    auto* node = new (std::nothrow) ShadeSprite();
    if (!node) return nullptr;
    // Set here because this initSprite() overload takes no type.
    node->_actionType = type;
    if (!node->initSprite(src, mask)) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

ShadeSprite::~ShadeSprite() {
    // The source may be held elsewhere and live on, and its running action would call endAction()
    // on this destroyed node.
    if (_src) _src->stopActionByTag(kActionTag);
}

bool ShadeSprite::initSprite(const std::string& srcPath, const std::string& maskPath, const eng::Vec2& srcPos,
                             const eng::Vec2& maskPos, shde_action_type type, float factor) {
    eng::Sprite* src = eng::Sprite::create(srcPath);
    eng::Sprite* mask = eng::Sprite::create(maskPath);
    if (!src || !mask) return false;
    _src = src;
    _mask = mask;
    _actionType = type;
    _mask->setAnchorPoint({0, 0});
    _mask->setPosition(maskPos);
    // Types other than 0 and 1 leave the source's anchor as it was created.
    if (type == 0)
        _src->setAnchorPoint({0, 1});
    else if (type == 1)
        _src->setAnchorPoint({0, 0});
    _src->setPosition(srcPos);
    buildClip(factor);
    return true;
}

bool ShadeSprite::initSprite(eng::Sprite* src, eng::Sprite* mask) {
    if (!src || !mask) return false;
    _src = src;
    _mask = mask;
    buildClip(1.0f);
    return true;
}

void ShadeSprite::buildClip(float factor) {
    setContentSize(_mask->getContentSize());
    setAnchorPoint({0.5f, 0.5f});
    // Setting up again replaces the old clip instead of stacking a second one.
    if (_clip) _clip->removeFromParent();
    _clip = eng::ClippingNode::create(_mask.get());
    _clip->setAlphaThreshold(kAlphaThreshold);
    addChild(_clip);
    _clip->addChild(_src.get());
    _distance = factor * _src->getContentSize().height;
    // The start height is read here, so the source must be in position before buildClip() is
    // called.
    _startY = _src->getPositionY();
}

void ShadeSprite::resumAction() {
    if (_running || _ended || !_src || _speed <= 0) return;
    _src->stopActionByTag(kActionTag);
    _running = true;
    // The move always ends at start y plus or minus the distance, wherever it was paused.
    const float travelled = _startY - _src->getPositionY();
    // Type 1, start 300, distance 200, paused at 250: travelled is 50, the offset is -150 and the
    // move ends at 100. At speed 30 the remaining 150 points take 5 seconds, so a pause does not
    // change the pace.
    const float offset = _actionType == 0 ? travelled + _distance : travelled - _distance;
    const float duration = std::fabs(std::fabs(travelled) - std::fabs(_distance)) / _speed;
    eng::Action* move = eng::Sequence::create(
        {eng::MoveBy::create(duration, {0, offset}), eng::CallFunc::create([this] { endAction(); })});
    // Stopping by this tag ends the whole sequence, so a paused move does not report an end.
    move->setTag(kActionTag);
    _src->runAction(move);
}

void ShadeSprite::pasuAction() {
    if (_src) _src->stopActionByTag(kActionTag);
    _running = false;
}

void ShadeSprite::endAction() {
    _ended = true;
    // A copy: the owner may replace or clear the callback while it runs.
    if (std::function<void(ShadeSprite*)> report = endCallback) report(this);
}

void ShadeSprite::resetScrSprite() {
    if (!_src) return;
    _src->stopActionByTag(kActionTag);
    // Only the height is put back, as the move never changes x.
    _src->setPositionY(_startY);
    _running = false;
    _ended = false;
}

} // namespace Mip
