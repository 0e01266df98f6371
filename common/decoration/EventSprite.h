// A picture that reports touches through callbacks: began (its answer claims the
// touch), moved, ended over the picture, cancelled (released away from it or
// cancelled). Its one-by-one listener lives while the picture is on screen and is
// the same listener object each time, so a touch claimed before a re-parent goes on.
#pragma once

#include "engine/events/EventListener.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <functional>
#include <optional>
#include <string>

namespace Mip {

class EventSprite : public eng::Sprite {
public:
    using BeganCallback = std::function<bool(EventSprite* item, int tag, eng::Touch* touch)>;
    using TouchCallback = std::function<void(EventSprite* item, int tag, eng::Touch* touch)>;
    using BackCallback = std::function<void(EventSprite* item)>;

    // Each under automatic release; nothing when the picture cannot be loaded.
    static EventSprite* create(const std::string& path);
    static EventSprite* createWithSpriteFrame(eng::SpriteFrame* frame);
    static EventSprite* createWithTex(eng::Texture* texture);
    // The picture is decoded into a texture of its own, not kept in the texture cache.
    static EventSprite* createWithNoCache(const std::string& path);

    // Copied into the listener's enabled flag.
    void setEnable(bool enable);
    bool isEnable() const { return _enable; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return _swallow; }
    // While locked, moves are not reported (and a MoveSprite does not follow the finger).
    virtual void setLockMove(bool lock) { _lockMove = lock; }
    bool isLockMove() const { return _lockMove; }
    // Whether the item follows the finger now (an item strip then lets it be dragged out).
    virtual bool isRequsetMove() const { return false; }
    // Remembers where the item rests (the place a MoveSprite flies back to).
    virtual void savePosition() {}
    // Tells the item its touch was cancelled (a MoveSprite flies back).
    void cancelTouch(eng::Touch* touch) { touchCancelled(touch, nullptr); }
    // The touch lies in the item's own rectangle (0, 0, width, height).
    bool isContain(eng::Touch* touch) const;
    // Registers the listener with a fixed priority from now on, instead of the scene graph's.
    void setTouchProtity(int priority);
    void removeListener();
    void reAddListner();
    eng::EventListenerTouchOneByOne* getListener() const { return _listener.get(); }

    void setBeganCallback(BeganCallback callback) { _began = std::move(callback); }
    void setMovedCallback(TouchCallback callback) { _moved = std::move(callback); }
    void setEndedCallback(TouchCallback callback) { _ended = std::move(callback); }
    void setCancelledCallback(TouchCallback callback) { _cancelled = std::move(callback); }
    void setBackCallback(BackCallback callback) { _back = std::move(callback); }
    const BackCallback& getBackCallback() const { return _back; }

    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;

protected:
    EventSprite() = default;
    ~EventSprite() override;
    // The create functions of the item classes, given a new item: it shows the picture and is
    // under automatic release, or it is gone and nothing is returned when the picture cannot be had.
    template <class T> static T* fromFile(T* item, const std::string& path) {
        return finish(item, item->initWithFile(path));
    }
    template <class T> static T* fromFrame(T* item, eng::SpriteFrame* frame) {
        return finish(item, frame && item->initWithSpriteFrame(frame));
    }
    template <class T> static T* fromTexture(T* item, eng::Texture* texture) {
        return finish(item,
                      texture && item->initWithTexture(texture, {eng::Vec2{}, texture->getContentSize()}));
    }
    template <class T> static T* finish(T* item, bool shown) {
        if (!shown) {
            item->release();
            return nullptr;
        }
        item->autorelease();
        return item;
    }
    static eng::Texture* uncachedTexture(const std::string& path);

    virtual bool touchBegan(eng::Touch* touch, eng::Event* event);
    virtual void touchMoved(eng::Touch* touch, eng::Event* event);
    virtual void touchEnded(eng::Touch* touch, eng::Event* event);
    virtual void touchCancelled(eng::Touch* touch, eng::Event* event);
    void tell(const TouchCallback& callback, eng::Touch* touch);
    void tellBack();

    BeganCallback _began;
    TouchCallback _moved;
    TouchCallback _ended;
    TouchCallback _cancelled;
    BackCallback _back;
    eng::RefPtr<eng::EventListenerTouchOneByOne> _listener;
    bool _swallow = false;
    bool _enable = true;
    bool _lockMove = false;
    std::optional<int> _fixedPriority;
};

} // namespace Mip
