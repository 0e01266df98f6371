/*
 * Plays a picture series by cross-fading transparent children laid over the owner. setFrameFile
 * builds them, and they are attached there or in onAdd, whichever first finds an owner. start runs
 * the changeFrame timer; each tick advances _currentIndex and starts a fade that ends in
 * finishCheck, which winds everything up after the last picture. stop only pauses, so a later
 * start carries on.
 */
#include "common/components/TimerChangeComponent.h"

#include "engine/actions/ActionManager.h"
#include "engine/actions/Actions.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

DYN_IMPLEMENT_CLASS(TimerChangeComponent)

namespace {
const std::string kPictureName = "changing";
constexpr int kPictureZOrder = 1;
constexpr std::uint8_t kFadeInFrom = 100;
} // namespace

TimerChangeComponent* TimerChangeComponent::create() {
    return dynCreateWithInit<TimerChangeComponent>();
}

void TimerChangeComponent::onAdd() {
    ZoComponent::onAdd();
    placePictures();
}

void TimerChangeComponent::placePictures() {
    eng::Node* owner = getOwner();
    if (!owner) return;
    const eng::Size& size = owner->getContentSize();
    for (auto& p : _pictures) {
        // Both onAdd and setFrameFile come through here, so pictures already attached are passed
        // over.
        if (p->getParent()) continue;
        p->setPosition({size.width * 0.5f, size.height * 0.5f});
        owner->addChild(p, kPictureZOrder, kPictureName);
    }
}

void TimerChangeComponent::dropPictures() {
    for (auto& p : _pictures)
        p->removeFromParent();
    _pictures.clear();
}

void TimerChangeComponent::setFrameFile(const std::vector<std::string>& paths) {
    // Back to -1, since changeFrame increments before it shows: the first tick then lands on
    // picture 0.
    _currentIndex = -1;
    dropPictures();
    eng::TextureCache::getInstance()->preload(paths); // decoded side by side
    for (const std::string& path : paths) {
        // A picture that cannot be read keeps its place as an empty one: indices stay the paths'.
        eng::Sprite* picture = eng::Sprite::create(path);
        if (!picture) picture = eng::Sprite::create();
        picture->setName(kPictureName);
        picture->setOpacity(0);
        _pictures.emplace_back(picture);
    }
    placePictures();
}

void TimerChangeComponent::start() {
    // With three pictures nothing starts once the index is 2; with none, -1 >= -1 returns as well.
    if (!isEnabled() || _currentIndex >= static_cast<int>(_pictures.size()) - 1) return;
    playSound();
    // A timer paused by stop is still scheduled and is resumed; only a missing one is scheduled
    // with the current delay.
    if (isSchedule(zo_selector(TimerChangeComponent::changeFrame)))
        _scheduler->resumeTarget(timerTarget());
    else
        schedule(zo_selector(TimerChangeComponent::changeFrame), _delayPerUnit);
    if (getOwner()) eng::Director::getInstance()->getActionManager()->resumeTarget(getOwner());
}

void TimerChangeComponent::stop() {
    pauseSound();
    if (isSchedule(zo_selector(TimerChangeComponent::changeFrame))) _scheduler->pauseTarget(timerTarget());
    if (getOwner()) eng::Director::getInstance()->getActionManager()->pauseTarget(getOwner());
}

void TimerChangeComponent::changeFrame(float) {
    eng::Node* owner = getOwner();
    if (!owner || _pictures.empty()) return;
    // The pictures are children of the owner, so with cascading on they would vanish along with it
    // as it fades to 0.
    owner->setCascadeOpacityEnabled(false);
    ++_currentIndex;
    if (_currentIndex >= static_cast<int>(_pictures.size())) return;
    // The first picture has no predecessor to fade out; it replaces the owner's own image and its
    // other children, told apart by name.
    if (_currentIndex == 0) {
        for (eng::Node* child : std::vector<eng::Node*>(owner->getChildren()))
            if (child->getName() != kPictureName) child->runAction(eng::FadeTo::create(kFadeTime, 0));
        owner->runAction(eng::FadeTo::create(kFadeTime, 0));
    } else {
        _pictures[_currentIndex - 1]->runAction(eng::FadeTo::create(kFadeTime, 0));
    }
    eng::Node* next = _pictures[_currentIndex];
    next->setOpacity(kFadeInFrom);
    next->runAction(eng::Sequence::create(
        {eng::FadeTo::create(kFadeTime, 255), eng::CallFunc::create([this] { finishCheck(); })}));
    dispatcherEventWithData(FrameChange, DynAny(_currentIndex));
}

void TimerChangeComponent::finishCheck() {
    eng::Node* owner = getOwner();
    // The fade-in of each picture ends here, but only the last one passes: index 2 of three.
    if (!owner || _currentIndex != static_cast<int>(_pictures.size()) - 1) return;
    // A listener of the end event may detach this component, so it holds itself until the method
    // returns.
    eng::RefPtr<ZoComponent> keep(this);
    // With a single picture the owner's fade to 0 may still be running, and would work against the
    // opacity of 255 set below.
    owner->stopAllActions();
    unSchedule(zo_selector(TimerChangeComponent::changeFrame));
    // Only a sprite can take over the image; on another kind of node the pictures stay, the last
    // one still showing.
    if (auto* sprite = dynamic_cast<eng::Sprite*>(owner)) {
        if (auto* last = dynamic_cast<eng::Sprite*>(_pictures.back().get())) {
            if (last->getTexture()) {
                sprite->setSpriteFrame(last->getSpriteFrame());
            } else {
                // An empty last picture leaves the owner showing nothing, at its own size.
                const eng::Size size = sprite->getContentSize();
                sprite->setTexture(static_cast<eng::Texture*>(nullptr));
                sprite->setContentSize(size);
            }
        }
        dropPictures();
    }
    owner->setOpacity(255);
    stopSound();
    dispatcherEvent(FrameChangeeEnd);
}
