#include "app/MonkeyAims.h"

#include "common/ads/AdsManager.h"
#include "common/components/AccleComponent.h"
#include "common/components/TouchComponent.h"
#include "common/components/TouchMoveComponent.h"
#include "common/components/TouchNodeComponent.h"
#include "common/components/ZoPolygon.h"
#include "common/decoration/EventSprite.h"
#include "common/decoration/MoveSprite.h"
#include "common/eating/EatSprite.h"
#include "common/frame/BaseStepLayer.h"
#include "common/motion/NodeHelper.h"

#include "engine/base/TypeName.h"
#include "engine/hosts/HeadlessDriver.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Widget.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

using eng::MonkeyGesture;
using eng::Rect;
using eng::Vec2;

namespace MonkeyAims {

namespace {

// How much each kind of piece is offered, against a widget's tap at 1: the pieces a step is
// played with are picked more often than its buttons.
constexpr double kDragWeight = 4;
constexpr double kTouchWeight = 3;
constexpr double kTiltWeight = 3;
constexpr double kSliderWeight = 3;
constexpr double kEatWeight = 3;
constexpr double kWidgetWeight = 1;
constexpr double kItemWeight = 1;
// Places tried for a bite where some food is left.
constexpr int kBiteTries = 24;

// The buttons every screen shares (home, more games): they lead away from the step rather than
// on through it, and the plain taps find them often enough.
bool isSharedButton(const std::string& name) {
    return BaseStepLayer::clickBtns && BaseStepLayer::clickBtns->count(name) != 0;
}

std::string nameOf(const eng::Node* node) {
    return node->getName().empty() ? eng::typeName(*node) : node->getName();
}

class Planner {
public:
    Planner(std::mt19937_64& random, Rect screen) : _random(random), _screen(screen) {}

    void visit(eng::Node* node) {
        if (!node->isVisible()) return;
        for (const auto& component : node->getComponents())
            offerComponent(component.get(), node);
        if (auto* slider = dynamic_cast<eng::ui::Slider*>(node))
            offerSlider(slider);
        else if (auto* widget = dynamic_cast<eng::ui::Widget*>(node))
            offerWidget(widget);
        else if (auto* item = dynamic_cast<Mip::EventSprite*>(node))
            offerItem(item);
        else if (auto* food = dynamic_cast<EatSprite*>(node))
            offerFood(food);
        for (eng::Node* child : node->getChildren())
            visit(child);
    }

    std::vector<MonkeyGesture> take() { return std::move(_moves); }

private:
    double between(double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(_random);
    }
    float betweenF(double low, double high) { return static_cast<float>(between(low, high)); }
    bool onScreen(Vec2 p) const { return _screen.containsPoint(p); }

    void add(std::string what, std::vector<Vec2> path, double seconds, double hold, double weight) {
        MonkeyGesture g;
        g.path = std::move(path);
        g.seconds = seconds;
        g.hold = hold;
        g.weight = weight;
        g.what = std::move(what);
        _moves.push_back(std::move(g));
    }
    void offerTap(const eng::Node* node, double weight) {
        const Vec2 at = eng::HeadlessDriver::centreOf(node);
        if (onScreen(at)) add("tap " + nameOf(node), {at}, 0, 0, weight);
    }

    void offerComponent(eng::Component* component, eng::Node* owner) {
        if (!component->isEnabled()) return;
        if (auto* drag = dynamic_cast<TouchMoveComponent*>(component)) {
            if (drag->isRunning()) offerDrag(*drag, owner);
        } else if (auto* touch = dynamic_cast<TouchNodeComponent*>(component)) {
            if (touch->isRunning()) offerTouch(owner);
        } else if (auto* tilt = dynamic_cast<AccleComponent*>(component)) {
            if (tilt->isRunning()) offerTilts();
        }
    }

    // Where a player takes hold of a piece: by what it shows (a spoon by its handle, not by the clear
    // middle of its box), mostly at the shown part nearest its middle (the middle itself, on a piece
    // drawn there), sometimes anywhere else it shows (a middle under a button is taken elsewhere);
    // for a piece dragged (nearly) off the screen, by what still shows of it. Nothing (false) when
    // none of it shows on the screen.
    bool grabPoint(eng::Node* owner, Vec2& grab) {
        std::vector<Rect> shown; // the shown parts, cut to the screen
        for (const Rect& part : TouchComponent::drawnPartsInWorld(owner)) {
            const float left = std::max(part.getMinX(), _screen.getMinX()),
                        right = std::min(part.getMaxX(), _screen.getMaxX()),
                        bottom = std::max(part.getMinY(), _screen.getMinY()),
                        top = std::min(part.getMaxY(), _screen.getMaxY());
            if (left < right && bottom < top) shown.push_back({left, bottom, right - left, top - bottom});
        }
        if (shown.empty()) return false;
        const auto takes = [&](Vec2 p) { return onScreen(p) && TouchComponent::isPointOnPicture(owner, p); };
        if (between(0, 1) < 0.7) {
            // The point of a part nearest the middle, a little inside the part.
            const Vec2 centre = eng::HeadlessDriver::centreOf(owner);
            const auto nearest = [&](const Rect& part) {
                const float mx = std::min(1.0f, part.size.width / 4),
                            my = std::min(1.0f, part.size.height / 4);
                return Vec2{std::clamp(centre.x, part.getMinX() + mx, part.getMaxX() - mx),
                            std::clamp(centre.y, part.getMinY() + my, part.getMaxY() - my)};
            };
            std::vector<Rect> byNearness = shown;
            std::stable_sort(byNearness.begin(), byNearness.end(), [&](const Rect& a, const Rect& b) {
                return nearest(a).distance(centre) < nearest(b).distance(centre);
            });
            for (const Rect& part : byNearness) {
                for (const Vec2 p : {nearest(part), Vec2{part.getMidX(), part.getMidY()}})
                    if (takes(p)) {
                        grab = p;
                        return true;
                    }
            }
        }
        for (int tries = 0; tries < 8; ++tries) {
            const Rect& part =
                shown[std::uniform_int_distribution<std::size_t>(0, shown.size() - 1)(_random)];
            const Vec2 p{betweenF(part.getMinX(), part.getMaxX()), betweenF(part.getMinY(), part.getMaxY())};
            if (takes(p)) {
                grab = p;
                return true;
            }
        }
        // The middle of a shown part, where the picture shows for sure.
        for (const Rect& part : shown)
            if (takes({part.getMidX(), part.getMidY()})) {
                grab = {part.getMidX(), part.getMidY()};
                return true;
            }
        return false;
    }

    void offerDrag(const TouchMoveComponent& drag, eng::Node* owner) {
        const std::string name = nameOf(owner);
        Vec2 grab;
        if (!grabPoint(owner, grab)) return;
        // A short stroke from where it is, slanting along one of the diagonals: a scoop, a nudge.
        const int diagonal = std::uniform_int_distribution<int>(0, 3)(_random);
        const double angle = (45 + 90 * diagonal + between(-20, 20)) * std::numbers::pi / 180,
                     reach = between(30, 90);
        add("stroke " + name,
            {grab, grab + Vec2{static_cast<float>(std::cos(angle) * reach),
                               static_cast<float>(std::sin(angle) * reach)}},
            between(0.2, 0.5), 0, kDragWeight / 4);
        std::vector<Rect> places;
        for (const ZoPolygon* target : drag.getTargets())
            if (!target->getPolygonPoits().empty()) places.push_back(boundsOf(*target));
        if (places.empty()) {
            const Vec2 anywhere = _screen.origin + Vec2{betweenF(0, 1) * _screen.size.width,
                                                        betweenF(0, 1) * _screen.size.height};
            add("drag " + name + " anywhere", {grab, anywhere}, between(0.3, 1.0), 0, kDragWeight * 3 / 4);
            return;
        }
        // Where the finger must go for the check point to land near the middle of a place: the
        // owner follows the finger's moves, except a drag held inside its targets or tracking
        // them, whose owner jumps under the finger itself.
        const bool jumps = drag.getMoveType() == MOVE_IN_TARGET || drag.getMoveType() == MOVE_TRACK_TARGET;
        const Vec2 held = jumps && owner->getParent()
                              ? owner->getParent()->convertToWorldSpace(owner->getPosition())
                              : grab;
        const Vec2 offset = drag.getCheckPointInPoints(owner->getPosition()) - held;
        const Rect place = places[std::uniform_int_distribution<std::size_t>(0, places.size() - 1)(_random)];
        const Vec2 middle{place.getMidX(), place.getMidY()};
        const Vec2 there =
            middle - offset +
            Vec2{betweenF(-0.15, 0.15) * place.size.width, betweenF(-0.15, 0.15) * place.size.height};
        add("drag " + name + " onto a target", {grab, there}, between(0.3, 1.0), between(0, 0.3),
            kDragWeight / 2);
        // Stirring: round and round inside the place, a little flattened, for a few seconds.
        const float radius = std::clamp(std::min(place.size.width, place.size.height) / 4, 8.0f, 60.0f);
        const double seconds = between(1.5, 8.0);
        const int turns = std::max(2, static_cast<int>(seconds * 1.5));
        std::vector<Vec2> path{grab, there};
        for (int i = 1; i <= turns * 8; ++i) {
            const double a = i * std::numbers::pi / 4;
            path.push_back(there + Vec2{radius * static_cast<float>(std::cos(a)),
                                        radius * 0.5f * static_cast<float>(std::sin(a))});
        }
        add("stir " + name + " in a target", std::move(path), seconds, 0, kDragWeight / 4);
    }

    void offerTouch(const eng::Node* owner) {
        const Vec2 at = eng::HeadlessDriver::centreOf(owner);
        if (!onScreen(at)) return;
        add("tap " + nameOf(owner), {at}, 0, 0, kTouchWeight / 3);
        add("hold " + nameOf(owner), {at}, 0, between(0.5, 8.0), kTouchWeight / 2);
        std::vector<Vec2> rub{at};
        for (int i = 1; i <= 12; ++i)
            rub.push_back(at + Vec2{i % 2 ? 25.0f : -25.0f, betweenF(-15, 15)});
        add("rub " + nameOf(owner), std::move(rub), between(0.5, 3.0), 0, kTouchWeight / 6);
    }

    void offerTilts() {
        for (double side : {-1.0, 1.0}) {
            MonkeyGesture g;
            g.tilt = side * between(0.5, 1.0);
            g.seconds = between(0.5, 2.0);
            g.weight = kTiltWeight / 2;
            g.what = side < 0 ? "tilt left" : "tilt right";
            _moves.push_back(std::move(g));
        }
    }

    // A strip's item: tapped; one that is dragged out (MoveSprite) also carried so that its check
    // point lands in its place.
    void offerItem(Mip::EventSprite* item) {
        if (!item->isEnable()) return;
        offerTap(item, kItemWeight);
        auto* mover = dynamic_cast<Mip::MoveSprite*>(item);
        if (!mover || !mover->getRect() || mover->getRect()->getPolygonPoits().empty()) return;
        const Vec2 grab = eng::HeadlessDriver::centreOf(mover);
        const Rect place = boundsOf(*mover->getRect());
        const Vec2 there = Vec2{place.getMidX(), place.getMidY()} - (mover->getCheckPointInPoints() - grab);
        if (onScreen(grab))
            add("drag " + nameOf(item) + " onto its place", {grab, there}, between(0.3, 1.0), 0,
                kDragWeight / 2);
    }

    // A widget as wide as the screen is the backdrop of a pop-up (its mask), not a button.
    void offerWidget(eng::ui::Widget* widget) {
        if (!widget->takesTouches() || isSharedButton(widget->getName())) return;
        if (NodeHelper::getNodeRectInWorld(widget).size.width >= _screen.size.width * 0.95f) return;
        offerTap(widget, kWidgetWeight);
    }

    void offerSlider(const eng::ui::Slider* slider) {
        if (!slider->takesTouches()) return;
        const eng::Size size = slider->getContentSize();
        const Vec2 from = slider->convertToWorldSpace({size.width * 0.05f, size.height / 2});
        const Vec2 to = slider->convertToWorldSpace({size.width * betweenF(0.3, 1.0), size.height / 2});
        if (onScreen(from)) add("slide " + nameOf(slider), {from, to}, between(0.3, 1.2), 0, kSliderWeight);
    }

    // A bite on the food's pictures (the eating sprite itself spans the screen): where some of it is
    // left, as a player bites what is still on the plate, else anywhere on them.
    void offerFood(const EatSprite* food) {
        if (!food->getEnable()) return;
        Rect place;
        for (const auto& picture : food->getFoodSprites()) {
            const eng::Size size = picture->getContentSize();
            // Where it is on the screen, however its container is scaled.
            const Rect box = NodeHelper::boxInWorld(picture.get(), {0, 0, size.width, size.height});
            place = place.size.width > 0 ? place.unionWithRect(box) : box;
        }
        if (!(place.size.width > 0 && place.size.height > 0)) {
            const eng::Size size = food->getContentSize();
            place = {food->convertToWorldSpace({0, 0}), size};
        }
        const auto somewhere = [&] {
            return Vec2{place.getMinX() + betweenF(0.05, 0.95) * place.size.width,
                        place.getMinY() + betweenF(0.05, 0.95) * place.size.height};
        };
        Vec2 at = somewhere();
        for (int tries = 0; tries < kBiteTries && !food->hasFoodLeftAt(at); ++tries)
            at = somewhere();
        if (!onScreen(at)) return;
        add("bite " + nameOf(food), {at}, 0, 0, kEatWeight * 3 / 4);
        add("hold " + nameOf(food), {at}, 0, between(0.5, 3.0), kEatWeight / 4);
    }

    // The bounds of a target's points.
    static Rect boundsOf(const ZoPolygon& target) {
        const auto& points = target.getPolygonPoits();
        Vec2 low = points.front(), high = points.front();
        for (const Vec2& p : points) {
            low = {std::min(low.x, p.x), std::min(low.y, p.y)};
            high = {std::max(high.x, p.x), std::max(high.y, p.y)};
        }
        return {low.x, low.y, high.x - low.x, high.y - low.y};
    }

    std::mt19937_64& _random;
    Rect _screen;
    std::vector<MonkeyGesture> _moves;
};

} // namespace

namespace {
// Whether `node` holds a shown widget that takes touches all over the screen: the mask of a pop-up,
// which keeps every touch from what lies below it.
bool holdsAMask(eng::Node* node, const Rect& screen) {
    if (!node->isVisible()) return false;
    if (auto* widget = dynamic_cast<eng::ui::Widget*>(node); widget && widget->takesTouches()) {
        const Rect box = NodeHelper::getNodeRectInWorld(widget);
        if (box.size.width >= screen.size.width * 0.95f && box.size.height >= screen.size.height * 0.95f)
            return true;
    }
    for (eng::Node* child : node->getChildren())
        if (holdsAMask(child, screen)) return true;
    return false;
}

// The top-most of `parent`'s children, but for its bottom one, that holds a mask: a pop-up over it.
eng::Node* popUpOver(eng::Node* parent, const Rect& screen) {
    std::vector<eng::Node*> layers(parent->getChildren().begin(), parent->getChildren().end());
    std::stable_sort(layers.begin(), layers.end(),
                     [](eng::Node* a, eng::Node* b) { return a->getLocalZOrder() < b->getLocalZOrder(); });
    for (std::size_t i = layers.size(); i-- > 1;)
        if (holdsAMask(layers[i], screen)) return layers[i];
    return nullptr;
}
} // namespace

std::vector<MonkeyGesture> offered(eng::Scene* scene, std::mt19937_64& random) {
    if (!scene || dynamic_cast<eng::TransitionScene*>(scene)) return {};
    eng::Director* director = eng::Director::getInstance();
    const Rect screen{director->getVisibleOrigin(), director->getVisibleSize()};
    // A full-screen advertisement takes every touch until it is tapped away, and nothing else
    // moves meanwhile: a player taps it (where it says so).
    if (eng::Node* card = scene->getChildByName(AdsManager::kCardName); card && card->isVisible()) {
        const eng::Node* close = card->getChildByName(AdsManager::kCloseName);
        MonkeyGesture tap;
        tap.path = {eng::HeadlessDriver::centreOf(close ? close : card)};
        tap.weight = 1;
        tap.what = "tap the advertisement";
        return {tap};
    }
    Planner planner(random, screen);
    // With a pop-up open over the scene or over the screen's own layer (the album's), only what it
    // shows can be touched.
    eng::Node* popUp = popUpOver(scene, screen);
    if (!popUp && !scene->getChildren().empty()) popUp = popUpOver(scene->getChildren().front(), screen);
    planner.visit(popUp ? popUp : scene);
    return planner.take();
}

std::vector<MonkeyGesture> offeredNow(std::mt19937_64& random) {
    if (!eng::Director::hasInstance()) return {};
    return offered(eng::Director::getInstance()->getRunningScene(), random);
}

} // namespace MonkeyAims
