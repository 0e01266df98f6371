// Timings per colour: the bottle flies 0.5 s, pours, waits 1.4 s and slides out in 0.8 s
// (no touch reaches anything meanwhile); the spoon comes in 0.6 s; each mixing picture
// takes 1.4 s of stirring inside "limit"; the bowl pulses 1 s, then goes out and comes back
// (0.8 s, 0.5 s, 0.5 s) or, after the third colour, the next step follows 1 s later.
#include "hotchocolate/HotchocolateChooseRainbowFlavors.h"

#include "common/components/TimerChangeComponent.h"
#include "common/components/TouchMoveComponent.h"
#include "common/decoration/MoveSprite.h"
#include "common/frame/StepFlow.h"
#include "common/motion/ActionHelper.h"
#include "common/motion/FrameStatus.h"
#include "common/motion/NodeHelper.h"
#include "common/motion/SoundPlayer.h"
#include "common/records/HotchocolateFoodData.h"
#include "common/spoon/SpoonStir.h"
#include "hotchocolate/CupAdapter.h"

#include "engine/actions/Actions.h"
#include "engine/effects/GridNode.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"

using namespace eng;

namespace {

void setTouchesOn(bool on) {
    Director::getInstance()->getEventDispatcher()->setEnabled(on);
}

// The node's pose of a timeline animation over `seconds`, then `then`.
void moveToPose(StudioLayer* layer, Node* node, const char* animation, float seconds,
                const std::function<void()>& then) {
    RefPtr<FrameStatus> pose = FrameStatus::create(node->getName());
    pose->setSearchAction(layer->getAction());
    FiniteTimeAction* move = pose->createAction(seconds, animation);
    if (!move) {
        if (then) then();
        return;
    }
    node->runAction(then ? static_cast<Action*>(Sequence::create(move, CallFunc::create(then))) : move);
}

} // namespace

HotchocolateChooseRainbowFlavors* HotchocolateChooseRainbowFlavors::create() {
    return dynFinishCreate(new (std::nothrow) HotchocolateChooseRainbowFlavors());
}

Scene* HotchocolateChooseRainbowFlavors::createScene() {
    return createStepScene<HotchocolateChooseRainbowFlavors>();
}

// ---- set-up ----------------------------------------------------------------------------

bool HotchocolateChooseRainbowFlavors::init() {
    if (!BaseDecorationLayer::init()) return false;
    _categories = {kCategory};
    if (!loadStudio(kFile)) return false;
    setCommonSizes({"btn_home", "btn_more", "btn_next", "btn_pre", "btn_camer", "eat_again", "title"});
    // A document without the step's nodes leaves the screen inert (and the misses recorded).
    bool complete = true;
    for (const char* name : kNodes)
        complete = node(name) != nullptr && complete;
    if (!complete || !node("spoon")->getChildByName("opreating")) return true;
    _ready = true;
    Node* bowl = node("bowl");
    bowl->setVisible(false);
    _bowlHome = bowl->getPosition();
    makeStrip();
    prepareBottle();
    prepareSpoon();
    wrapMixLayer();
    node("bowlUp1")->setLocalZOrder(1);
    return true;
}

void HotchocolateChooseRainbowFlavors::makeStrip() {
    Node* iconBg = node("icon_bg");
    const Size size = iconBg->getContentSize();
    Mip::MyScollView* strip = Mip::MyScollView::create(size.width, size.height);
    strip->setSpace(kStripSpace);
    strip->setDirection(Mip::MyScollView::Direction::HORIZONTAL);
    strip->setPosition(size.width / 2, size.height / 2);
    strip->setTouchEnabled(false); // the bottles are dragged, the strip never scrolls
    strip->setClippingToBounds(false);
    iconBg->addChild(strip);
    _scrollView = strip;
}

void HotchocolateChooseRainbowFlavors::prepareBottle() {
    _bottle = node("flavor");
    _bottle->setVisible(false);
    _bottleRestRotation = _bottle->getRotation();
    _bottleRestPosition = _bottle->getPosition();
}

// The spoon's own picture stays transparent until it comes in; its stirring picture
// "opreating" takes its place while it stirs.
void HotchocolateChooseRainbowFlavors::prepareSpoon() {
    _spoon = node("spoon");
    _spoon->setCascadeOpacityEnabled(false);
    _spoon->setOpacity(0);
}

void HotchocolateChooseRainbowFlavors::wrapMixLayer() {
    _wobbleGrid = SpoonStir::wrapInGrid(node("mixLayer"));
}

// ---- entry -----------------------------------------------------------------------------

void HotchocolateChooseRainbowFlavors::onEnterTransitionDidFinish() {
    BaseDecorationLayer::onEnterTransitionDidFinish();
    SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    if (!_ready) return;
    showBowl();
    ActionHelper::delayFunc(0.4f, this, [this] { showBottles(); });
}

void HotchocolateChooseRainbowFlavors::showBowl() {
    Node* bowl = node("bowl");
    ActionHelper::showBezier(bowl, bowl->getPosition(), ActionHelper::SHOW_LEFT, nullptr, 1.25f);
    bowl->setVisible(true);
}

void HotchocolateChooseRainbowFlavors::showBottles() {
    creatIcon(0);
    showCatagore();
    ActionHelper::delayFunc(0.6f, this, [this] { showPrompt(); });
}

// From the strip to where the bowl lands (it may still be on its way in).
void HotchocolateChooseRainbowFlavors::showPrompt() {
    showHint([this] { bottleHint(); });
}

void HotchocolateChooseRainbowFlavors::bottleHint() {
    if (!_prompt || !_prompt->getParent()) return;
    Node* bowl = node("bowl");
    const Vec2 from = _studioLayer->getPosinWord("icon_bg") + Vec2{100, 0};
    const Vec2 to = bowl->getParent()->convertToWorldSpace(_bowlHome);
    ActionHelper::runBezierMoveHideAction(_prompt.get(), promptPlace(from), promptPlace(to), 1.3f);
}

// ---- a bottle dropped onto the bowl -------------------------------------------------------

void HotchocolateChooseRainbowFlavors::freeClick(Mip::EventSprite* item, int index, Mip::MyScollView*) {
    if (!item || index < 0) return;
    item->setVisible(false);
    for (auto& each : _scrollView->getItems())
        each->setEnable(false);
    stopPrompt();
    forgetHint();        // the colour is poured and stirred in, with no hint of the hand
    setTouchesOn(false); // until the bottle has gone (sendBottleAway)
    _chosenColours.push_back(index);
    const std::vector<std::string> paths = HotchocolateFoodData::getDecorationPath(_currentCategory, index);
    flyBottle(item, paths);
    if (auto* mover = dynamic_cast<Mip::MoveSprite*>(item)) {
        mover->setScale(0);
        mover->moveBack();
    }
}

// From where the bottle was dropped to its pouring place, growing to its full size.
void HotchocolateChooseRainbowFlavors::flyBottle(Mip::EventSprite* item,
                                                 const std::vector<std::string>& paths) {
    const Size size = item->getContentSize();
    const Vec2 world = item->convertToWorldSpace({size.width / 2, size.height / 2});
    _bottle->stopAllActions();
    _bottle->setRotation(0);
    _bottle->setPosition(_bottle->getParent()->convertToNodeSpace(world));
    _bottle->setScale(_scrollView->getScale());
    _bottle->setVisible(true);
    _studioLayer->changeNode(_bottle->getName(), paths.at(0));
    const int colour = _chosenColours.back();
    RefPtr<Mip::EventSprite> keep(item);
    _bottle->runAction(
        Spawn::create(ScaleTo::create(0.5, 1.0f), RotateTo::create(0.5, _bottleRestRotation),
                      Sequence::create(MoveTo::create(0.5, _bottleRestPosition),
                                       CallFunc::create([this, keep, paths] { pour(keep.get(), paths); }),
                                       DelayTime::create(1.4),
                                       CallFunc::create([this, colour] { sendBottleAway(colour); }))));
}

// The bottle squeezed; its colour falls from the nozzle onto the cream.
void HotchocolateChooseRainbowFlavors::pour(Mip::EventSprite* item, const std::vector<std::string>& paths) {
    _studioLayer->changeNode(_bottle->getName(), paths.at(1));
    _studioLayer->playNodeSound(_bottle->getName());
    Node* drop = node("flavorInbowl");
    _studioLayer->changeNode(drop->getName(), paths.at(2));
    const Vec2 place = drop->getPosition();
    const Size bottle = _bottle->getContentSize();
    const Vec2 nozzle = _bottle->convertToWorldSpace({bottle.width * 0.5f, bottle.height});
    drop->setPosition(drop->getParent()->convertToNodeSpace(nozzle));
    drop->setScale(0.3f);
    drop->setOpacity(255);
    drop->setVisible(true);
    drop->runAction(
        Spawn::create(ScaleTo::create(1.0, 1.0f), EaseExponentialIn::create(MoveTo::create(1.0, place))));
    item->runAction(ScaleTo::create(0.2, 1.0f)); // still hidden: it is back for good in the strip
}

void HotchocolateChooseRainbowFlavors::sendBottleAway(int colour) {
    _bottle->runAction(RotateTo::create(0.4, 0));
    ActionHelper::hide(
        _bottle, ActionHelper::SHOW_RIGHT,
        [this] {
            setTouchesOn(true);
            _bottle->setVisible(false);
        },
        false, 0.8f);
    bringSpoon(colour);
}

void HotchocolateChooseRainbowFlavors::bringSpoon(int colour) {
    _spoon->setOpacity(255);
    _spoon->getChildByName("opreating")->setOpacity(0);
    _spoon->setPositionX(640);
    moveToPose(_studioLayer.get(), _spoon, "addPos", 0.6f, [this, colour] { prepareStirring(colour); });
}

// ---- stirring ----------------------------------------------------------------------------

void HotchocolateChooseRainbowFlavors::prepareStirring(int colour) {
    TouchMoveComponent* drag = TouchMoveComponent::create();
    drag->setMoveType(MOVE_FREE);
    drag->setCheckPoint(SpoonStir::kCheckPoint);
    drag->setTarget(ZoRect::create(NodeHelper::getNodeRectInWorld(node("limit"))));
    SpoonStir::begin(_spoon, drag, _wobbleGrid, node("mixLayer"),
                     HotchocolateFoodData::getRainbowMixPath(colour), kMixSecondsPerPicture,
                     [this](ZoComponent* mix, OperateListner*) { colourMixed(mix); });
}

void HotchocolateChooseRainbowFlavors::colourMixed(ZoComponent* mix) {
    SpoonStir::stopWobble(_wobbleGrid);
    Node* mixLayer = node("mixLayer");
    mixLayer->stopAllActions();
    mixLayer->setScale(1.0f);
    if (auto* drag = dynamic_cast<TouchMoveComponent*>(_spoon->getComponent("TouchMoveComponent")))
        drag->setEnabled(false);
    mix->stopSound();
    SpoonStir::sendSpoonAway(_spoon);

    Node* bowl = node("bowl");
    addParticleAt(kMixedParticles, _studioLayer->getPosinWord("bowl"));
    SoundPlayer::getInstance()->playEffect(kMixedSound);
    const float s = bowl->getScale();
    bowl->runAction(Sequence::create(ScaleTo::create(0.5, s * 1.1f), ScaleTo::create(0.5, s),
                                     CallFunc::create([this] { afterColour(); })));
}

// ---- after each colour ---------------------------------------------------------------------

void HotchocolateChooseRainbowFlavors::afterColour() {
    if (static_cast<int>(_chosenColours.size()) == kColours) {
        HotchocolateFoodData::saveRainbowFlavorIndex(_chosenColours);
        ActionHelper::delayFunc(1.0f, this, [this] {
            NodeHelper::reAddNode(node("mixLayer"), node("bowl"));
            _wobbleGrid->setVisible(false);
            StepFlow::goNext(*this);
        });
        return;
    }
    SpoonStir::sendBowlAround(node("bowl"), node("mixLayer"), node("bowl2_2"), nullptr,
                              [this] { bringFreshBowl(); });
}

// The bowl, just outside the left edge, comes back to its place; the bottles can be taken again.
void HotchocolateChooseRainbowFlavors::bringFreshBowl() {
    moveToPose(_studioLayer.get(), node("bowl"), "addPos", 0.5f, nullptr);
    for (auto& item : _scrollView->getItems())
        item->setEnable(true);
    keepHint([this] { bottleHint(); });
}

// ---- buttons and leaving -------------------------------------------------------------------

Mip::MyBaseAdapter* HotchocolateChooseRainbowFlavors::createAdapter(const std::string& category) {
    CupAdapter* adapter = CupAdapter::create(HotchocolateFoodData::getIconPath(category));
    adapter->setCurrentcategory(category);
    adapter->setLimit(NodeHelper::getNodeRectInWorld(node("limitBottle")));
    return adapter;
}

void HotchocolateChooseRainbowFlavors::touchEnd(ui::Widget* widget) {
    BaseDecorationLayer::touchEnd(widget);
    if (!_ready || !widget || widget->getName() != "btn_next") return;
    _studioLayer->setIsChange(true);
    HotchocolateFoodData::saveRainbowFlavorIndex(_chosenColours);
}

// The stirring loop must not outlive the step, whichever way it is left.
void HotchocolateChooseRainbowFlavors::onExitTransitionDidStart() {
    BaseDecorationLayer::onExitTransitionDidStart();
    if (!_ready) return;
    if (auto* drag = dynamic_cast<TouchMoveComponent*>(_spoon->getComponent("TouchMoveComponent")))
        drag->stopSound();
}
