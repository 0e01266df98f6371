// A layer holding one loaded scene document: finds its nodes by name, plays
// the document's named timeline animations and node sounds, swaps pictures,
// and turns widget taps into a press bounce, a button sound and one click
// callback. Input stays locked until the entry transition has finished.
#pragma once

#include "common/registry/DynObject.h"

#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"

#include <functional>
#include <initializer_list>
#include <set>
#include <string>

namespace eng {
class Sprite;
class SpriteFrame;
class Texture;
namespace doc {
class Timeline;
}
} // namespace eng

using CLICK_BUTTON_ACTION = int;

class StudioLayer : public eng::Layer, public DynObject {
    DYN_DECLARE_CLASS(StudioLayer)

public:
    static const std::string generalBtnSound;
    static constexpr int kPressBounceTag = 521;

    static StudioLayer* create(const std::string& path);
    // As create, then loaded again without layout: the layer takes the document's own size.
    static StudioLayer* createNoLayout(const std::string& path);

    virtual bool getIsChange() const { return _isChange; }
    virtual void setIsChange(bool locked) { _isChange = locked; }
    virtual CLICK_BUTTON_ACTION getClickAction() const { return _clickAction; }
    virtual void setClickAction(CLICK_BUTTON_ACTION action) { _clickAction = action; }
    virtual void touchBtn(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    // Loads the document stretched to the visible size; false when it cannot be loaded.
    virtual bool initWithFile(const std::string& path);
    virtual bool initWithFileNoLayout(const std::string& path);
    // Hook for subclasses: a completed tap on a widget of the tree.
    virtual void clickBtn(eng::ui::Widget* widget) {}

    // First node of that name, depth first through the whole layer. A miss is recorded as
    // unexpected (NodeLookups) when the layer has an owner and the name is not optional for it.
    eng::Node* getNodeByName(const std::string& name) const;
    // The same lookup for names that may be absent: never recorded.
    eng::Node* findNode(const std::string& name) const;
    // The screen class that looks nodes up in this layer; misses are recorded only with an owner.
    void setOwner(std::string owner) { _owner = std::move(owner); }
    const std::string& getOwner() const { return _owner; }
    // Names that may be missing from the document.
    void addOptionalNodes(std::initializer_list<std::string> names) { _optional.insert(names); }
    bool isOptionalNode(const std::string& name) const { return _optional.count(name) != 0; }
    template <class T> T* getNodeByName(const std::string& name) const {
        return dynamic_cast<T*>(getNodeByName(name));
    }
    // World position of the named node's anchor point; (0, 0) when absent.
    eng::Vec2 getPosinWord(const std::string& name) const;
    void playAction(const std::string& name, std::function<void()> callback = nullptr, bool loop = false);
    // Plays the sound of the node's "Audio" child; the effect id, or -1.
    int playNodeSound(const std::string& name);
    // A path names a file when one exists there, else a frame of the frame cache.
    void changeNode(const std::string& name, const std::string& picture);
    void changeNode(const std::string& name, eng::Texture* texture);
    void changeNode(const std::string& name, eng::SpriteFrame* frame);
    void changeNode(const std::string& name, eng::Sprite* sprite);
    void registLisnter(eng::Node* node);
    void removeLesner(eng::Node* node);
    // The press bounce, when the click action is 1.
    void clickAction(eng::Node* node);

    eng::Node* getRoot() const { return _root; }
    eng::doc::Timeline* getAction() const { return _timeline.get(); }
    const std::string& getFile() const { return _file; }
    void setClickCallback(std::function<void(eng::ui::Widget*)> callback) {
        _clickCallback = std::move(callback);
    }
    bool hasClickCallback() const { return static_cast<bool>(_clickCallback); }

    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;

    // The set-up: the engine's layer set-up, then the document stored with setFile, if any.
    bool init() override;
    // Where `create` keeps the path for the set-up.
    void setFile(const std::string& path) { _file = path; }

protected:
    StudioLayer() = default;
    bool load(const std::string& path, bool layout);

    bool _isChange = true;
    CLICK_BUTTON_ACTION _clickAction = 1;
    std::function<void()> _lastFrameCallback;
    eng::Node* _root = nullptr; // a child of this layer
    eng::RefPtr<eng::doc::Timeline> _timeline;
    std::string _file;
    std::function<void(eng::ui::Widget*)> _clickCallback;
    std::string _owner;
    std::set<std::string> _optional;
};

// Runs a freshly allocated layer's set-up with its document path stored first.
template <class T> T* studioFinishCreate(T* layer, const std::string& path) {
    if (!layer) return nullptr;
    layer->setFile(path);
    return dynFinishCreate(layer);
}
