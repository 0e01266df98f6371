/*
 * Runs a step in two halves: spread pictures change under a dragged knife, then a shaker drops
 * grains onto that spread. The pictures' fades are ordinary actions kept paused, and spreading()
 * lets their time run while the knife moves over the toast, so the last picture's own sequence
 * ends the first half and brings the shaker. startFall() measures the spread before grains drop,
 * because landing places are tested against that image, and the last-numbered grain ends the pour.
 * fallEnd() settles the grains, saves them as the hand-over picture and then moves them to the
 * toast for the celebration.
 */
#include "toast/ToastAddSpinkleLayer.h"

#include "common/components/TouchMoveComponent.h"
#include "common/components/ZoPolygon.h"
#include "common/decoration/PicHelp.h"
#include "common/eating/EatMeasure.h"
#include "common/frame/HandOverPicture.h"
#include "common/frame/StepFlow.h"
#include "common/frame/particleLayer.h"
#include "common/motion/ActionHelper.h"
#include "common/motion/NodeHelper.h"
#include "common/motion/SoundPlayer.h"

#include "engine/actions/ActionManager.h"
#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/platform/Device.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"

#include <cmath>
#include <cstdio>

DYN_IMPLEMENT_STEP(ToastAddSpinkleLayer)

using namespace eng;

namespace {
// The tags of a grain's way down and of its turn.
constexpr int kLandingTag = 4601;
// landEveryGrain() finds both actions by tag, so the two values must differ and be set on whatever
// moves a grain.
constexpr int kTurningTag = 4602;

ActionManager* actions() {
    return Director::getInstance()->getActionManager();
}

// The pattern must hold exactly one integer conversion; a path longer than 127 characters would be
// cut.
std::string numbered(const char* pattern, int i) {
    char path[128];
    std::snprintf(path, sizeof path, pattern, i);
    return path;
}

// In the node's own space, so it serves as a position for the node's children, not for the node
// itself.
Vec2 centreOf(Node* node) {
    const Size size = node->getContentSize();
    return {size.width / 2, size.height / 2};
}
} // namespace

// ---- set-up --------------------------------------------------------------------

bool ToastAddSpinkleLayer::init() {
    if (!BaseMakeLayer::init()) return false;
    if (!loadStudio(kFile)) return false;
    // The spread as the spreading step left it, where that step's spread lay on the toast.
    if (Node* container = _studioLayer->getNodeByName("creamcontainer"))
        if (Sprite* spread = HandOverPicture::load()) {
            // onEnterTransitionDidFinish() looks the spread up by this name to give it its fade.
            spread->setName("cremStart");
            spread->setPosition(centreOf(container));
            container->addChild(spread);
        }
    // Both wait out of sight: the knife until the step has been entered, the shaker until the
    // spreading is done.
    for (const char* name : {"knife", "sprinkle"})
        if (Node* node = _studioLayer->getNodeByName(name)) node->setVisible(false);
    setCommonSizes({"btn_home", "btn_more"});
    return true;
}

// ---- entry ---------------------------------------------------------------------

void ToastAddSpinkleLayer::onEnterTransitionDidFinish() {
    BaseMakeLayer::onEnterTransitionDidFinish();
    Device::setAccelerometerEnabled(true);
    // Only there when a spread was handed over.
    if (Node* start = _studioLayer->findNode("cremStart")) {
        // The old spread is gone after 2.3 + 0.7 = 3 s of knife time, just when the first new
        // picture has fully faded in over it.
        start->runAction(Sequence::create(DelayTime::create(2.3), FadeOut::create(0.7)));
        // Paused right after it is started, so that its time runs along with the knife and not
        // from the entry on.
        actions()->pauseTarget(start);
        _spreadPictures.push_back(start);
    }
    changeNodeToClipping({"sprinkleInner"});
    SoundPlayer::getInstance()->playEffect(kFlyInSound);
    if (Node* knife = _studioLayer->getNodeByName("knife")) {
        // The knife can be dragged once it has arrived, since the drag component is added in the
        // callback.
        ActionHelper::showBackOut(
            knife, knife->getPosition(), ActionHelper::SHOW_RIGHT, [this] { prepareKnife(); }, 0.9f);
        knife->setVisible(true);
    }
}

// ---- spreading -----------------------------------------------------------------

void ToastAddSpinkleLayer::prepareKnife() {
    Node* knife = _studioLayer->getNodeByName("knife");
    Node* container = _studioLayer->getNodeByName("creamcontainer");
    if (!knife || !container) return;
    TouchMoveComponent* drag = TouchMoveComponent::create();
    // The rectangle is taken in world space once, here, so the container must already lie where it
    // will stay during the spreading.
    drag->setTarget(ZoRect::create(NodeHelper::getNodeRectInWorld(container)));
    knife->addComponent(drag);
    showHint([this] {
        if (!_prompt) return;
        _prompt->setPosition(promptPlace(_studioLayer->getPosinWord("knife") + Vec2{50, 0}));
        _prompt->runAction(RepeatForever::create(
            Sequence::create(MoveBy::create(0.5, {-50, 0}), MoveBy::create(0.5, {50, 0}))));
        _prompt->setVisible(true);
    });
    addSpreadPictures(container);
    // The spread changes only while the knife moves over the toast.
    drag->addListners(ComponentTouchMove, [this, drag](ZoComponent*, OperateListner*) {
        // Moves are reported off the toast as well; there the pictures must stand still.
        if (!drag->checkInlimit()) {
            spreading(false);
            return;
        }
        spreading(true);
        drag->playSound();
        stopPrompt();
    });
    // A finger that rests counts like one that is lifted: without this the fades would run on
    // under a still knife.
    for (const std::string& key : {ComponentTouchEnd, ComponentTouchCancle, ComponentTouchMoveStand})
        drag->addListners(key, [this, drag](ZoComponent*, OperateListner*) {
            spreading(false);
            drag->stopSound();
        });
}

// Each picture fades in over 3 s of knife time after the one before it; the first two fade out
// again under the next, and the third one in ends the spreading.
void ToastAddSpinkleLayer::addSpreadPictures(Node* container) {
    // With 3 s per fade, picture 0 comes in from 0 to 3 s and goes from 5.3 to 6, picture 1 comes
    // in from 3 to 6 and goes from 8.3 to 9, and picture 2 comes in from 6 to 9. The spreading
    // thus takes 9 s of knife time.
    for (int i = 0; i < kSpreadPictures; ++i) {
        Sprite* picture = Sprite::create(numbered(kSpreadPicture, i));
        if (!picture) continue;
        picture->setPosition(centreOf(container));
        picture->setOpacity(0);
        container->addChild(picture);
        std::vector<FiniteTimeAction*> steps{DelayTime::create(kSpreadFadeIn * i),
                                             FadeIn::create(kSpreadFadeIn)};
        if (i + 1 < kSpreadPictures) {
            steps.push_back(DelayTime::create(2.3));
            steps.push_back(FadeOut::create(0.7));
        } else {
            // The end of the spreading hangs on this last picture, so the highest number must have
            // its file.
            steps.push_back(CallFunc::create([this] { spreadingDone(); }));
        }
        picture->runAction(Sequence::create(steps));
        actions()->pauseTarget(picture);
        _spreadPictures.push_back(picture);
    }
}

// The pictures are held and released together, the handed-over one included, which keeps their
// separate delays in step with each other.
void ToastAddSpinkleLayer::spreading(bool on) {
    for (Node* picture : _spreadPictures)
        if (on)
            actions()->resumeTarget(picture);
        else
            actions()->pauseTarget(picture);
}

// Called from the last picture's sequence, thus in the middle of a drag, not when the finger is
// lifted.
void ToastAddSpinkleLayer::spreadingDone() {
    forgetHint(); // until the shaker has come
    if (Node* knife = _studioLayer->getNodeByName("knife")) {
        if (auto* drag = dynamic_cast<ZoComponent*>(knife->getComponent("TouchMoveComponent"))) {
            drag->setEnabled(false);
            drag->stopSound(); // the spreading is over even while the finger still moves
        }
        ActionHelper::hide(knife, ActionHelper::SHOW_RIGHT, nullptr, true, 0.8f);
    }
    bringShaker();
}

// ---- sprinkling ----------------------------------------------------------------

void ToastAddSpinkleLayer::bringShaker() {
    Node* shaker = _studioLayer->getNodeByName("sprinkle");
    if (!shaker) return;
    ActionHelper::showRote(
        shaker, shaker->getPosition(), ActionHelper::SHOW_RIGHT,
        [this, shaker] {
            // The shaker gets its drag after flying in, and gravity is switched on so that tilting
            // the device can start the pour.
            createDraOperate(shaker)->setNeedGravity(true);
            showHint([this] {
                ActionHelper::runBezierMoveHideAction(_prompt,
                                                      promptPlace(_studioLayer->getPosinWord("sprinkle")),
                                                      promptPlace(_studioLayer->getPosinWord("toast")), 1.3f);
            });
        },
        1.0f);
    SoundPlayer::getInstance()->playEffect(kFlyInSound);
}

void ToastAddSpinkleLayer::startFall(ZoComponent* component, OperateListner* listener) {
    BaseMakeLayer::startFall(component, listener);
    auto* fall = dynamic_cast<DragFall*>(component);
    Node* shaker = component->getOwner();
    if (!fall || !shaker) return;
    // Order 0 for the shaker and 1 for the container below: where both have the same parent, the
    // grains are drawn over the shaker.
    if (shaker->getParent()) shaker->getParent()->reorderChild(shaker, 0);
    if (Node* inner = findInTree(shaker, "inner"))
        inner->runAction(Spawn::create(Sequence::create(MoveBy::create(3, {-70, -51.8f}), Hide::create()),
                                       RotateBy::create(3, 30)));
    Node* container = _studioLayer->getNodeByName("spinkleContainer");
    if (container && container->getParent()) container->getParent()->reorderChild(container, 1);
    // Must come before dropGrains(), whose grains choose their landing places against this image
    // as they set off.
    measureSpread();
    if (dropGrains(fall, shaker, container) == 0) // nothing falls: the pour ends at once rather than never
        fall->dispatcherEvent(FallThingfallEnd);
}

int ToastAddSpinkleLayer::dropGrains(DragFall* fall, Node* shaker, Node* container) {
    if (!container) return 0;
    const int w = static_cast<int>(container->getContentSize().width);
    const int h = static_cast<int>(container->getContentSize().height);
    // A size below one point is cut to 0 and would leave no whole place to draw from.
    if (w <= 0 || h <= 0) return 0;
    const int n = 45 + eng::Random::below(6);
    // The delayed calls hold this reference, so the component outlives the wait until the last
    // grain reports the end.
    RefPtr<DragFall> keep(fall);
    for (int i = 0; i < n; ++i) {
        Sprite* grain = Sprite::create(numbered(kGrainPicture, eng::Random::below(kGrainPictures)));
        if (!grain) grain = Sprite::create(); // a grain without its picture still keeps the pour's time
        grain->setVisible(false);
        container->addChild(grain);
        // From the shaker's mouth, in groups of eight half a second apart.
        const Vec2 mouth{static_cast<float>(eng::Random::below(kMouthSpread)) + kMouthCorner.x,
                         static_cast<float>(eng::Random::below(kMouthSpread)) + kMouthCorner.y};
        // Worked out now and not when the grain sets off, so the grains leave from where the
        // shaker's mouth was as the pour began.
        grain->setPosition(container->convertToNodeSpace(shaker->convertToWorldSpace(mouth)));
        // The integer division makes the groups: grain 20 gives 20 / 8 = 2, so it leaves after 1 s
        // plus up to 0.14 s. With 45 to 50 grains the last one leaves between 2.5 and 3.14 s and
        // lands 0.75 s later.
        const float delay =
            static_cast<float>(i / 8) * 0.5f + static_cast<float>(eng::Random::below(15)) * 0.01f;
        const bool last = i == n - 1;
        ActionHelper::delayFunc(delay, grain, [this, grain, container, w, h, last, keep] {
            grain->setVisible(true);
            Action* landing = MoveTo::create(kGrainFall, landingPlace(container, w, h));
            landing->setTag(kLandingTag);
            grain->runAction(landing);
            if (last) // the same tick as its landing, after it
                grain->runAction(Sequence::create(DelayTime::create(kGrainFall), CallFunc::create([keep] {
                                                      keep->dispatcherEvent(FallThingfallEnd);
                                                  })));
            // The turn lasts as long as the fall, so a grain comes to rest in both at once.
            Action* turning = RotateTo::create(kGrainFall, static_cast<float>(eng::Random::below(360)));
            turning->setTag(kTurningTag);
            grain->runAction(turning);
            grain->setScale(0.85f + static_cast<float>(eng::Random::below(15)) * 0.01f);
        });
    }
    return n;
}

Vec2 ToastAddSpinkleLayer::landingPlace(Node* container, int width, int height) const {
    auto draw = [width, height] {
        const float x = static_cast<float>(eng::Random::below(width));
        return Vec2{x, static_cast<float>(eng::Random::below(height))};
    };
    Vec2 place = draw();
    // The first draw counts, so at most 23 more follow, and the last is taken even if it misses.
    // Were a quarter of the container covered, about one grain in a thousand would end off the
    // spread (0.75^24).
    for (int i = 1; i < kLandingDraws && !onSpread(container, place); ++i)
        place = draw();
    return place;
}

// The spread's pictures as they show now (the smooth rainbow on top of the faded ones).
void ToastAddSpinkleLayer::measureSpread() {
    _spread = nullptr;
    Node* cream = _studioLayer->findNode("creamcontainer");
    if (!cream) return;
    RefPtr<Image> picture = EatMeasure::render(cream->getContentSize(), cream->getChildren());
    // A picture with nothing visible is dropped: kept, it would make onSpread() refuse every
    // place, whereas without one every place is accepted.
    if (picture && EatMeasure::countVisible(picture.get()) > 0) _spread = picture;
}

bool ToastAddSpinkleLayer::onSpread(Node* container, Vec2 place) const {
    Node* cream = _studioLayer->findNode("creamcontainer");
    if (!_spread || !cream) return true;
    // The grain's middle and eight points round it a grain's reach away.
    constexpr float d = kGrainReach * 0.7071f;
    // The diagonal offsets are 10 * 0.7071 = 7.07 on both axes, which puts those points 10 away
    // like the others. One point off the spread is enough to refuse the place.
    for (Vec2 offset : {Vec2{0, 0}, Vec2{kGrainReach, 0}, Vec2{-kGrainReach, 0}, Vec2{0, kGrainReach},
                        Vec2{0, -kGrainReach}, Vec2{d, d}, Vec2{-d, d}, Vec2{d, -d}, Vec2{-d, -d}}) {
        const Vec2 p = cream->convertToNodeSpace(container->convertToWorldSpace(place + offset));
        // floor, not a plain cast: -0.5 must become -1 and be refused below, while a cast would
        // turn it into column 0.
        const int x = static_cast<int>(std::floor(p.x));
        // Node space counts upwards but the image has its top row first: in a picture 200 high, y
        // = 0.5 is row 199 and y = 199.5 is row 0.
        const int row = _spread->getHeight() - 1 - static_cast<int>(std::floor(p.y));
        if (x < 0 || row < 0 || x >= _spread->getWidth() || row >= _spread->getHeight()) return false;
        if (_spread->getPixel(x, row).a <= PicHelp::kOpaqueAlpha) return false;
    }
    return true;
}

void ToastAddSpinkleLayer::fallEnd(ZoComponent* component, OperateListner* listener) {
    BaseMakeLayer::fallEnd(component, listener);
    if (Node* shaker = component->getOwner()) hideThing(shaker, 0);
    Node* sprinkles = _studioLayer->getNodeByName("spinkleContainer");
    // The order matters: the grains must lie still before the picture is saved, and the container
    // is saved before it moves under the toast, where it joins the toast's jump.
    landEveryGrain(sprinkles);
    HandOverPicture::save(sprinkles); // for the eat step: the sprinkles alone
    Node* toast = _studioLayer->getNodeByName("toast");
    if (sprinkles && toast) NodeHelper::reAddNode(sprinkles, toast);
    celebrate();
}

// The last-numbered grain ends the pour, but another of its group may still be falling: it lands
// at once, so the picture saved for the eat step shows every sprinkle where it lies on the spread.
void ToastAddSpinkleLayer::landEveryGrain(Node* sprinkles) {
    if (!sprinkles) return;
    // A grain 0.3 s into its fall is stepped by the remaining 0.45 s; one already at rest has no
    // such action and is passed over. None is still waiting to leave, because delays within a
    // group differ by at most 0.14 s, less than the fall of the last grain.
    for (Node* grain : sprinkles->getChildren())
        for (int tag : {kLandingTag, kTurningTag})
            if (auto* action = dynamic_cast<ActionInterval*>(grain->getActionByTag(tag)))
                action->step(action->getDuration() - action->getElapsed());
}

// ---- the ending ----------------------------------------------------------------

// The toast grows and jumps with its sprinkles, the celebration plays, then the flow's next step
// (the eating).
void ToastAddSpinkleLayer::celebrate() {
    Node* toast = _studioLayer->getNodeByName("toast");
    // Without a toast there is nothing to animate, but the flow must still move on.
    if (!toast) {
        StepFlow::goNext(*this);
        return;
    }
    // Growth and jump share the first 0.9 s, then the celebration starts, and 1.8 s later, at 2.7
    // s, the next step follows.
    toast->runAction(Spawn::create(
        Sequence::create({ScaleTo::create(0.9, 1.25f), CallFunc::create([this] {
                              if (particleLayer* party = particleLayer::create()) addChild(party);
                          }),
                          DelayTime::create(1.8), CallFunc::create([this] { StepFlow::goNext(*this); })}),
        JumpTo::create(0.9, toast->getPosition() + Vec2{20, 70}, 100, 1)));
}
