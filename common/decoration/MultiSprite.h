// A placed decoration the player handles with gestures: one finger moves it or, drawn in a
// curve, turns it (the first moves are sampled to tell which); two fingers turn and resize it
// within its scale limits. Every check point stays inside the limit area and the centre inside
// the move rectangle; a refused gesture leaves the item as it was. The EventSprite callbacks
// are not used.
#pragma once

#include "common/components/ZoPolygon.h"
#include "common/decoration/EventSprite.h"

#include <vector>

namespace Mip {

class MultiSprite : public EventSprite {
public:
    // Samples of a one-finger gesture held before it is classified, the summed turn of its
    // path (radians) from which it is a turn, and how near the centre (in half diagonals) a
    // finger starts a move at once.
    static constexpr int kSamples = 6;
    static constexpr float kTurnThreshold = 0.25f;
    static constexpr float kCentreShare = 0.2f;

    enum Mode { MODE_MOVE = 0, MODE_TURN = 1, MODE_UNCLASSIFIED = 2 };

    // Each under automatic release; the focus rect and the check polygon are the picture's
    // rectangle; nothing when the picture cannot be had.
    static MultiSprite* create(const std::string& path);
    static MultiSprite* createWithTex(eng::Texture* texture);
    static MultiSprite* createWithTex(eng::Texture* texture, const eng::Rect& rect);

    // Area in world coordinates every check point must stay inside (retained); none: no limit.
    virtual ZoPolygon* getLimit() const { return _limit.get(); }
    virtual void setLimit(ZoPolygon* limit) { _limit = limit; }
    // The check points, in the item's own coordinates (retained).
    virtual ZoPolygon* getPolygon() const { return _polygon.get(); }
    virtual void setPolygon(ZoPolygon* polygon) { _polygon = polygon; }
    virtual float getMaxScale() const { return _maxScale; }
    virtual void setMaxScale(float scale) { _maxScale = scale; }
    virtual float getMinScale() const { return _minScale; }
    virtual void setMinScale(float scale) { _minScale = scale; }

    // Where a first finger must land, in the item's own coordinates.
    void setFocusrect(const eng::Rect& rect) { _focusRect = rect; }
    // The world area the item's centre stays in while it moves.
    void setMoveRect(const eng::Rect& rect) { _moveRect = rect; }
    void setCenterPoint(const eng::Vec2& point) { _centerPoints.push_back(point); }
    // Back to the place, anchor and scale of the first touch, unturned.
    void resetSprite();

    // The gestures' effects, each refused as a whole when it would break a limit.
    void move(const eng::Vec2& delta);
    void rote(float angle);
    void scale(float delta);

    Mode getMode() const { return _mode; }
    int fingerCount() const { return static_cast<int>(_touches.size()); }
    const eng::Rect& getMoveRect() const { return _moveRect; }

protected:
    MultiSprite() = default;
    // The focus rect and the check polygon become the picture's rectangle.
    static MultiSprite* shaped(MultiSprite* item);

    bool touchBegan(eng::Touch* touch, eng::Event* event) override;
    void touchMoved(eng::Touch* touch, eng::Event* event) override;
    void touchEnded(eng::Touch* touch, eng::Event* event) override;
    void touchCancelled(eng::Touch* touch, eng::Event* event) override;

    void moveOneFinger(eng::Touch* touch);
    void classify(eng::Touch* touch);
    void turnOneFinger(eng::Touch* touch);
    void moveTwoFingers();
    void forget(eng::Touch* touch);
    bool isListed(const eng::Touch* touch) const;
    // Fingers whose end never reached the item (input switched off meanwhile) are let go.
    void dropEndedFingers();
    eng::Vec2 worldCentre() const;
    // The check points in world coordinates, as the item stands now.
    std::vector<eng::Vec2> worldCheckPoints() const;
    bool insideLimit(const std::vector<eng::Vec2>& worldPoints) const;

    eng::RefPtr<ZoPolygon> _limit;
    eng::RefPtr<ZoPolygon> _polygon;
    float _maxScale = 1.0f;
    float _minScale = 0.5f;
    eng::Rect _focusRect;
    eng::Rect _moveRect;
    std::vector<eng::RefPtr<eng::Touch>> _touches;
    std::vector<eng::Vec2> _initialState; // world position, anchor point
    std::vector<eng::Vec2> _centerPoints;
    eng::Vec2 _lastPoint;
    eng::Vec2 _lastVector;
    float _lastDistance = 0;
    float _initialScale = 1.0f;
    std::vector<eng::Vec2> _history;
    std::vector<eng::Vec2> _samples;
    Mode _mode = MODE_UNCLASSIFIED;
};

} // namespace Mip
