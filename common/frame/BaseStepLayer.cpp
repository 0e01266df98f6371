/*
 * Carries a screen from set-up to leaving. init and loadStudio settle which document the screen
 * shows and which node is its prompt, and the later steps look their nodes up by name in that
 * document, passing over those that are missing. onEnter fits the background and hides the listed
 * buttons. Once the entry transition is over, the back key and taps are connected, the buttons
 * slide in and the hint clock starts. Leaving stops the clock and the looping sound, and the
 * destructor does both again for a screen that goes another way.
 */
#include "common/frame/BaseStepLayer.h"

#include "common/frame/KeyBackEvent.h"
#include "common/motion/ActionHelper.h"
#include "common/motion/SoundPlayer.h"

#include "engine/actions/Actions.h"
#include "engine/base/TypeName.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"

#include <algorithm>

using namespace eng;

// A plain null pointer is set before the static initialisers of any file run, so insertBtnClick
// can be called from one of them and make the map then.
std::map<std::string, BaseStepLayer::BtnHandler>* BaseStepLayer::clickBtns = nullptr;
std::function<bool()> BaseStepLayer::keyBack;

void BaseStepLayer::insertBtnClick(const std::string& name, BtnHandler handler) {
    // An empty handler is dropped, so it can neither erase an entry nor leave one that fails when
    // called. A second handler for a name replaces the first.
    if (!handler) return;
    if (!clickBtns) clickBtns = new std::map<std::string, BtnHandler>();
    (*clickBtns)[name] = std::move(handler);
}

void BaseStepLayer::fitBackground(Node* bg) {
    if (!bg) return;
    const Size visible = Director::getInstance()->getVisibleSize();
    // Both scales come from the unscaled content size, so the second replaces the first instead of
    // multiplying it, and running this again gives the same result. An 800 x 500 picture in a 1200
    // x 600 area gets 1.2 for its height, then 1.5 for its width, and ends at 1200 x 750. A side
    // of zero is skipped, as it would be divided by.
    const Size size = bg->getContentSize();
    if (size.height > 0 && size.height < visible.height) bg->setScale(visible.height / size.height);
    if (size.width > 0 && size.width < visible.width) bg->setScale(visible.width / size.width);
}

BaseStepLayer::~BaseStepLayer() {
    // The watch's callbacks hold a bare pointer to this step, so it must leave the dispatcher
    // before the step is gone.
    if (_fingerWatch && Director::hasInstance())
        Director::getInstance()->getEventDispatcher()->removeEventListener(_fingerWatch.get());
    stopLoopSound();
}

void BaseStepLayer::stopLoopSound() {
    // -1 means that no loop is playing. Setting it again below makes a repeated call do nothing,
    // so leaving and destruction can both call this.
    if (_loopSoundId == -1) return;
    SoundPlayer::getInstance()->stopEffectLoop(_loopSoundId);
    _loopSoundId = -1;
}

bool BaseStepLayer::init() {
    if (!Layer::init()) return false;
    // A document exists here only if loadStudio ran before init. A later loadStudio can still
    // replace the hand with the "finger" of its document.
    if (Node* finger = _studioLayer ? _studioLayer->findNode("finger") : nullptr) {
        _prompt = finger;
    } else if (Sprite* hand = Sprite::create("hand.png")) {
        hand->setVisible(false);
        addChild(hand, 300);
        _prompt = hand;
    }
    return true;
}

std::string BaseStepLayer::className() const {
    return typeName(*this);
}

StudioLayer* BaseStepLayer::loadStudio(const std::string& file,
                                       std::initializer_list<std::string> optionalNodes) {
    StudioLayer* layer = StudioLayer::create(file);
    // The old document is removed only after the new one exists, so a failure leaves the screen as
    // it was.
    if (!layer) return nullptr;
    if (_studioLayer) _studioLayer->removeFromParent();
    _studioLayer = layer;
    layer->setOwner(className());
    layer->addOptionalNodes(optionalNodes);
    addChild(layer);
    if (Node* finger = layer->findNode("finger")) _prompt = finger;
    return layer;
}

bool BaseStepLayer::onBack() {
    return keyBack ? keyBack() : false;
}

// The hint itself is kept, which lets tickHint show it again later. Opacity and rotation go back
// to normal so that the next hint does not start from a half-finished fade or turn; position and
// scale stay as the last hint left them.
void BaseStepLayer::stopPrompt() {
    // The player got on (or the hint has shown again for its while): the clock starts again.
    _hintShows = false;
    _hintIdle = 0;
    _hintAgainLeft = 0;
    if (!_prompt) return;
    _prompt->stopAllActions();
    _prompt->setVisible(false);
    _prompt->setOpacity(255);
    _prompt->setRotation(0);
}

std::vector<Node*> BaseStepLayer::promptsShown() const {
    // A node shows only if it and all its ancestors are visible and have some opacity, so the walk
    // goes up to the root.
    auto shows = [](const Node* node) {
        for (; node; node = node->getParent())
            if (!node->isVisible() || node->getOpacity() == 0) return false;
        return true;
    };
    std::vector<Node*> shown;
    if (_prompt && shows(_prompt.get())) shown.push_back(_prompt.get());
    if (_studioLayer)
        for (const std::string& name : _hintNames)
            if (Node* hint = _studioLayer->findNode(name); hint && hint != _prompt && shows(hint))
                shown.push_back(hint);
    return shown;
}

void BaseStepLayer::changeHDPic(const std::string& name, const std::string& suffix) {
    const Size frame = Director::getInstance()->getOpenGLView().getFrameSize();
    if (std::max(frame.width, frame.height) < 2048 || !_studioLayer) return;
    auto* node = dynamic_cast<Sprite*>(_studioLayer->findNode(name));
    if (!node || !node->getTexture()) return;
    const std::string& path = node->getTexture()->getPath();
    // The suffix goes before the last dot: "bg.png" with "_h" gives "bg_h.png". A path without a
    // dot is left alone.
    const auto dot = path.rfind('.');
    if (dot == std::string::npos) return;
    const std::string hd = path.substr(0, dot) + suffix + path.substr(dot);
    if (!FileUtils::getInstance().isFileExist(hd)) return;
    if (Sprite* overlay = Sprite::create(hd)) {
        // Half scale lets a picture with twice the pixels cover the node exactly, such as 2048 x
        // 1536 over 1024 x 768. As a child it also follows the node's own scale.
        overlay->setScale(0.5f);
        const Size size = node->getContentSize();
        overlay->setPosition({size.width / 2, size.height / 2});
        node->addChild(overlay);
        // Covered by its overlay, the picture is not drawn: its pixels can go until it is.
        if (overlay->getTexture()->isOpaque()) node->getTexture()->releasePixels();
    }
}

void BaseStepLayer::setCommonSizes(std::initializer_list<const char*> names) {
    if (!_studioLayer) return;
    const Rect insets{15, 15, 11, 11};
    // The copy into a std::string makes the comparisons below compare text, not pointers.
    for (const std::string name : names) {
        Node* node = _studioLayer->findNode(name);
        if (!node) continue;
        if (name == "title") {
            node->setContentSize({235, 161});
            continue;
        }
        const bool eatAgain = name == "eat_again";
        if (!eatAgain && name != "btn_home" && name != "btn_more" && name != "btn_next" &&
            name != "btn_pre" && name != "btn_camer" && name != "btn_reset")
            continue;
        // Only a button is nine-sliced, but any node with one of these names gets the size.
        if (auto* button = dynamic_cast<ui::Button*>(node)) {
            button->setScale9Enabled(true);
            button->setCapInsets(insets);
        }
        node->setContentSize(eatAgain ? Size{235, 161} : Size{73, 73});
    }
}

void BaseStepLayer::addParticleAt(const std::string& file, Vec2 world) {
    ParticleSystem* burst = ParticleSystem::create(file);
    if (!burst) return;
    burst->setAutoRemoveOnFinish(true);
    burst->setPosition(convertToNodeSpace(world));
    addChild(burst);
}

Vec2 BaseStepLayer::promptPlace(Vec2 world) const {
    if (!_prompt) return world;
    // The whole hand stays on screen: a point too near an edge moves in by what would be cut.
    const Size size = _prompt->getContentSize();
    // The corners are measured from the anchor in world space, so the hand's present scale and
    // rotation count. Starting from 0 keeps the anchor itself on screen too. If the hand reaches
    // 30 left and 70 right of it on a screen from 0 to 1000, x may run from 30 to 930: 980 becomes
    // 930 and 10 becomes 30.
    const Vec2 at = _prompt->convertToWorldSpace(_prompt->getAnchorPointInPoints());
    float left = 0, right = 0, bottom = 0, top = 0;
    for (Vec2 corner :
         {Vec2{0, 0}, Vec2{size.width, 0}, Vec2{0, size.height}, Vec2{size.width, size.height}}) {
        const Vec2 off = _prompt->convertToWorldSpace(corner) - at;
        left = std::min(left, off.x), right = std::max(right, off.x);
        bottom = std::min(bottom, off.y), top = std::max(top, off.y);
    }
    const Director* director = Director::getInstance();
    const Rect frame(director->getVisibleOrigin(), director->getVisibleSize());
    // A hand larger than the screen makes lo exceed hi, which std::clamp does not allow; the value
    // then stays unchanged.
    auto inside = [](float v, float lo, float hi) { return lo <= hi ? std::clamp(v, lo, hi) : v; };
    world.x = inside(world.x, frame.getMinX() - left, frame.getMaxX() - right);
    world.y = inside(world.y, frame.getMinY() - bottom, frame.getMaxY() - top);
    Node* parent = _prompt->getParent();
    return parent ? parent->convertToNodeSpace(world) : world;
}

void BaseStepLayer::onEnter() {
    Layer::onEnter();
    changeHDPic("bg", "_h");
    if (!_studioLayer) return;
    fitBackground(_studioLayer->findNode("bg"));
    for (const std::string& name : _btnNames)
        if (Node* button = _studioLayer->findNode(name)) button->setVisible(false);
}

void BaseStepLayer::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    // By now this screen holds its own pictures, so those it shares with the screen before it stay
    // in the cache.
    TextureCache::getInstance()->removeUnusedTextures();
    KeyBackEvent::getInstance()->addBackEvent([this] { return onBack(); }, this);
    // A click callback that is already set stays, and taps then do not pass through the lookup
    // below. The shared map is read at each tap, so handlers inserted later count as well.
    if (_studioLayer && !_studioLayer->hasClickCallback()) {
        _studioLayer->setClickCallback([this](ui::Widget* widget) {
            if (clickBtns) {
                auto it = clickBtns->find(widget->getName());
                if (it != clickBtns->end()) {
                    BtnHandler handler = it->second; // the handler may replace the map entry
                    handler(widget);
                    return;
                }
            }
            touchEnd(widget);
        });
    }
    showButtons();
    animateNextButton();
    startHintClock();
}

void BaseStepLayer::showButtons() {
    if (!_studioLayer) return;
    const float halfWidth = Director::getInstance()->getVisibleSize().width / 2;
    int k = 0;
    for (const std::string& name : _btnNames) {
        Node* button = _studioLayer->findNode(name);
        if (!button) continue; // a missing button takes no delay slot
        // A button exactly in the middle counts as left: at a width of 1000, x = 500 takes
        // SHOW_LEFT and 501 takes SHOW_RIGHT.
        const int direction = button->convertToWorldSpaceAR({0, 0}).x <= halfWidth ? ActionHelper::SHOW_LEFT
                                                                                   : ActionHelper::SHOW_RIGHT;
        auto slide = [button, direction] {
            ActionHelper::showBackInOut(button, button->getPosition(), direction, nullptr, 1.1f);
            button->setVisible(true);
        };
        // The first button found starts at once and the following ones 0.15 s apart: 0, 0.15, 0.3.
        // If the second of three is missing, the third starts at 0.15.
        if (k == 0)
            slide();
        else
            ActionHelper::delayFunc(0.15f * k, button, slide);
        ++k;
    }
}

void BaseStepLayer::animateNextButton() {
    if (!_studioLayer) return;
    if (Node* light = _studioLayer->findNode("btn_next_light")) {
        light->stopAllActions();
        light->runAction(RepeatForever::create(RotateBy::create(1, 90)));
    }
    if (Node* next = _studioLayer->findNode("btn_next")) {
        const float s = next->getScale();
        // Stopping the old actions first keeps a repeated call from running two pulses at once.
        next->stopAllActions();
        next->setRotation(0);
        next->setScale(s);
        // One round lasts 3.15 s: 2 s of rest, then 1.15 s in which the scale goes from s to s +
        // 0.1 and back. The easing spans both scalings together, so the growth is quick and the
        // return slows towards its end.
        next->runAction(RepeatForever::create(Sequence::create(
            DelayTime::create(2), EaseExponentialOut::create(Sequence::create(ScaleTo::create(0.65, s + 0.1f),
                                                                              ScaleTo::create(0.5, s))))));
    }
}

void BaseStepLayer::sizeStandardButtons() {
    if (!_studioLayer) return;
    const Rect insets{15, 15, 11, 11};
    auto size = [&](const char* name, Size fixed) {
        // Unlike setCommonSizes, this resizes a node only if it is a ui::Button, and it leaves
        // "btn_reset" alone.
        if (auto* button = dynamic_cast<ui::Button*>(_studioLayer->findNode(name))) {
            button->setScale9Enabled(true);
            button->setCapInsets(insets);
            button->setContentSize(fixed);
        }
    };
    for (const char* name : {"btn_home", "btn_more", "btn_next", "btn_pre", "btn_camer"})
        size(name, {73, 73});
    size("eat_again", {235, 161});
    if (Node* title = _studioLayer->findNode("title")) title->setContentSize({235, 161});
}

void BaseStepLayer::onExitTransitionDidStart() {
    Layer::onExitTransitionDidStart();
    // Done as the leaving transition starts, so the finger watch does not count touches during it.
    // startHintClock adds the same listener again if the screen is entered once more.
    stopHintClock();
    stopLoopSound();
}

void BaseStepLayer::onExit() {
    Layer::onExit();
}
