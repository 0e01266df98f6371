/*
 * Sends the cup in, lets a held finger drink it empty and then closes the step. When the entering
 * transition ends, the recorded buttons slide in, and after a short delay initFood starts the
 * cup's jump, wires the touch area and builds the drink. The drink is a ShadeSprite with a source
 * that sinks and a mask that bounds what shows; the cup's chocolate moves into the source, and
 * extra shapes join the mask. Touch handlers and the jump's end both read _drinks only when they
 * run, so makeDrink may come last in initFood.
 */
#include "hotchocolate/HotchocolateEatLayer.h"

#include "common/components/TouchNodeComponent.h"
#include "common/eating/ShadeSprite.h"
#include "common/motion/ActionHelper.h"
#include "common/motion/NodeHelper.h"
#include "common/motion/SoundPlayer.h"
#include "hotchocolate/RainbowPictures.h"

#include "engine/actions/Actions.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/ui/Widget.h"

using namespace eng;

// ---- set-up ------------------------------------------------------------------------------------

bool HotchocolateEatLayer::init() {
    if (!BaseStepLayer::init()) return false;
    if (!loadStudio(kFile)) return false;
    // Hidden until jumpCupIn has moved it to its starting point; otherwise it would stand at its
    // final place before it arrives.
    if (Node* cup = _studioLayer->getNodeByName("cupdec")) cup->setVisible(false);
    // The drink shows the creams the player put into it.
    if (Texture* drink = RainbowPictures::drink()) _studioLayer->changeNode("cup_hotchocolate", drink);
    sizeStandardButtons();
    // Their places as laid out: the standard buttons' own slide-in moves "btn_home" off them first.
    const std::pair<const char*, int> buttons[] = {{"btn_home", ActionHelper::SHOW_LEFT},
                                                   {"btn_camer", ActionHelper::SHOW_RIGHT},
                                                   {"btn_pre", ActionHelper::SHOW_LEFT}};
    // Only buttons found in the layout are recorded, so slideInButtons can use each node without
    // checking it for null.
    for (const auto& [name, side] : buttons)
        if (Node* button = _studioLayer->findNode(name))
            _buttonPlaces.push_back({button, button->getPosition(), side});
    return true;
}

// ---- entry -------------------------------------------------------------------------------------

void HotchocolateEatLayer::onEnterTransitionDidFinish() {
    BaseEatLayer::onEnterTransitionDidFinish();
    SoundPlayer::getInstance()->playEffect(kFlyInSound);
    SoundPlayer::getInstance()->playEffect(kSecondFlyInSound);
    slideInButtons();
    ActionHelper::delayFunc(kFoodDelay, this, [this] { initFood(); });
}

void HotchocolateEatLayer::slideInButtons() {
    for (const ButtonPlace& button : _buttonPlaces) {
        // The target is the recorded place, not the node's present position, which may already be
        // off its layout place by now.
        ActionHelper::showBackInOut(button.node, button.place, button.side, nullptr, kSlideSeconds);
        button.node->setVisible(true);
    }
}

void HotchocolateEatLayer::initFood() {
    SoundPlayer::getInstance()->playEffect(kFlyInSound);
    jumpCupIn();
    if (Node* title = _studioLayer->getNodeByName("title"))
        ActionHelper::showTitle(title, ActionHelper::SHOW_TOP);
    listenToSips();
    makeDrink();
}

void HotchocolateEatLayer::jumpCupIn() {
    Node* cup = _studioLayer->getNodeByName("cupdec");
    // Input is normally turned on at the end of the jump. Without a cup there is no jump, so it
    // has to be turned on here or the scene would stay deaf to touches.
    if (!cup) {
        setInputOn(true);
        return;
    }
    // Scale and place are read before they are overwritten, because they are the targets of the
    // arrival. A cup laid out at scale 0.8 and (500, 600) starts at scale 1.0 and (250, 200), and
    // both actions bring it back to its layout in the same 1.4 seconds.
    const float s = cup->getScale();
    const Vec2 place = cup->getPosition();
    cup->setScale(kArrivalScale * s);
    cup->runAction(ScaleTo::create(kJumpSeconds, s));
    cup->setPosition(place - Vec2{kJumpFromX, kJumpFromY});
    cup->runAction(
        Sequence::create(JumpTo::create(kJumpSeconds, place, kJumpHeight, 1), CallFunc::create([this] {
                             setInputOn(true);
                             // makeDrink has long run by the time the jump lands, so an empty list
                             // here means that no drink could be made and there is nothing to
                             // prompt for.
                             if (!_drinks.empty())
                                 showEatPrompt(_studioLayer->getNodeByName("toucNode"), kPromptHold);
                         })));
    cup->setVisible(true);
}

// ---- drinking ------------------------------------------------------------------------------------

void HotchocolateEatLayer::listenToSips() {
    Node* area = _studioLayer->getNodeByName("toucNode");
    if (!area) return;
    // Kept in a member because drunk has to silence and disable it later. It stays null when the
    // layout has no touch area, which is why drunk checks it.
    _sip = TouchNodeComponent::create();
    area->addComponent(_sip);
    _sip->addListners(ComponentTouchBegan, [this](ZoComponent*, OperateListner*) {
        stopPrompt();
        _sip->playSound();
        for (auto& drink : _drinks)
            drink->resumAction();
    });
    // A cancelled touch must pause just like a lifted finger; if only the end were handled, the
    // drink would go on sinking and sounding with nobody holding the cup.
    for (const std::string& key : {ComponentTouchCancle, ComponentTouchEnd})
        _sip->addListners(key, [this](ZoComponent*, OperateListner*) {
            _sip->stopSound();
            for (auto& drink : _drinks)
                drink->pasuAction();
        });
}

// Builds the one drink of this step. It has to be in the container before its mask and source are
// extended, and it gets its end callback before any touch can resume it, since all of this happens
// within one call.
void HotchocolateEatLayer::makeDrink() {
    Node* container = _studioLayer->getNodeByName("eatContainer");
    if (!container) return;
    const Size box = container->getContentSize();
    Mip::ShadeSprite* drink = newDrink(box);
    // Half the drink's own height puts its lower edge at y 0. For a container 400 wide and a drink
    // 800 high the position is (200, 400).
    if (!drink) return;
    // Centred on the container's bottom edge, as the decoration drew it.
    drink->setPosition({box.width / 2, drink->getContentSize().height / 2});
    container->addChild(drink);
    widenOutline(drink);
    drink->setDistance(kDrinkDistance);
    _drinks.emplace_back(drink);
    drink->endCallback = [this](Mip::ShadeSprite* d) { drunk(d); };
    sinkCupWith(drink);
}

// The saved picture serves both as the source that sinks and as the outline. If it is absent or
// cannot be loaded, two empty sprites take its place; null is returned only if the drink cannot be
// created at all.
Mip::ShadeSprite* HotchocolateEatLayer::newDrink(const Size& container) const {
    const std::string picture = handOverPath();
    if (FileUtils::getInstance().isFileExist(picture))
        if (Mip::ShadeSprite* drink = Mip::ShadeSprite::create(picture, picture, {0, 0}, {0, 0}, 1, 1))
            return drink;
    // No picture to drink (none saved, or one that cannot be read): the cup's chocolate alone sinks,
    // in the place the picture would have taken, so the drink can still be finished.
    const Size size{container.width + kHandOverWider, container.height + kHandOverTaller};
    Sprite* source = Sprite::create();
    Sprite* outline = Sprite::create();
    if (!source || !outline) return nullptr;
    // A sprite without a picture brings no size, yet makeDrink places the drink by its height. A
    // container of 400 by 500 gives 550 by 800 here.
    for (Sprite* sprite : {source, outline}) {
        sprite->setContentSize(size);
        sprite->setAnchorPoint({0, 0});
    }
    return Mip::ShadeSprite::create(source, outline, 1);
}

// Borrows the background's picture merely as an area to add to the mask. The scale divides the
// wanted size by the picture's size, hence the check for positive sizes: for a cup 300 wide the
// strip becomes 500 wide and 406 high, starting at x -100 on the level of the cup's top.
void HotchocolateEatLayer::widenOutline(Mip::ShadeSprite* drink) {
    auto* bg = _studioLayer->getNodeByName<Sprite>("bg");
    Node* cup = _studioLayer->getNodeByName("cupdec");
    if (!bg || !cup || bg->getContentSize().width <= 0 || bg->getContentSize().height <= 0) return;
    Sprite* strip = Sprite::createWithSpriteFrame(bg->getSpriteFrame());
    if (!strip) return;
    const Size cupSize = cup->getContentSize();
    strip->setAnchorPoint({0, 0});
    strip->setScale((cupSize.width + 2 * kOutlineMargin) / bg->getContentSize().width,
                    kOutlineHeight / bg->getContentSize().height);
    strip->setPosition({-kOutlineMargin, cupSize.height});
    drink->getMaskSprite()->addChild(strip);
}

// Moves the cup's own chocolate into the sinking source, so that it goes down together with the
// decorations instead of staying behind in the cup.
void HotchocolateEatLayer::sinkCupWith(Mip::ShadeSprite* drink) {
    auto* chocolate = _studioLayer->getNodeByName<Sprite>("cup_hotchocolate");
    if (!chocolate) return;
    chocolate->setLocalZOrder(-1);
    NodeHelper::reAddNode(chocolate, drink->getSrcSprite());
    // The chocolate's own shape joins the outline it sinks inside.
    if (Sprite* shape = Sprite::createWithSpriteFrame(chocolate->getSpriteFrame())) {
        // These values are read after the move, so they are the chocolate's placement under its
        // new parent; taken earlier they would describe its place in the old one.
        shape->setAnchorPoint(chocolate->getAnchorPoint());
        shape->setScale(chocolate->getScaleX(), chocolate->getScaleY());
        shape->setPosition(chocolate->getPosition());
        drink->getMaskSprite()->addChild(shape);
    }
}

// Runs when the drink has sunk its whole distance, usually with the finger still down. The sound
// is therefore stopped here rather than by the touch's end, and the area is disabled so that a
// further touch cannot start it again.
void HotchocolateEatLayer::drunk(Mip::ShadeSprite* drink) {
    drink->getSrcSprite()->setVisible(false);
    if (_sip) {
        _sip->stopSound();
        _sip->setEnabled(false);
    }
    checkEnd();
}

// ---- the buttons ---------------------------------------------------------------------------------

void HotchocolateEatLayer::touchEnd(ui::Widget* widget) {
    // Only the back button is handled here; every other widget keeps the shared behaviour of the
    // eat steps.
    if (widget->getName() == "btn_pre")
        backToDecoration();
    else
        BaseEatLayer::touchEnd(widget);
}

void HotchocolateEatLayer::backToDecoration() {
    // The decoration lies below this scene; without one below, going back would end the game.
    Director* director = Director::getInstance();
    if (director->getSceneStackSize() > 1) director->popScene();
}

// ---- leaving -------------------------------------------------------------------------------------

void HotchocolateEatLayer::onExitTransitionDidStart() {
    BaseEatLayer::onExitTransitionDidStart();
    // The list still holds a reference while each drink leaves the tree, so the pointers stay
    // valid through the loop. The chocolate that was moved into the drink goes with it.
    for (auto& drink : _drinks)
        drink->removeFromParent();
    _drinks.clear();
}
