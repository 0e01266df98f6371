// A grain falls to (x, rest) where x lies among the occupied columns, kept 10 columns from the
// left edge and 12 from the right, and rest is at most 119 below the surface and never below
// the lowest opaque pixel. A silhouette too narrow for that, or none, makes no grain.
#include "common/decoration/AddSprinkle.h"

#include "common/decoration/PicHelp.h"
#include "common/eating/MergedPictures.h"

#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"

#include <algorithm>
#include <map>

using namespace eng;

AddSprinkle* AddSprinkle::create() {
    auto* node = new (std::nothrow) AddSprinkle();
    if (!node) return nullptr;
    if (!node->init()) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool AddSprinkle::init() {
    if (!Node::init()) return false;
    _enable = true;
    _swallow = false;
    _listener = nullptr;
    touchEndCallback = nullptr;
    return true;
}

void AddSprinkle::setEnable(bool enable) {
    _enable = enable;
    if (_listener) _listener->setEnabled(enable);
}

void AddSprinkle::setSwallowTouches(bool swallow) {
    _swallow = swallow;
    if (_listener) _listener->setSwallowTouches(swallow);
}

// The listener lasts from here to onExit and starts from the stored settings. Its handlers capture
// this, so it must not stay in the dispatcher after the node.
void AddSprinkle::onEnter() {
    Node::onEnter();
    if (_listener) return;
    _listener = EventListenerTouchOneByOne::create();
    _listener->setSwallowTouches(_swallow);
    _listener->setEnabled(_enable);
    _listener->onTouchBegan = [this](Touch* touch, Event*) { return accepts(touch); };
    _listener->onTouchEnded = [this](Touch* touch, Event*) {
        // The end is tested again, so a finger that slid out of the area makes nothing.
        if (!accepts(touch)) return;
        RefPtr<AddSprinkle> keep(this); // the callback may take the shaker away
        if (touchEndCallback) touchEndCallback(touch);
        // The callback may have detached this node, and without a parent there is no space to
        // convert into.
        if (getParent()) sprinkleAt(getParent()->convertToNodeSpace(touch->getLocation()).y);
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(_listener.get(),
                                                                                          this);
}

void AddSprinkle::onExit() {
    if (_listener) Director::getInstance()->getEventDispatcher()->removeEventListener(_listener.get());
    _listener = nullptr;
    Node::onExit();
}

// ---- measuring ------------------------------------------------------------------------------

void AddSprinkle::caculatePos() {
    if (getParent()) caculatePos(getParent()->getContentSize());
}

void AddSprinkle::caculatePos(const Size& size) {
    _size = size;
    Node* parent = getParent();
    if (!parent) return;
    RenderTexture* picture = RenderTexture::create(
        static_cast<int>(size.width), static_cast<int>(size.height), RenderTexture::PixelFormat::RGBA8888,
        RenderTexture::DepthStencilFormat::Depth24Stencil8);
    if (!picture) {
        // Empty columns make sprinkleAt return early, so a failed picture cannot leave
        // measurements of an older size in use.
        _tops.clear();
        _bottoms.clear();
        return;
    }
    // The parent is moved to the origin while it is drawn, so that its lower left corner falls on
    // the picture's corner and column numbers start at its left edge. Its own anchor and position
    // must be put back afterwards.
    const Vec2 anchor = parent->getAnchorPoint(), position = parent->getPosition();
    parent->setAnchorPoint({0, 0});
    parent->setPosition(0, 0);
    picture->begin();
    picture->drawNode(parent);
    picture->end();
    parent->setAnchorPoint(anchor);
    parent->setPosition(position);
    PicHelp::caluteImage(picture, _tops, _bottoms);
}

// ---- taps -----------------------------------------------------------------------------------

Rect AddSprinkle::touchArea() const {
    Node* parent = getParent();
    if (!parent) return Rect();
    const Size p = parent->getContentSize();
    Director* director = Director::getInstance();
    const Vec2 screenTop = director->getVisibleOrigin() +
                           Vec2{director->getVisibleSize().width, director->getVisibleSize().height};
    const float top = parent->convertToNodeSpace(screenTop).y;
    // With a parent and a measured size of 200 by 300 and the screen top at 500 in the parent's
    // space, this gives x 0, y 0, width 200, height 500.
    return Rect((p.width - _size.width) / 2, (p.height - _size.height) / 2, _size.width, top);
}

bool AddSprinkle::accepts(Touch* touch) const {
    // Without grain pictures the touch is left unclaimed for other listeners.
    if (!getParent() || _sprinklePaths.empty()) return false;
    return touchArea().containsPoint(getParent()->convertToNodeSpace(touch->getLocation()));
}

bool AddSprinkle::occupiedColumns(int& left, int& right) const {
    const int columns = static_cast<int>(_tops.size());
    auto occupied = [this](int x) { return _tops[x] != 0 || _bottoms[x] != 0; };
    left = kEdgeColumns;
    right = columns - 1;
    bool any = false;
    for (int x = 0; x < columns; ++x)
        if (occupied(x)) {
            left = x + kEdgeColumns;
            any = true;
            break;
        }
    for (int x = columns - 1; x >= 0; --x)
        if (occupied(x)) {
            right = x;
            break;
        }
    return any;
}

// The surface is the column's top, or the tap's height if that is lower. With top 300 and bottom
// 100 a grain rests at 181 to 300; with bottom 250 it rests at 250 to 299. A tap at or below the
// lowest pixel leaves no range to draw from, so the bottom is returned, and sprinkleAt drops the
// grain when that lies above its start.
int AddSprinkle::restingHeight(int column, int start) const {
    const int top = std::min(_tops[column], start);
    const int bottom = _bottoms[column];
    if (bottom >= top) return bottom;
    if (bottom < top - (kSinkDepth - 1)) return top - eng::Random::below(kSinkDepth);
    return bottom + eng::Random::below(top - bottom);
}

Node* AddSprinkle::makeGrain() const {
    const std::string& path = _sprinklePaths[eng::Random::below(static_cast<int>(_sprinklePaths.size()))];
    // A loaded sprite frame wins over a file of the same name. The result may be null, which the
    // caller checks.
    if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(path))
        return Sprite::createWithSpriteFrame(frame);
    return Sprite::create(path);
}

void AddSprinkle::sprinkleAt(float y) {
    if (_sprinklePaths.empty()) return;
    int left = 0, right = 0;
    // The grains land 10 columns inside the left edge to 12 inside the right: without a
    // silhouette, or with one narrower than that, there is nothing for them to land on.
    if (!occupiedColumns(left, right)) return;
    // left already has its 10 columns added. With columns 0 to 99 occupied, left is 10 and right
    // 99, so span is 78 and x runs from 10 to 87.
    const int span = right - left - (kEdgeColumns + 1);
    if (span <= 0) return;
    const int start = static_cast<int>(y);
    std::map<int, RefPtr<Node>> byRest; // ascending resting height; a repeated height is dropped
    for (int i = 0; i < kGrainsPerTap; ++i) {
        Node* grain = makeGrain();
        if (!grain) continue;
        grain->setRotation(static_cast<float>(eng::Random::below(360)));
        grain->setScale(0.6f + static_cast<float>(eng::Random::below(4)) * 0.1f);
        const int x = left + eng::Random::below(span);
        grain->setPosition(static_cast<float>(x), static_cast<float>(start));
        grain->setVisible(false);
        byRest.emplace(restingHeight(x, start), grain);
    }
    int k = 0;
    // Going up from the lowest grain means higher ones are added later and drawn over it. Four
    // grains share a wave: the first four fall at once, the other two 0.15 seconds later, and a
    // skipped grain still takes its place in the count.
    for (auto& [rest, grain] : byRest) {
        const int wave = k++ / 4;
        if (rest > start) continue; // it would rest above where it starts
        addChild(grain.get());
        grain->runAction(Sequence::create(
            DelayTime::create(wave * kWaveDelay), Show::create(),
            EaseIn::create(MoveTo::create(kFallSeconds, {grain->getPositionX(), static_cast<float>(rest)}),
                           kFallRate),
            CallFunc::create([this, landed = grain.get()] { settle(landed); })));
    }
}

// ---- the settled grains ---------------------------------------------------------------------

void AddSprinkle::settle(Node* grain) {
    // With the limit at 60 the 61st loose grain asks for the merge. Grains landing before it runs
    // find it scheduled and only join the list.
    _settled.emplace_back(grain);
    // Not from inside the grain's own action: the merge takes the grain away.
    if (_settled.size() > _mostLoose && !isScheduled("sprinkle.merge"))
        scheduleOnce([this](float) { mergeSettled(); }, 0.0f, "sprinkle.merge");
}

void AddSprinkle::mergeSettled() {
    std::vector<Node*> pieces;
    // The old merged picture goes in first so the newer grains are drawn over it. The parent test
    // leaves out pieces that were taken off this node in the meantime.
    if (_merged && _merged->getParent() == this) pieces.push_back(_merged.get());
    for (const RefPtr<Node>& grain : _settled)
        if (grain->getParent() == this) pieces.push_back(grain.get());
    // Below every grain still falling: those land on top of what has settled.
    if (Sprite* merged = MergedPictures::merge(pieces, -1)) {
        // The list is cleared only on success: after a failed merge the grains stay in it, and the
        // next one to land tries again.
        _merged = merged;
        _settled.clear();
    }
}
