/*
 * Runs the spoon's round: a free drag waits over the sources, a fitting stroke starts the dig, the
 * same drag then carries the spoon, and letting go over a place drops the spoonful. Control passes
 * from startScooping through get, scoop and startCarrying to put, which ends in the dropped hook.
 * The drag is left disabled after a drop, so a further round starts with scoopAgain, which
 * replaces it.
 */
#include "common/spoon/SpoonStepLayer.h"

#include "common/components/TouchMoveComponent.h"
#include "common/motion/ActionHelper.h"
#include "common/motion/SoundPlayer.h"
#include "common/spoon/SpoonScoop.h"

using namespace eng;

namespace {
constexpr const char* kDragName = "TouchMoveComponent";
} // namespace

// ---- scooping ----------------------------------------------------------------------------------

void SpoonStepLayer::startScooping(bool withPrompt) {
    if (!_spoon || _spoonGone) return;
    TouchMoveComponent* drag = SpoonScoop::scoopingDrag();
    drag->addListners(ComponentTouchMove, [this](ZoComponent* c, OperateListner* l) { get(c, l); });
    _spoon->addComponent(drag);
    // A stroke down and to the left at the spoon.
    Hint hint = [this] {
        // The hint is stored and may run later, so the prompt and the spoon are tested again here.
        if (!_prompt || !_spoon) return;
        const Vec2 at = _spoon->convertToWorldSpaceAR({0, 0});
        ActionHelper::runMoveHideAction(_prompt.get(), promptPlace(at), promptPlace(at - Vec2{25, 25}), 0.8f);
    };
    withPrompt ? showHint(std::move(hint)) : keepHint(std::move(hint));
}

void SpoonStepLayer::scoopAgain(bool withPrompt) {
    // The old drag goes first, so that two drags never compete for the spoon.
    removeSpoonDrag();
    startScooping(withPrompt);
}

void SpoonStepLayer::removeSpoonDrag() {
    if (_spoon) _spoon->removeComponent(kDragName);
}

bool SpoonStepLayer::isSourceEmpty(std::size_t k) const {
    // An index past the end counts as not empty, so a false result does not prove that the source
    // exists.
    return k < _sources.size() && _sources[k].get() == ZoPolygon::ZERO;
}

void SpoonStepLayer::get(ZoComponent* component, OperateListner* listener) {
    stopPrompt();
    auto* drag = dynamic_cast<TouchMoveComponent*>(component);
    const Vec2* stroke = listener->getData().get<Vec2>();
    if (!drag || !stroke) return;
    // Sources are tried in list order, so the first one that fits wins where two overlap. The
    // target has to be set before checkInlimit, which tests the spoon's point against it.
    for (std::size_t k = 0; k < _sources.size(); ++k) {
        if (isSourceEmpty(k)) continue;
        drag->setTarget(_sources[k].get());
        if (drag->checkInlimit() &&
            SpoonScoop::isScoopStroke(*stroke, _strokeMinDegrees, _strokeMaxDegrees)) {
            scoop(drag, static_cast<int>(k));
            return;
        }
    }
}

void SpoonStepLayer::scoop(TouchMoveComponent* drag, int k) {
    _currentSource = k;
    drag->setFollowing(false); // the finger stays on the spoon while it digs
    // Kept for the second the dig lasts; startCarrying takes it over from there.
    _scoopingDrag = drag;
    scooping(k);
    Vec2 p = _spoon->getPosition();
    // Without a source node or a dig offset, the spoon digs from where it is. The at() call throws
    // if there are fewer nodes than sources.
    if (Node* source = _sourceNodes.at(k).get(); source && _digFromSource) {
        const Vec2 world = source->convertToWorldSpace({0, 0}) + *_digFromSource;
        // MoveTo works in the parent's space, so the world point is converted first.
        p = _spoon->getParent() ? _spoon->getParent()->convertToNodeSpace(world) : world;
    }
    // Runs 0.4 s later, so it owns what it needs: a copy of the sound name, or a counted reference
    // to the drag.
    std::function<void()> dipped;
    if (!_scoopSound.empty())
        dipped = [sound = _scoopSound] { SoundPlayer::getInstance()->playEffect(sound); };
    else
        dipped = [sound = RefPtr<TouchMoveComponent>(drag)] { sound->playSound(); };
    SpoonScoop::dig(_spoon, p, std::move(dipped), [this] { startCarrying(); });
    if (_spoonful) SpoonScoop::fill(_spoonful);
}

// ---- carrying and dropping -----------------------------------------------------------------------

// The drag that scooped carries the spoon on, so that a finger still down from the scoop goes on
// carrying it once it has dug.
void SpoonStepLayer::startCarrying() {
    RefPtr<TouchMoveComponent> drag = std::move(_scoopingDrag);
    // The spoon may have gone, or its drag been replaced, during the dig. Carrying is then given
    // up and any drag left on the spoon is removed.
    if (!_spoon || _spoonGone || !drag || drag->getOwner() != _spoon.get()) {
        removeSpoonDrag();
        return;
    }
    std::vector<ZoPolygon*> places;
    // The order is kept because put uses the reported target number as an index into _places.
    for (const auto& place : _places)
        places.push_back(place.get());
    SpoonScoop::carryOn(drag.get(), places);
    drag->addListners(ComponentTouchEnd, [this](ZoComponent* c, OperateListner* l) { put(c, l); });
    // The hand carries the spoon over to where its spoonful goes.
    auto carry = [this](Node* to) {
        if (!to || !_prompt || !_spoon) return;
        ActionHelper::runBezierMoveHideAction(_prompt.get(),
                                              promptPlace(_spoon->convertToWorldSpaceAR({0, 0})),
                                              promptPlace(to->convertToWorldSpaceAR({0, 0})), 1.3f);
    };
    // One hook decides whether the hint shows at once or is just kept; the other is asked again at
    // each showing, so the hand can point to a different place later.
    if (Node* to = carryPromptTarget())
        showHint([this, carry] { carry(carryHintTarget()); });
    else
        keepHint([this, carry] { carry(carryHintTarget()); });
}

void SpoonStepLayer::put(ZoComponent* component, OperateListner* listener) {
    // A payload that is not an int reads as -1 and is ignored like any other number outside the
    // list, leaving the drag enabled for another try.
    const int k = listener->getData().value<int>(-1);
    if (k < 0 || k >= static_cast<int>(_places.size())) return;
    // Disabled before the delay, so that the spoon cannot be dropped a second time while this drop
    // is pending.
    component->setEnabled(false);
    stopPrompt();
    forgetHint(); // the next scoop brings its own
    moveToDrop(k);
    // The delay gives moveToDrop time to act. After it, the dropped hook starts together with the
    // 0.9 s emptying, not after it.
    ActionHelper::delayFunc(kDropDelay, this, [this, k] {
        SoundPlayer::getInstance()->playEffect(kDropSound);
        if (_spoonful) SpoonScoop::empty(_spoonful);
        dropped(k);
    });
}
