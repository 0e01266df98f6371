/*
 * Loads a scene document into a layer and routes the taps on its widgets. The set-up reads the
 * stored path, and load() swaps the old root and timeline for new ones; lookups, animations,
 * sounds and picture changes then work on that tree. Taps arrive through listeners that are put on
 * when the entry transition ends and taken off when the exit begins. One flag, _isChange, locks
 * touchBtn outside that time.
 */
#include "common/frame/StudioLayer.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioComponent.h"
#include "engine/audio/AudioEngine.h"
#include "engine/documents/SceneReader.h"
#include "engine/documents/Timeline.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"

#include "common/frame/NodeLookups.h"
#include "common/motion/NodeHelper.h"

DYN_IMPLEMENT_CLASS(StudioLayer)

const std::string StudioLayer::generalBtnSound = "sound/general/button_general.mp3";

using namespace eng;

StudioLayer* StudioLayer::create(const std::string& path) {
    // The path has to be stored before the set-up runs, because init() takes it from _file.
    return studioFinishCreate(new (std::nothrow) StudioLayer(), path);
}

StudioLayer* StudioLayer::createNoLayout(const std::string& path) {
    StudioLayer* layer = create(path);
    // The document is loaded a second time here, and load() throws away the stretched tree from
    // create().
    if (layer) layer->initWithFileNoLayout(path);
    return layer;
}

bool StudioLayer::init() {
    // The result is ignored on purpose of the line's own note, so callers must expect getRoot() to
    // be null.
    initWithFile(_file); // a document that cannot be loaded leaves an empty layer
    return true;
}

bool StudioLayer::initWithFile(const std::string& path) {
    return load(path, true);
}

bool StudioLayer::initWithFileNoLayout(const std::string& path) {
    return load(path, false);
}

bool StudioLayer::load(const std::string& path, bool layout) {
    _file = path;
    // The old timeline and tree go before anything can fail, so a failed or empty load leaves no
    // root instead of the previous document.
    _timeline = nullptr;
    if (_root) {
        _root->removeFromParent();
        _root = nullptr;
    }
    doc::SceneReader::purgeCache(); // a document loaded before is read afresh
    if (path.empty()) return false;
    Node* root =
        layout ? doc::SceneReader::createNodeWithVisibleSize(path) : doc::SceneReader::createNode(path);
    if (!root) return false;
    // With layout, the document is fitted to the visible size and the layer's size is left alone.
    if (!layout) setContentSize(root->getContentSize());
    addChild(root);
    _root = root;
    if (doc::Timeline* timeline = doc::SceneReader::createTimeline(path, root)) {
        _timeline = timeline;
        root->runAction(timeline);
        // Puts the nodes in the poses of frame 0 and holds them there until playAction.
        timeline->gotoFrameAndPause(0);
    }
    return true;
}

Node* StudioLayer::getNodeByName(const std::string& name) const {
    Node* node = findChildByNameRecursive(name);
    if (!node && !_owner.empty() && !isOptionalNode(name)) NodeLookups::record(name, _owner, _file);
    return node;
}

Node* StudioLayer::findNode(const std::string& name) const {
    return findChildByNameRecursive(name);
}

Vec2 StudioLayer::getPosinWord(const std::string& name) const {
    Node* node = getNodeByName(name);
    return node ? node->convertToWorldSpaceAR({0, 0}) : Vec2{0, 0};
}

void StudioLayer::playAction(const std::string& name, std::function<void()> callback, bool loop) {
    // Without a timeline the callback is dropped, never called: do not hang a step's progress on
    // it for a document that has no animation.
    if (!_timeline) return;
    if (callback) {
        _lastFrameCallback = std::move(callback);
        _timeline->setLastFrameCallFunc([this] {
            // Cleared at the first last frame, so a looping animation reports once, not on each
            // round.
            _timeline->clearLastFrameCallFunc();
            if (_lastFrameCallback) {
                // Moved out before the call, so that the callback may itself call playAction with
                // a new callback without it being overwritten here.
                auto fn = std::move(_lastFrameCallback);
                _lastFrameCallback = nullptr;
                fn();
            }
        });
    }
    _timeline->play(name, loop);
}

int StudioLayer::playNodeSound(const std::string& name) {
    Node* node = getNodeByName(name);
    Node* audioNode = node ? node->getChildByName("Audio") : nullptr;
    // Both the child node and its component go by the name "Audio"; if either is missing the
    // result is -1.
    auto* audio = audioNode ? dynamic_cast<AudioComponent*>(audioNode->getComponent("Audio")) : nullptr;
    return audio ? audio->play() : -1;
}

void StudioLayer::changeNode(const std::string& name, const std::string& picture) {
    Node* node = getNodeByName(name);
    if (!node || picture.empty()) return;
    // Files win over cached frames of the same name. When neither exists, the node keeps its
    // picture.
    if (FileUtils::getInstance().isFileExist(picture)) {
        if (auto* sprite = dynamic_cast<Sprite*>(node))
            sprite->setTexture(picture);
        else if (auto* image = dynamic_cast<ui::ImageView*>(node))
            image->loadTexture(picture);
        else if (auto* button = dynamic_cast<ui::Button*>(node))
            button->loadTextureNormal(picture), button->loadTexturePressed(picture);
        return;
    }
    // PLIST tells the widgets to take the name from the frame cache instead of from a file.
    if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(picture)) {
        if (auto* sprite = dynamic_cast<Sprite*>(node))
            sprite->setSpriteFrame(frame);
        else if (auto* image = dynamic_cast<ui::ImageView*>(node))
            image->loadTexture(picture, ui::Widget::TextureResType::PLIST);
        else if (auto* button = dynamic_cast<ui::Button*>(node)) {
            button->loadTextureNormal(picture, ui::Widget::TextureResType::PLIST);
            button->loadTexturePressed(picture, ui::Widget::TextureResType::PLIST);
        }
    }
}

void StudioLayer::changeNode(const std::string& name, Texture* texture) {
    Node* node = getNodeByName(name);
    if (!node || !texture) return;
    if (auto* sprite = dynamic_cast<Sprite*>(node)) {
        sprite->setTexture(texture);
        // A sprite that showed a part of a sheet would keep that part's rectangle, so it is set to
        // the whole texture.
        sprite->setTextureRect({0, 0, texture->getContentSize().width, texture->getContentSize().height});
    } else if (!texture->getPath().empty()) {
        // Widgets load by path, so the texture's path stands in for it; a texture made in memory
        // has none and changes nothing here.
        changeNode(name, texture->getPath());
    }
}

void StudioLayer::changeNode(const std::string& name, SpriteFrame* frame) {
    Node* node = getNodeByName(name);
    if (!node || !frame) return;
    if (auto* sprite = dynamic_cast<Sprite*>(node))
        sprite->setSpriteFrame(frame);
    else if (frame->getTexture())
        changeNode(name, frame->getTexture());
}

void StudioLayer::changeNode(const std::string& name, Sprite* picture) {
    if (!picture) return;
    if (picture->getSpriteFrame())
        changeNode(name, picture->getSpriteFrame());
    else
        changeNode(name, picture->getTexture());
}

void StudioLayer::registLisnter(Node* node) {
    // Covers the widgets in the tree at this moment; one added later needs its own call.
    NodeHelper::visitAllNode(node, [this](Node* n) {
        if (auto* widget = dynamic_cast<ui::Widget*>(n))
            widget->addTouchEventListener(
                [this](Ref* sender, ui::Widget::TouchEventType type) { touchBtn(sender, type); });
    });
}

void StudioLayer::removeLesner(Node* node) {
    NodeHelper::visitAllNode(node, [](Node* n) {
        if (auto* widget = dynamic_cast<ui::Widget*>(n)) widget->addTouchEventListener(nullptr);
    });
}

void StudioLayer::touchBtn(Ref* sender, ui::Widget::TouchEventType type) {
    auto* widget = dynamic_cast<ui::Widget*>(sender);
    if (_isChange || !widget) return;
    // Both references last until the end of this method, as the sound and the callback still use
    // the layer and the widget after clickBtn.
    RefPtr<StudioLayer> keep(this); // a handler may remove this layer
    RefPtr<ui::Widget> keepWidget(widget);
    const bool isButton = dynamic_cast<ui::Button*>(widget) != nullptr;
    if (type == ui::Widget::TouchEventType::BEGAN) {
        // Check boxes bounce like buttons, but the sound below is for buttons alone.
        if (isButton || dynamic_cast<ui::CheckBox*>(widget)) clickAction(widget);
    } else if (type == ui::Widget::TouchEventType::ENDED) {
        // The subclass hook comes first, then the sound, then the outside callback. The lock was
        // tested at the start, so a hook that sets it does not hold back the other two.
        clickBtn(widget);
        if (isButton) {
            Node* audioNode = widget->getChildByName("Audio");
            auto* audio =
                audioNode ? dynamic_cast<AudioComponent*>(audioNode->getComponent("Audio")) : nullptr;
            if (audio)
                audio->play();
            else
                AudioEngine::getInstance()->playEffect(generalBtnSound, false, 1.0f, 0.0f, 1.0f);
        }
        if (_clickCallback) _clickCallback(widget);
    }
}

void StudioLayer::clickAction(Node* node) {
    if (_clickAction != 1 || !node) return;
    // A quick second tap replaces the running bounce instead of adding another that would fight
    // over the scale.
    node->stopActionByTag(kPressBounceTag);
    // Begins by setting the scale to 1 and ends at 1 after about 0.7 s, so a node with another
    // scale in the document loses it.
    Action* bounce =
        Sequence::create(ScaleTo::create(0, 1.0f, 1.0f), ScaleTo::create(0.156, 1.0f, 0.8f),
                         ScaleTo::create(0.132, 0.8f, 1.0f), ScaleTo::create(0.12, 1.0f, 0.86f),
                         ScaleTo::create(0.108, 0.88f, 1.0f), ScaleTo::create(0.096, 1.0f, 0.89f),
                         ScaleTo::create(0.084, 1.0f, 1.0f));
    bounce->setTag(kPressBounceTag);
    node->runAction(bounce);
}

void StudioLayer::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    // Listeners are in place before the lock opens; a subclass that overrides this must call it,
    // or its taps stay dead.
    registLisnter(this);
    _isChange = false;
}

void StudioLayer::onExitTransitionDidStart() {
    Layer::onExitTransitionDidStart();
    // Locked first, so a touch still under way during the exit is ignored by touchBtn.
    _isChange = true;
    removeLesner(this);
}
