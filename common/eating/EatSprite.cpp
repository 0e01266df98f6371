/*
 * Shows food through two inverted clipping nodes, one for the food and one for the pictures
 * beneath it, and cuts holes by adding bite sprites to their stencil layers. A touch that begins
 * on a food picture makes crumbs and reports the bite; the holes follow when that touch ends. The
 * touch listener and the timed check are set up once the enter transition has finished. The check
 * counts the pixels this node draws, keeps the first count as the whole and reports later ones
 * against it. _enable gates both touches and checks.
 */
#include "common/eating/EatSprite.h"

#include "common/eating/EatMeasure.h"
#include "common/eating/MergedPictures.h"
#include "common/registry/DynObject.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {
const std::string kCheckKey = "checkEatStatus";

// Inverted, the clip shows its children except where the stencil draws, so an empty layer hides
// nothing and each bite added to it makes a hole. The alpha threshold keeps the nearly transparent
// margin of a bite picture from cutting.
eng::ClippingNode* invertedClip(eng::Layer* stencil) {
    eng::ClippingNode* clip = eng::ClippingNode::create(stencil);
    clip->setInverted(true);
    clip->setAlphaThreshold(EatSprite::kAlphaThreshold);
    return clip;
}

// Whether one of `clip`'s pictures shows at the point `here` of the clip's parent: drawn there and
// not cut away by what its stencil `holes` draws.
bool shownInClip(const eng::ClippingNode* clip, const eng::Node* holes, eng::Vec2 here) {
    const auto drawnAt = [](const eng::Node* piece, eng::Vec2 inParent) {
        auto* sprite = dynamic_cast<const eng::Sprite*>(piece);
        return sprite && piece->isVisible() &&
               sprite->isDrawnNear(piece->getParentToNodeTransform().apply(inParent), 0);
    };
    // The point is taken down one space at a time: from the clip's parent into the clip, then into
    // the stencil layer, and in drawnAt() into the single picture.
    const eng::Vec2 inClip = clip->getParentToNodeTransform().apply(here);
    // The stencil hangs under no parent: it is drawn in the clip's own space.
    const eng::Vec2 inStencil = holes->getParentToNodeTransform().apply(inClip);
    // Holes are tested first because one hole hides every picture of the clip at that point.
    for (const eng::Node* hole : holes->getChildren())
        if (drawnAt(hole, inStencil)) return false;
    for (const eng::Node* picture : clip->getChildren())
        if (drawnAt(picture, inClip)) return true;
    return false;
}
} // namespace

EatSprite* EatSprite::create() {
    return dynFinishCreate(new (std::nothrow) EatSprite());
}

EatSprite::~EatSprite() {
    // The listener's callbacks capture this, so it must not outlive the node. The hasInstance()
    // test keeps the destructor from asking for a director that is already gone.
    if (_touchListener && eng::Director::hasInstance())
        eng::Director::getInstance()->getEventDispatcher()->removeEventListener(_touchListener.get());
    // The node's own destructor unschedules the self-measurement.
}

bool EatSprite::init() {
    if (!eng::Node::init()) return false;
    setContentSize(eng::Director::getInstance()->getWinSize());
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint({0, 0});
    setPosition({0, 0});
    _maskLayer = eng::Layer::create();
    _downMaskLayer = eng::Layer::create();
    _foodClip = invertedClip(_maskLayer);
    _downClip = invertedClip(_downMaskLayer);
    addChild(_foodClip, kFoodZOrder);
    addChild(_downClip, kDownZOrder);
    return true;
}

void EatSprite::addSprite(eng::Sprite* sprite) {
    if (!sprite) return;
    _foodSprites.emplace_back(sprite);
    _foodClip->addChild(sprite);
}

void EatSprite::addDownSprite(eng::Sprite* sprite) {
    if (!sprite) return;
    const eng::Color3B c = sprite->getColor();
    // The product is cut to a whole number: 200 becomes 160 and 101 becomes 80.
    auto darker = [](std::uint8_t v) { return static_cast<std::uint8_t>(kDownDarkening * v); };
    sprite->setColor({darker(c.r), darker(c.g), darker(c.b)});
    _downClip->addChild(sprite);
}

void EatSprite::scheduleCheck() {
    schedule([this](float dt) { checkEatStatus(dt); }, kCheckInterval, kCheckKey);
}

void EatSprite::onEnterTransitionDidFinish() {
    eng::Node::onEnterTransitionDidFinish();
    eng::EventDispatcher* dispatcher = eng::Director::getInstance()->getEventDispatcher();
    if (!_touchListener) {
        _touchListener = eng::EventListenerTouchOneByOne::create();
        // Touches are left unswallowed, so a bite does not keep them from other listeners.
        _touchListener->setSwallowTouches(false);
        _touchListener->onTouchBegan = [this](eng::Touch* t, eng::Event* e) { return onTouchBegin(t, e); };
        _touchListener->onTouchEnded = [this](eng::Touch* t, eng::Event* e) { onTouchEnded(t, e); };
    }
    // Removing first keeps the listener registered once, however often the node enters.
    dispatcher->removeEventListener(_touchListener.get());
    dispatcher->addEventListenerWithSceneGraphPriority(_touchListener.get(), this);
    if (_checkEnable) scheduleCheck();
}

void EatSprite::onExitTransitionDidStart() {
    if (_touchListener)
        eng::Director::getInstance()->getEventDispatcher()->removeEventListener(_touchListener.get());
    eng::Node::onExitTransitionDidStart();
}

bool EatSprite::onTouchBegin(eng::Touch* touch, eng::Event*) {
    if (!_enable) return false;
    const eng::Vec2 location = touch->getLocation();
    // Returning false gives up the touch, so onTouchEnded() is not called for it and no hole is
    // cut.
    if (!landsOnFood(location)) return false;
    if (eng::Node* parent = getParent()) {
        if (eng::ParticleSystem* crumbs = eng::ParticleSystem::create(particleFile)) {
            crumbs->setAutoRemoveOnFinish(true); // a burst: it goes once its crumbs have fallen
            crumbs->setPosition(parent->convertToNodeSpace(location));
            // The crumbs go to the parent, not to this node: checkEatStatus() draws this node with
            // its children, and crumbs among them would count as food.
            parent->addChild(crumbs, kParticleZOrder);
        }
    }
    if (std::function<void(const eng::Vec2&)> report = biteCallback) report(location);
    return true;
}

bool EatSprite::landsOnFood(const eng::Vec2& world) const {
    for (const eng::RefPtr<eng::Sprite>& food : _foodSprites) {
        const eng::Size size = food->getContentSize();
        // The picture's whole rectangle counts, transparent corners too.
        if (eng::Rect(0, 0, size.width, size.height).containsPoint(food->convertToNodeSpace(world)))
            return true;
    }
    return false;
}

void EatSprite::onTouchEnded(eng::Touch* touch, eng::Event*) {
    eng::AudioEngine::getInstance()->playEffect(biteSound, false, 1.0f, 0.0f, 1.0f);
    // The holes are cut where the finger lifts, which may be away from where the bite began; the
    // spot is not tested against the food again.
    const eng::Vec2 at = convertToNodeSpace(touch->getLocation());
    if (eng::Sprite* bite = eng::Sprite::create(bitePicture)) {
        bite->setPosition(at);
        _maskLayer->addChild(bite);
    }
    if (eng::Sprite* ring = eng::Sprite::create(bitePicture)) {
        ring->setPosition(at);
        // The smaller hole leaves the rim: a bite 100 points wide cuts 85 from the pictures
        // beneath, so about 7.5 points of them show on each side.
        ring->setScale(kDownBiteScale);
        _downMaskLayer->addChild(ring);
    }
    // However long the food is bitten, the stencils stay a few pictures each.
    MergedPictures::mergeWhenMany(_maskLayer, kMostBitePictures);
    // The 25th bite takes a layer past 24, and one sprite replaces them all; the next merge then
    // comes 24 bites later.
    MergedPictures::mergeWhenMany(_downMaskLayer, kMostBitePictures);
}

bool EatSprite::hasFoodLeftAt(const eng::Vec2& world) const {
    if (!landsOnFood(world)) return false;
    const eng::Vec2 here = convertToNodeSpace(world);
    // In the rim of an earlier bite the food is cut away but the picture beneath still shows, so
    // that point counts as having something left.
    return shownInClip(_foodClip, _maskLayer, here) || shownInClip(_downClip, _downMaskLayer, here);
}

void EatSprite::crumbleAway(float seconds) {
    // This also stops checkEatStatus() from measuring, so the fading pictures are not reported as
    // bites. setEnable() turns both on again.
    _enable = false;
    if (!_foodSprites.empty() && getParent()) {
        // Only the first food picture decides where the burst appears, while the fade below covers
        // the pictures of both clips.
        eng::Sprite* food = _foodSprites.front().get();
        const eng::Size size = food->getContentSize();
        const eng::Vec2 middle = food->convertToWorldSpace({size.width / 2, size.height / 2});
        if (eng::ParticleSystem* crumbs = eng::ParticleSystem::create(particleFile)) {
            crumbs->setAutoRemoveOnFinish(true);
            crumbs->setPosition(getParent()->convertToNodeSpace(middle));
            getParent()->addChild(crumbs, kParticleZOrder);
        }
    }
    for (eng::ClippingNode* clip : {_foodClip, _downClip})
        for (eng::Node* picture : clip->getChildren())
            picture->runAction(eng::FadeOut::create(seconds));
}

void EatSprite::reset() {
    _maskLayer->removeAllChildren();
    _downMaskLayer->removeAllChildren();
    // This drops every callback scheduled on this node, not just the check. Scheduling it afresh
    // below starts a new interval, and the first tick after it takes the new whole from the food
    // without holes.
    unscheduleAllCallbacks();
    _totalCount = 0;
    _currentCount = 0;
    if (_checkEnable) scheduleCheck();
}

std::uint64_t EatSprite::calcute(const eng::Image* image) const {
    return EatMeasure::countVisible(image);
}

float EatSprite::getEatPercentage() const {
    if (_totalCount == 0) return 0.0f;
    return static_cast<float>(1.0 - static_cast<double>(_currentCount) / static_cast<double>(_totalCount));
}

void EatSprite::checkEatStatus(float) {
    if (!_enable) return;
    // As calcute() counts the picture drawn, without its copy.
    const std::uint64_t count = EatMeasure::countDrawn(getContentSize(), {this});
    if (_totalCount == 0) {
        // A blank first drawing is stored as 1, since 0 would mean that no whole has been taken
        // and could not be divided by.
        _totalCount = count == 0 ? 1 : count;
        return;
    }
    // The count covers both clips, so the pictures beneath weigh in too. With a whole of 800 and
    // 200 pixels now, getEatPercentage() gives 0.75.
    _currentCount = count;
    // A copy: the callback may clear or replace itself while it runs.
    if (std::function<void(float)> report = percentCallback) report(getEatPercentage());
}
