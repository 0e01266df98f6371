// Timings: the cup flies in for 1.25 s (growing from 0.6 in 0.75 s); 0.6 s after entry the
// next and reset buttons and the category row slide in (1.1 s), then the categories pop in
// from the last, 0.15 s apart. A flown-in item takes 0.7 s, with no touch reaching anything.
#include "hotchocolate/HotchocolateDecorationLayer.h"

#include "common/components/TouchNodeComponent.h"
#include "common/components/ZoPolygon.h"
#include "common/decoration/AddSprinkle.h"
#include "common/decoration/MultiSprite.h"
#include "common/eating/MergedPictures.h"
#include "common/frame/StepFlow.h"
#include "common/motion/ActionHelper.h"
#include "common/motion/NodeHelper.h"
#include "common/motion/SoundPlayer.h"
#include "common/records/HotchocolateFoodData.h"
#include "common/systemfunction/EventMotionCotrol.h"
#include "hotchocolate/RainbowPictures.h"

#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ScrollView.h"

using namespace eng;

namespace {

// The switch belongs to the dispatcher of the whole game, not to this layer, so a call with false
// has to be followed by one with true. Entry pairs it with popCategories, and flyIn pairs it with
// land.
void setTouchesOn(bool on) {
    Director::getInstance()->getEventDispatcher()->setEnabled(on);
}

void play(const char* sound) {
    SoundPlayer::getInstance()->playEffect(sound);
}

// The result is in the node's own coordinates, counted from its lower left corner. Callers pass it
// through the same node's convertToWorldSpace, or use it to place a child in the middle.
Vec2 centreOf(const Node* node) {
    const Size& size = node->getContentSize();
    return {size.width / 2, size.height / 2};
}

// A new sprite showing the same picture as `sprite`.
Sprite* copyOf(const Sprite* sprite) {
    // Only the texture and the part of it on show are taken over. Position, scale, name and
    // children stay behind, so the caller places the copy itself.
    return Sprite::createWithTexture(sprite->getTexture(), sprite->getTextureRect());
}

} // namespace

HotchocolateDecorationLayer* HotchocolateDecorationLayer::create() {
    return dynFinishCreate(new (std::nothrow) HotchocolateDecorationLayer());
}

Scene* HotchocolateDecorationLayer::createScene() {
    return createStepScene<HotchocolateDecorationLayer>();
}

// Numbers count from 0 without the no-decoration icon: freeClick passes index - 1, so the icon at
// strip index 4 asks about candy 3 and gets true. Candies outside this list fly in from the strip
// instead.
bool HotchocolateDecorationLayer::isTappedCandy(int number) {
    for (int n : {3, 4, 6, 7, 9, 11, 12, 13})
        if (n == number) return true;
    return false;
}

// Depths are within the decoration container. The straw stands at -1, so a wizzle at -2 is behind
// that too, while other landed items share depth 1 with tapped pieces and sprinkles.
int HotchocolateDecorationLayer::landedDepth(const std::string& category) {
    return category == "wizzle" ? -2 : 1; // a wizzle stands behind the cream
}

// ---- set-up ----------------------------------------------------------------------------

bool HotchocolateDecorationLayer::init() {
    if (!BaseDecorationLayer::init()) return false;
    _selectionMarker = Sprite::create(kMarker);
    if (!loadStudio(kFile)) return false;
    Node* row = node("scorllView");
    auto* list = dynamic_cast<ui::ScrollView*>(row);
    if (!list) return true; // a document without its row leaves the screen inert
    // The boxes' names in the document are the category names, and their order gives the index
    // that select checks against. An empty list is also the sign for onEnterTransitionDidFinish,
    // select and touchEnd to do nothing.
    for (Node* box : list->getChildren())
        _categories.push_back(box->getName());
    makeStrip();
    // The colouring comes before buildDecorationContainer, whose copies take whatever textures the
    // cup and the cream have at that moment.
    colourCup();
    // These stay hidden until their turn: "cupdec" shows on entry, the buttons and "dec_bg" in
    // showControls, and "icon_bg" once a category is selected.
    for (const char* name : {"btn_next", "btn_reset", "cupdec", "icon_bg", "dec_bg"})
        if (Node* n = node(name)) n->setVisible(false);
    // The boxes start at nothing because popCategories grows them to full size.
    for (Node* box : list->getChildren())
        box->setScale(0);
    _categoryBoxes.selectCallback = [this](ui::CheckBox* box, int index) { select(box, index); };
    _categoryBoxes.unselectCallback = [this](ui::CheckBox* box, int index) { unSelect(box, index); };
    list->setScrollBarOpacity(0);
    setCommonSizes(
        {"btn_home", "btn_more", "btn_next", "btn_pre", "btn_reset", "btn_camer", "eat_again", "title"});
    return true;
}

void HotchocolateDecorationLayer::makeStrip() {
    Node* iconBg = node("icon_bg");
    if (!iconBg) return;
    const Size size = iconBg->getContentSize();
    Mip::MyScollView* strip = Mip::MyScollView::create(size.width - kStripInset, kStripHeight);
    strip->setSpace(kStripSpace);
    strip->setMarginLeft(kStripMarginLeft);
    strip->setDirection(Mip::MyScollView::Direction::HORIZONTAL);
    strip->setPosition(size.width / 2, size.height / 2);
    iconBg->addChild(strip);
    _scrollView = strip;
}

// The glass and the cream the cup arrives with show the creams the player put into it.
void HotchocolateDecorationLayer::colourCup() {
    // When there is no picture of the player's own colours, the one in the document stays. The
    // glass and the cream are decided separately.
    if (Texture* cup = RainbowPictures::cup()) _studioLayer->changeNode("cup_hotchocolate", cup);
    if (Texture* cream = RainbowPictures::cream()) _studioLayer->changeNode("creamInCup", cream);
}

// ---- entry -----------------------------------------------------------------------------

void HotchocolateDecorationLayer::onEnterTransitionDidFinish() {
    BaseDecorationLayer::onEnterTransitionDidFinish();
    if (_categories.empty()) return;
    // Several fingers are allowed while this step is on screen; onExitTransitionDidStart takes
    // that back.
    EventMotionCotrol::setMultTouch(true);
    _categoryBoxes.setContainer(node("scorllView"));
    // Coming back after "btn_next" finds the container and the decorations still in place.
    // Building them again would add a second clipping node, so the entry ends here.
    if (!_firstEntry) {
        node("uiLayer")->setVisible(true);
        return;
    }
    setTouchesOn(false); // until the category row has arrived (popCategories)
    node("cupdec")->setVisible(true);
    buildDecorationContainer();
    flyCupIn();
    ActionHelper::delayFunc(0.6f, this, [this] { showControls(); });
}

// The decorations live in a copy of "eatContainer" inside a clipping node whose outline is the
// cup, the cream and the air above them.
void HotchocolateDecorationLayer::buildDecorationContainer() {
    auto* eatContainer = dynamic_cast<ui::Widget*>(node("eatContainer"));
    auto* cup = dynamic_cast<Sprite*>(node("cup_hotchocolate"));
    auto* cream = dynamic_cast<Sprite*>(node("creamInCup"));
    Node* cupdec = node("cupdec");
    // Without these three nodes _decorationContainer stays null, and the methods that choose,
    // enable or save decorations test for that.
    if (!eatContainer || !cup || !cream) return;

    // The copy is made before the clipping node joins "eatContainer" (its children go anyway).
    Node* container = eatContainer->clone();
    // The clone would otherwise answer to the same name as the original, and a search for
    // "eatContainer" could find the wrong one.
    container->setName("");
    container->setPosition(centreOf(eatContainer));
    container->removeAllChildren();
    ClippingNode* clip = ClippingNode::create();
    clip->setName(kClipName);
    // Stencil pixels with next to no alpha do not count, so decorations are cut along the drawn
    // outline of the pictures and not along their rectangles.
    clip->setAlphaThreshold(0.01f);
    eatContainer->addChild(clip);
    clip->addChild(container);
    _decorationContainer = container;

    Sprite* stencil = copyOf(cup);
    // The way through world space gives the cup's centre in the coordinates of "eatContainer"
    // whichever parents the two nodes have.
    const Vec2 cupCentre = eatContainer->convertToNodeSpace(cup->convertToWorldSpace(centreOf(cup)));
    stencil->setPosition(cupCentre);
    Sprite* creamOutline = copyOf(cream);
    creamOutline->setPosition(kCreamX, kCreamY);
    // The cream and the air are children of the cup's stencil, so their positions are measured
    // from its lower left corner, and the three shapes together form one opening.
    stencil->addChild(creamOutline);
    if (auto* bg = dynamic_cast<Sprite*>(node("bg"))) {
        Sprite* air = copyOf(bg);
        // With the anchor in the corner the picture stretches to the right and upwards from its
        // position, which lies kRimBelowTop under the top of the cup so that the two shapes
        // overlap.
        air->setAnchorPoint({0, 0});
        air->setPosition(-kAirMargin, stencil->getContentSize().height - kRimBelowTop);
        const Size airSize{cupdec->getContentSize().width + 2 * kAirMargin, kAirHeight};
        // Width and height are stretched separately, as the background serves here only as a
        // filled area. A picture 500 wide that has to cover 750 gets a horizontal scale of 1.5.
        air->setScale(airSize.width / air->getContentSize().width,
                      airSize.height / air->getContentSize().height);
        stencil->addChild(air);
    }
    clip->setStencil(stencil);

    // This copy stays hidden except for the moment in startSprinkles when the sprinkler measures
    // where grains can lie.
    Sprite* cupCopy = copyOf(cup);
    cupCopy->setName(kCupCopyName);
    cupCopy->setPosition(cupCentre);
    cupCopy->setVisible(false);
    container->addChild(cupCopy);
    // The cream moves inside the clipped container so that decorations can be ordered in front of
    // it and behind it. It goes last, after its outline and position have been used.
    NodeHelper::reAddNode(cream, container);
    // The straw stands in the drink, behind the cream, and goes to the eat step with it.
    if (Node* straw = node(kStrawNode)) {
        straw->setLocalZOrder(-1);
        NodeHelper::reAddNode(straw, container);
    }
}

void HotchocolateDecorationLayer::flyCupIn() {
    Node* cupdec = node("cupdec");
    ActionHelper::showBezier(cupdec, cupdec->getPosition(), ActionHelper::SHOW_LEFT, nullptr, 1.25f);
    // The document's own scale is read before the cup is shrunk, so the cup grows back to exactly
    // that size: a scale of 0.5 would start at 0.3 and end at 0.5.
    const float scale = cupdec->getScale();
    cupdec->setScale(0.6f * scale);
    cupdec->runAction(ScaleTo::create(0.75, scale));
    play(kFlyInSound);
}

void HotchocolateDecorationLayer::showControls() {
    for (auto [name, direction] :
         {std::pair{"btn_next", ActionHelper::SHOW_RIGHT}, std::pair{"btn_reset", ActionHelper::SHOW_LEFT}}) {
        Node* button = node(name);
        // The button's present position is passed as the place where it comes to rest, so the
        // layout remains the document's.
        ActionHelper::showBackInOut(button, button->getPosition(), direction, nullptr, 1.1f);
        button->setVisible(true);
    }
    Node* decBg = node("dec_bg");
    decBg->setVisible(true);
    auto* list = dynamic_cast<ui::ScrollView*>(node("scorllView"));
    Node* inner = list->getInnerContainer();
    // The row waits kRowShift to the left of its place, and popCategories moves it back by the
    // same amount. The two shifts have to stay equal.
    inner->setPosition(inner->getPosition() - Vec2{kRowShift, 0});
    ActionHelper::showBackInOut(
        decBg, decBg->getPosition(), ActionHelper::SHOW_BOTTOM, [this] { popCategories(); }, 1.1f);
}

// From the last category to the first; touches come back with the first pop, and the row slides
// back into place with the third category's.
void HotchocolateDecorationLayer::popCategories() {
    auto* list = dynamic_cast<ui::ScrollView*>(node("scorllView"));
    const std::vector<Node*> boxes = list->getChildren();
    const int n = static_cast<int>(boxes.size());
    Node* inner = list->getInnerContainer();
    for (int i = 0; i < n; ++i) {
        std::vector<FiniteTimeAction*> steps;
        // The last box has no delay and the first has the longest. With five boxes, box 4 pops at
        // once, box 2 after 0.3 s and box 0 after 0.6 s.
        const float delay = static_cast<float>(n - 1 - i) * 0.15f;
        if (delay > 0) steps.push_back(DelayTime::create(delay));
        if (i == n - 1) steps.push_back(CallFunc::create([] { setTouchesOn(true); }));
        // The slide is timed by the third box but runs on the inner container, so the whole row
        // moves while the boxes go on popping.
        if (i == 2)
            steps.push_back(CallFunc::create([inner] {
                inner->runAction(MoveBy::create(0.5, {kRowShift, 0}));
            }));
        steps.push_back(EaseExponentialOut::create(ScaleTo::create(0.3, 1.0f)));
        steps.push_back(ActionHelper::getScaleBtnAction());
        boxes[i]->runAction(Sequence::create(steps));
    }
    if (n < 3) setTouchesOn(true);
}

// ---- choosing a category ---------------------------------------------------------------------

void HotchocolateDecorationLayer::select(ui::CheckBox*, int index) {
    // The index has to name a known category; anything else leaves the strip and the cup as they
    // were.
    if (index < 0 || index >= static_cast<int>(_categories.size())) return;
    play(kSelectSound);
    node("icon_bg")->setVisible(true);
    creatIcon(index);
    showCatagore();
    enableCategoryItems();
    // Letting go of the pointer makes the next choice of sprinkles start a new sprinkler, while
    // the old one remains in the container as a finished layer of grains.
    if (_currentCategory != "sprinkle" && _sprinkler) {
        _sprinkler->setEnable(false); // its grains stay
        _sprinkler = nullptr;
    }
    // The tap listener holds the picture chosen earlier. Without its removal, taps on the cup
    // would go on placing that piece after the category has changed.
    if (_decorationContainer) _decorationContainer->removeComponent("TouchNodeComponent");
}

void HotchocolateDecorationLayer::unSelect(ui::CheckBox*, int) {
    hideCatagore();
    // The pointer is kept here, unlike in select, so that going straight back to sprinkles carries
    // on with the same sprinkler.
    if (_sprinkler) _sprinkler->setEnable(false);
    enableCategoryItems();
    if (!_decorationContainer) return;
    _decorationContainer->removeComponent("TouchNodeComponent");
    _decorationContainer->removeComponent("TouchShadowComponlent");
}

// Only the items of the chosen category can be handled.
void HotchocolateDecorationLayer::enableCategoryItems() {
    if (!_decorationContainer) return;
    // Category name plus suffix is the label shared by the placed items. Clearing and merging look
    // for the same label, so all the places that build it must agree.
    const std::string name = _currentCategory + kDecorationSuffix;
    for (Node* child : _decorationContainer->getChildren()) {
        // The cream, the straw and the hidden cup are children too. Their names do not match, so a
        // drag component on one of them would be switched off.
        const bool on = child->getName() == name;
        if (auto* item = dynamic_cast<Mip::MultiSprite*>(child)) item->setEnable(on);
        if (Component* drag = child->getComponent("TouchMoveComponent")) drag->setEnabled(on);
    }
}

// ---- choosing an item ----------------------------------------------------------------------

Mip::MyBaseAdapter* HotchocolateDecorationLayer::createAdapter(const std::string& category) {
    return Mip::MyBaseAdapter::create(HotchocolateFoodData::getIconPath(category));
}

void HotchocolateDecorationLayer::freeClick(Mip::EventSprite* item, int index, Mip::MyScollView*) {
    stopPrompt();
    if (!_decorationContainer || index < 0) return;
    // Strip index 0 is the icon for no decoration, which is why the pictures are asked for with
    // index - 1: icon 1 stands for item 0.
    if (index == 0) {
        clearCategory();
        return;
    }
    play(kChooseSound);
    const std::vector<std::string> paths =
        HotchocolateFoodData::getDecorationPath(_currentCategory, index - 1);
    const std::string& category = _currentCategory;
    // Candy appears in two branches and the order matters: the tapped ones are caught here, and
    // the remaining candies fall through to flyIn.
    if (category == "marshmallow" || (category == "candy" && isTappedCandy(index - 1)))
        placeByTapping(paths.front());
    else if (category == "sprinkle")
        startSprinkles(paths);
    else if (category == "wizzle" || category == "extras" || category == "candy")
        flyIn(item, paths);
    else if (category == "straw")
        chooseStraw(paths.front());
}

// The no-decoration icon: every item of the category goes (the straw only hides).
void HotchocolateDecorationLayer::clearCategory() {
    // The straw is a node of the document with its own name, so the search by label below would
    // miss it. Hiding keeps it there for chooseStraw to show again.
    if (_currentCategory == "straw")
        if (Node* straw = _studioLayer->findNode(kStrawNode)) straw->setVisible(false);
    // The sprinkler carries the category's label and is removed from the tree below. The pointer
    // goes first, so that startSprinkles makes a new one and does not use a removed node.
    if (_currentCategory == "sprinkle") _sprinkler = nullptr;
    stopPrompt();
    const std::string name = _currentCategory + kDecorationSuffix;
    NodeHelper::visitAllNode(_decorationContainer, [&name](Node* n) {
        if (n->getName() == name) n->removeFromParent();
    });
    play(kResetSound);
}

void HotchocolateDecorationLayer::placeByTapping(const std::string& picture) {
    showTouchPrompt();
    // The component of the previous choice goes first; otherwise one tap would place both the old
    // picture and the new one.
    _decorationContainer->removeComponent("TouchNodeComponent");
    TouchNodeComponent* taps = TouchNodeComponent::create();
    taps->setSwallowTouches(true);
    _decorationContainer->addComponent(taps);
    // The picture's path is captured by copy because the list it comes from ends with freeClick,
    // long before the first tap.
    taps->addListners(ComponentTouchEnd, [this, picture](ZoComponent*, OperateListner* listener) {
        if (const Vec2* at = listener->getData().get<Vec2>()) tapPlace(*at, picture);
    });
}

void HotchocolateDecorationLayer::tapPlace(Vec2 world, const std::string& picture) {
    // The test uses the upright rectangles of the cream and the cup. A tap in a corner beside the
    // drawn shape still places a piece, and the clipping node cuts off what lies outside the
    // outline.
    if (!NodeHelper::getNodeRectInWorld(node("creamInCup")).containsPoint(world) &&
        !NodeHelper::getNodeRectInWorld(node("cup_hotchocolate")).containsPoint(world))
        return;
    stopPrompt();
    Sprite* piece = Sprite::create(picture);
    if (!piece) return;
    play(kTapSound);
    piece->setRotation(static_cast<float>(eng::Random::below(360)));
    piece->setName(_currentCategory + kDecorationSuffix);
    piece->setPosition(_decorationContainer->convertToNodeSpace(world));
    _decorationContainer->addChild(piece, 1);
    piece->setScale(0);
    // Sizes run from 0.45 to 0.69 in steps of 0.01, which together with the random turn keeps
    // pieces of one picture from looking alike.
    const float size = 0.45f + static_cast<float>(eng::Random::below(25)) * 0.01f;
    piece->runAction(EaseBackOut::create(ScaleTo::create(0.2, size)));
    // The new piece is still growing and so has a running action. It is left out of this merge and
    // can be taken in at a later tap.
    mergeSettledPieces(piece->getName());
}

// The tapped-on pieces called `name` that have grown in (the picture of earlier ones among them),
// once there are too many of them, become one picture where they lie.
void HotchocolateDecorationLayer::mergeSettledPieces(const std::string& name) {
    // The pieces are gathered in a list of their own first, so the container's children are not
    // changed while the loop walks through them. Flown-in candies share the label with tapped
    // ones, but as MultiSprite items they are passed over and stay movable.
    std::vector<Node*> settled;
    for (Node* child : _decorationContainer->getChildren())
        if (child->getName() == name && !dynamic_cast<Mip::MultiSprite*>(child) &&
            child->getNumberOfRunningActions() == 0)
            settled.push_back(child);
    if (settled.size() <= kMostLoosePieces) return;
    // The merged picture takes the pieces' name, so clearCategory still removes it and the next
    // merge counts it as one piece.
    if (Sprite* merged = MergedPictures::merge(settled, 1)) merged->setName(name);
}

void HotchocolateDecorationLayer::startSprinkles(const std::vector<std::string>& paths) {
    showTouchPrompt();
    // One sprinkler serves the category while it stays chosen: picking another kind only changes
    // its pictures, and measuring the cup is done once for each sprinkler.
    if (!_sprinkler) {
        _sprinkler = AddSprinkle::create();
        _sprinkler->setName(std::string("sprinkle") + kDecorationSuffix);
        _decorationContainer->addChild(_sprinkler, 1);
        _sprinkler->touchEndCallback = [this](Touch*) {
            stopPrompt();
            play(kSprinkleSound);
        };
        // The cup counts as solid while it is measured.
        Node* cupCopy = _decorationContainer->getChildByName(kCupCopyName);
        if (cupCopy) cupCopy->setVisible(true);
        _sprinkler->caculatePos(_decorationContainer->getContentSize());
        if (cupCopy) cupCopy->setVisible(false);
    }
    _sprinkler->setSprinklePath(paths);
    _sprinkler->setEnable(true);
}

// The item flies from the strip onto the cream, then belongs to the cup.
void HotchocolateDecorationLayer::flyIn(Mip::EventSprite* stripItem, const std::vector<std::string>& paths) {
    Node* cream = node("creamInCup");
    Node* limit = node("limit");
    Mip::MultiSprite* item = Mip::MultiSprite::create(paths.front());
    // This return has to come before touches are switched off, since land is what switches them on
    // again and would not run without an item.
    if (!item || !stripItem) return;
    playVoice();
    setTouchesOn(false); // until it has landed
    EventMotionCotrol::setMultTouch(true);

    const Size itemSize = item->getContentSize();
    const Size creamSize = cream->getContentSize();
    const Vec2 limitOrigin = limit->convertToWorldSpace({0, 0});
    const float limitWidth = limit->getContentSize().width;
    // The height is that of a point half an item above the top of the cream, in the coordinates of
    // "limit". The rectangle's upper edge therefore follows the item's size, with 30 to spare.
    const float h =
        limit->convertToNodeSpace(cream->convertToWorldSpace({0, creamSize.height + itemSize.height / 2})).y;
    item->setLimit(ZoRect::create({limitOrigin.x, limitOrigin.y, limitWidth, h + 30}));
    item->setPolygon(ZoPolygon::create({centreOf(item)}));
    item->setMaxScale(1.3f);
    item->setMinScale(0.8f);
    item->setMaxScale(1.2f * 1.3f);
    item->setSwallowTouches(true);
    item->setScale(0.2f);
    // Growing takes as long as the flight, so the item reaches its size as it lands.
    item->runAction(ScaleTo::create(0.7, 0.96f));

    Vec2 target;
    // A wizzle heads for the middle of the cream's upper edge. The others are scattered around the
    // cream's middle: from 80 to the left to 79 to the right, and 40 to 89 above it.
    if (_currentCategory == "wizzle") {
        target = cream->convertToWorldSpace({creamSize.width / 2, creamSize.height});
    } else {
        const Vec2 middle = cream->convertToWorldSpace(centreOf(cream));
        const float dx = static_cast<float>(eng::Random::below(160)),
                    dy = static_cast<float>(eng::Random::below(50));
        target = {middle.x - 80 + dx, middle.y + 40 + dy};
        // The lower edge drops by 250 and the height grows by 280 in place of 30, so the upper
        // edge stays where it was: -250 + h + 280 = h + 30. Only the room below gets larger.
        item->setLimit(ZoRect::create({limitOrigin.x, limitOrigin.y - 250, limitWidth, h + 280}));
    }
    item->setName(_currentCategory + kDecorationSuffix);
    // Start and target are world positions used directly for a child of this layer, which holds as
    // long as the layer itself is neither moved nor scaled.
    item->setPosition(stripItem->convertToWorldSpace(centreOf(stripItem)));
    addChild(item, 2);
    // Both control points of the curve are this one, at half the target's x and a fixed height,
    // which gives the flight a single arch.
    const Vec2 raised{target.x / 2, 850};
    // The reference keeps the item alive for the landing call, where it changes parents.
    RefPtr<Mip::MultiSprite> keep(item);
    item->runAction(Sequence::create(BezierTo::create(0.7, {raised, raised, target}),
                                     CallFunc::create([this, keep] { land(keep.get()); })));
}

void HotchocolateDecorationLayer::land(Mip::MultiSprite* item) {
    setTouchesOn(true);
    play(kLandSound);
    addParicle(item->convertToWorldSpace(centreOf(item)));
    // No touch can change the category during the flight, so _currentCategory still names the one
    // the item was taken from.
    item->setLocalZOrder(landedDepth(_currentCategory));
    // From here the item is inside the clipping node: it is cut at the outline, saved with the
    // cup, and found by its label when categories are enabled or cleared.
    NodeHelper::reAddNode(item, _decorationContainer);
}

// The straw list puts the chosen straw in the drink.
void HotchocolateDecorationLayer::chooseStraw(const std::string& picture) {
    Node* straw = _studioLayer->findNode(kStrawNode);
    if (!straw) return;
    _studioLayer->changeNode(kStrawNode, picture);
    const float scale = straw->getScale();
    // Showing it here also brings back a straw that clearCategory has hidden.
    straw->setVisible(true);
    straw->setScale(0);
    straw->runAction(EaseBackOut::create(ScaleTo::create(0.3, scale)));
    addParicle(straw->convertToWorldSpace(centreOf(straw)));
}

// ---- prompts and sparkles ---------------------------------------------------------------------

void HotchocolateDecorationLayer::showTouchPrompt() {
    Node* down = node("down");
    // The pulse repeats without end, so a second choice has to stop the running one before
    // starting its own.
    down->stopAllActions();
    if (_prompt) {
        _prompt->stopAllActions();
        _prompt->setPosition(promptPlace(_studioLayer->getPosinWord("down")));
        _prompt->runAction(ActionHelper::createUpDownPrompt());
        _prompt->setVisible(true);
    }
    down->setVisible(true);
    down->setScale(0);
    // One round lasts 0.9 s: 0.3 waiting, 0.5 growing and 0.1 at full size. The first round grows
    // from nothing, the later ones from 0.3.
    down->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.3), ScaleTo::create(0.5, 1.0f), DelayTime::create(0.1),
                         CallFunc::create([down] { down->setScale(0.3f); }))));
}

void HotchocolateDecorationLayer::addParicle(Vec2 world) {
    if (ParticleSystem* burst = ParticleSystem::create(kParticles)) {
        // The burst takes itself out of the tree when it has finished, so nothing here keeps a
        // pointer to it. The sound below plays even if the particles could not be made.
        burst->setAutoRemoveOnFinish(true);
        burst->setPosition(convertToNodeSpace(world));
        addChild(burst, kParticleZOrder);
    }
    play(kSparkleSound);
}

// ---- buttons and the ending -----------------------------------------------------------------

void HotchocolateDecorationLayer::touchEnd(ui::Widget* widget) {
    BaseDecorationLayer::touchEnd(widget);
    if (!widget || _categories.empty()) return;
    const std::string& name = widget->getName();
    if (name == "top")
        _categoryBoxes.preScolll();
    else if (name == "bottom")
        _categoryBoxes.nextScoll();
    else if (name == "btn_next") {
        // The picture is saved before the flow moves on, while the cup is still in this scene.
        // Clearing _firstEntry makes a return to this scene take the short entry.
        saveDecoration();
        StepFlow::goNext(*this);
        _firstEntry = false;
    }
}

// The decorated cup as the eat step shows it: the clipping node drawn with room on both sides
// and above, written as a new file that then takes the old one's place.
void HotchocolateDecorationLayer::saveDecoration() {
    Node* clip = _studioLayer->findNode(kClipName);
    const Size size = _decorationContainer ? _decorationContainer->getContentSize() : Size{};
    // The picture is larger than the container by the two extra sizes. The drawing is moved right
    // by kHandOverMarginX and not upwards, so all the extra height lies above the cup. Without a
    // container, a null node is handed over.
    HandOverPicture::save(_decorationContainer ? clip : nullptr,
                          {size.width + kHandOverExtraWidth, size.height + kHandOverExtraHeight},
                          {kHandOverMarginX, 0});
}

void HotchocolateDecorationLayer::reset() {
    StepFlow::goAgain(*this, SceneChange::plain(), [] { play(kResetSound); });
}

void HotchocolateDecorationLayer::onExitTransitionDidStart() {
    BaseDecorationLayer::onExitTransitionDidStart();
    EventMotionCotrol::setMultTouch(false);
}
