// One finger: unclassified until it has moved six times (a start near the centre is a move at
// once), then a move (which catches up the way since the first sample) or a turn about the
// item's centre. Two fingers: the change of their distance resizes, the change of their
// direction turns; they never move the item.
#include "common/decoration/MultiSprite.h"

#include "common/components/PolygonHelp.h"

#include "engine/scene/Director.h"

#include <algorithm>
#include <cmath>

namespace Mip {
namespace {

constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kPi = 3.1415925f; // as the two-finger turn converts its angle

// Counter-clockwise positive, in radians.
float signedAngle(eng::Vec2 from, eng::Vec2 to) {
    // The lengths need not be 1, since atan2 uses only the ratio: (1, 0) to (0, 5) gives a quarter
    // turn. A zero vector gives 0.
    return std::atan2(from.cross(to), from.dot(to));
}

eng::Vec2 rectCentre(const eng::Size& size) {
    return {size.width / 2, size.height / 2};
}

} // namespace

MultiSprite* MultiSprite::create(const std::string& path) {
    return shaped(fromFile(new MultiSprite(), path));
}

MultiSprite* MultiSprite::createWithTex(eng::Texture* texture) {
    return shaped(fromTexture(new MultiSprite(), texture));
}

MultiSprite* MultiSprite::createWithTex(eng::Texture* texture, const eng::Rect& rect) {
    auto* item = new MultiSprite();
    return shaped(finish(item, texture && item->initWithTexture(texture, rect)));
}

// Finishes a new item once its picture has set the content size, from which the touch area and the
// check outline are taken. The move area starts as the whole window. A failed creation passes
// through as null.
MultiSprite* MultiSprite::shaped(MultiSprite* item) {
    if (!item) return nullptr;
    const eng::Size size = item->getContentSize();
    item->_focusRect = eng::Rect(0, 0, size.width, size.height);
    item->_polygon = ZoRect::create(item->_focusRect);
    item->_moveRect = eng::Rect(eng::Vec2{}, eng::Director::getInstance()->getWinSize());
    return item;
}

// ---- touches -----------------------------------------------------------------------------

bool MultiSprite::isListed(const eng::Touch* touch) const {
    return std::any_of(_touches.begin(), _touches.end(),
                       [touch](const eng::RefPtr<eng::Touch>& t) { return t.get() == touch; });
}

// Forgets fingers the listener no longer claims, whose end may not have reached this item. Left in
// the list, such a finger would make the next single touch count as the second of a pair.
void MultiSprite::dropEndedFingers() {
    if (!_listener) return;
    std::erase_if(_touches,
                  [this](const eng::RefPtr<eng::Touch>& t) { return !_listener->isClaiming(t.get()); });
}

bool MultiSprite::touchBegan(eng::Touch* touch, eng::Event*) {
    dropEndedFingers();
    // Tested in the item's own space, so the touch area turns and scales with the picture.
    const bool inFocus = _focusRect.containsPoint(convertToNodeSpace(touch->getLocation()));
    // Only the first finger has to hit the item; the second may land anywhere.
    if (!inFocus && _touches.empty()) return false;
    if (_touches.size() < 2) {
        if (!isListed(touch)) _touches.emplace_back(touch);
        if (_touches.size() == 1) {
            // Filled at the first touch and kept through later ones, so resetSprite goes back to
            // the state before the first gesture, not the latest.
            if (_initialState.empty()) {
                _initialState = {convertToWorldSpace(getAnchorPointInPoints()), getAnchorPoint()};
                _initialScale = getScale();
            }
            _lastPoint = touch->getLocation();
            _history = {_lastPoint};
            _mode = MODE_UNCLASSIFIED;
            _samples.clear();
        } else {
            const eng::Vec2 a = _touches[0]->getLocation(), b = _touches[1]->getLocation();
            // The pair's distance and direction are recorded here, so that the first two-finger
            // move measures only what changed since the second finger landed.
            _lastPoint = (a + b) * 0.5f;
            _lastDistance = a.distance(b);
            _lastVector = a - b;
        }
    }
    return true; // a third finger is claimed too, and changes nothing
}

void MultiSprite::touchMoved(eng::Touch* touch, eng::Event*) {
    // A claimed third finger is not in the list, and its moves end here.
    if (!isListed(touch)) return;
    if (_touches.size() == 1)
        moveOneFinger(touch);
    else
        moveTwoFingers();
}

void MultiSprite::touchEnded(eng::Touch* touch, eng::Event*) {
    forget(touch);
}

void MultiSprite::touchCancelled(eng::Touch* touch, eng::Event*) {
    forget(touch);
}

void MultiSprite::forget(eng::Touch* touch) {
    std::erase_if(_touches, [touch](const eng::RefPtr<eng::Touch>& t) { return t.get() == touch; });
    // The reference goes back from the midpoint to the finger that is left. With fingers at x =
    // 100 and x = 200 the midpoint is 150, and the item would otherwise jump by 50 on the next
    // move.
    if (_touches.size() == 1)
        _lastPoint = _touches[0]->getLocation();
    else if (_touches.empty())
        _history.clear();
}

// ---- one finger ---------------------------------------------------------------------------

void MultiSprite::moveOneFinger(eng::Touch* touch) {
    const eng::Vec2 location = touch->getLocation();
    // Taken before _lastPoint is overwritten, as the move below needs the way since the last
    // event.
    const eng::Vec2 previous = _lastPoint;
    _lastPoint = location;
    _history.push_back(location);
    switch (_mode) {
    case MODE_UNCLASSIFIED:
        classify(touch);
        break;
    case MODE_TURN:
        // Turning uses the touch's own previous location, so the way covered while classifying is
        // not made up.
        _samples.clear();
        turnOneFinger(touch);
        break;
    case MODE_MOVE:
        // Samples are present only on the first move after the classification. If the first sample
        // was at x = 100 and the finger is now at 130, the item moves by 30; later moves use the
        // last event's point.
        move(location - (_samples.empty() ? previous : _samples.front()));
        _samples.clear();
        break;
    }
}

// The item stays put while the gesture is being told, and on the move that tells it.
void MultiSprite::classify(eng::Touch* touch) {
    const eng::Vec2 location = touch->getLocation();
    if (_samples.empty()) {
        // The distance is taken in the item's space as a share of the half diagonal: for a 60 x 80
        // item that is 50, so a finger 10 from the centre gives 0.2. Only the first sample is
        // tested.
        const eng::Vec2 half = rectCentre(getContentSize());
        const float halfLength = half.length();
        const float fromCentre = convertToNodeSpace(location).distance(half);
        if (halfLength > 0 && fromCentre / halfLength < kCentreShare) _mode = MODE_MOVE;
    }
    if (static_cast<int>(_samples.size()) < kSamples) {
        // Stored even when the mode has just become a move, since that sample is where the
        // catch-up starts.
        _samples.push_back(location);
        return;
    }
    float turned = 0;
    // Adds the angles between neighbouring pieces of the path; four samples would make three
    // pieces and two angles. The signs are kept, so a shaky straight line cancels out (0.3 and
    // -0.3) while an arc adds up.
    for (int k = 1; k <= kSamples - 2; ++k) {
        const eng::Vec2 v = _samples[k] - _samples[k - 1];
        const eng::Vec2 next = _samples[k + 1] - _samples[k];
        turned += signedAngle(next, v);
    }
    _mode = std::fabs(turned) >= kTurnThreshold ? MODE_TURN : MODE_MOVE;
}

void MultiSprite::turnOneFinger(eng::Touch* touch) {
    const eng::Vec2 centre = worldCentre();
    const eng::Vec2 a = touch->getPreviousLocation() - centre;
    const eng::Vec2 b = touch->getLocation() - centre;
    // The minus turns a counter-clockwise angle into the node's clockwise rotation: a finger going
    // from the right of the centre to above it passes -90.
    rote(-signedAngle(a, b) * kDegreesPerRadian);
}

// ---- two fingers --------------------------------------------------------------------------

void MultiSprite::moveTwoFingers() {
    const eng::Vec2 a = _touches[0]->getLocation(), b = _touches[1]->getLocation();
    _lastPoint = (a + b) * 0.5f;
    const float distance = a.distance(b);
    const float change = distance - _lastDistance;
    // The baselines are updated even if the turn or the resize is refused below, so a refused
    // change is not made up later.
    _lastDistance = distance;
    const eng::Vec2 v = a - b;
    float turn = 0;
    const float lengths = v.length() * _lastVector.length();
    // Two fingers on the same point have no direction, and the division would be by zero.
    if (lengths > 0) {
        // Rounding can push the quotient just past 1, for which acos gives no number.
        const float cosine = std::clamp(v.dot(_lastVector) / lengths, -1.0f, 1.0f);
        turn = std::acos(cosine) * 180 / kPi;
        // acos has no sign, so the cross product supplies it: from (1, 0) to (0, 1) it is -1, and
        // the turn becomes -90, counter-clockwise on screen.
        if (v.cross(_lastVector) < 0) turn = -turn;
    }
    _lastVector = v;
    // The turn is applied before the resize, so the limit check in scale sees the outline as
    // already turned.
    rote(turn);
    scale(change);
}

// ---- the gestures' effects -----------------------------------------------------------------

eng::Vec2 MultiSprite::worldCentre() const {
    return convertToWorldSpace(rectCentre(getContentSize()));
}

// The outline is kept in the item's space and converted on each call, so it carries the current
// position, rotation and scale.
std::vector<eng::Vec2> MultiSprite::worldCheckPoints() const {
    std::vector<eng::Vec2> points;
    if (_polygon)
        for (const eng::Vec2& p : _polygon->getPolygonPoits())
            points.push_back(convertToWorldSpace(p));
    return points;
}

// Only the given points are tested, not the edges between them. An empty list passes, as does an
// item without a limit.
bool MultiSprite::insideLimit(const std::vector<eng::Vec2>& worldPoints) const {
    if (!_limit) return true;
    const std::vector<eng::Vec2>& area = _limit->getPolygonPoits();
    return std::all_of(worldPoints.begin(), worldPoints.end(),
                       [&area](const eng::Vec2& p) { return PolygonHelp::isPointInPolygon(p, area); });
}

void MultiSprite::rote(float angle) {
    if (_limit) {
        // A node's rotation is clockwise, so the points turn by -angle counter-clockwise.
        const eng::Vec2 centre = worldCentre();
        const float radians = -angle / kDegreesPerRadian;
        std::vector<eng::Vec2> turned;
        for (const eng::Vec2& p : worldCheckPoints())
            turned.push_back(centre + (p - centre).rotated(radians));
        // The turned points are worked out beforehand, so a refused turn leaves the item
        // untouched; it is dropped whole, not cut down to what would fit.
        if (!insideLimit(turned)) return;
    }
    setRotation(getRotation() + angle);
}

void MultiSprite::scale(float delta) {
    const float diagonal = rectCentre(getContentSize()).length() * 2;
    if (diagonal <= 0) return;
    const float old = getScale();
    // The diagonal is that of the unscaled picture: for 60 x 80 it is 100, so fingers moving 20
    // further apart take the scale from 1 to 1.2.
    const float s = delta / diagonal + old;
    // A step past either bound is dropped, so the scale can stop a little short of the bound.
    if (s < _minScale || s > _maxScale) return;
    setScale(s);
    // Here the change is made first, because the check points are converted through the node's
    // actual scale, and then undone if it does not fit.
    if (!insideLimit(worldCheckPoints())) setScale(old);
}

void MultiSprite::move(const eng::Vec2& delta) {
    const eng::Vec2 centre = worldCentre() + delta;
    if (_limit) {
        std::vector<eng::Vec2> moved = worldCheckPoints();
        for (eng::Vec2& p : moved)
            p += delta;
        if (!insideLimit(moved)) return;
    }
    // Each side counts only for movement towards it, so an item already outside can be brought
    // back: with the right side at 800, a centre at 810 may go to 805 but not to 815. One blocked
    // direction refuses the whole move.
    if ((delta.y > 0 && centre.y > _moveRect.getMaxY()) || (delta.y < 0 && centre.y < _moveRect.getMinY()) ||
        (delta.x > 0 && centre.x > _moveRect.getMaxX()) || (delta.x < 0 && centre.x < _moveRect.getMinX()))
        return;
    // The delta is a world distance; in a parent that is not scaled it is the same in its space.
    eng::Node* parent = getParent();
    // Subtracting two converted points cancels the parent's own offset; in a parent scaled by 2, a
    // world distance of 10 becomes 5.
    const eng::Vec2 local =
        parent ? parent->convertToNodeSpace(centre) - parent->convertToNodeSpace(centre - delta) : delta;
    setPosition(getPosition() + local);
}

void MultiSprite::resetSprite() {
    // Before the first touch nothing has been saved, and the call does nothing.
    if (_initialState.size() < 2) return;
    eng::Node* parent = getParent();
    // The saved world point is where this anchor was, so the anchor and the position have to be
    // restored together.
    setAnchorPoint(_initialState[1]);
    // Converted through the present parent, so the item returns to the same place on screen even
    // if it has been re-parented since.
    setPosition(parent ? parent->convertToNodeSpace(_initialState[0]) : _initialState[0]);
    setScale(_initialScale);
    setRotation(0);
}

} // namespace Mip
