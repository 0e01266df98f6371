/*
 * Lets the player carry three creams from coloured bowls into the cup and then stir them together.
 * Set-up settles the colours, the bowls and the stroke's limits; scooping, moveToDrop and dropped
 * then handle each spoonful, with _currentSource telling which bowl it came from. creamPlaced
 * counts the layers and starts either another scoop or the stirring. From there the stick resumes
 * and pauses the actions of the nodes in _creamPictures, so the step ends after enough stirring,
 * not after a fixed time.
 */
#include "hotchocolate/HotchocolatePutCream.h"

#include "common/components/TouchMoveComponent.h"
#include "common/frame/StepFlow.h"
#include "common/frame/particleLayer.h"
#include "common/motion/ActionHelper.h"
#include "common/motion/NodeHelper.h"
#include "common/motion/SoundPlayer.h"
#include "common/records/HotchocolateFoodData.h"
#include "common/spoon/SpoonScoop.h"
#include "common/spoon/Stirring.h"
#include "hotchocolate/RainbowPictures.h"

#include "engine/actions/Actions.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <algorithm>

using namespace eng;

DYN_IMPLEMENT_STEP(HotchocolatePutCream)

const char* const HotchocolatePutCream::kBowlSceneNames[kBowls] = {"blue", "purple", "red"};

namespace {
// The drag component is a local of startStirring, so stirringComplete finds it again on the stick
// by this name.
constexpr const char* kDragName = "TouchMoveComponent";
// A scoop only counts at a slant: steeper than this from the vertical, and flatter than the other.
constexpr float kScoopMinDegrees = 15, kScoopMaxDegrees = 75;
// Where the spoon dips, from a bowl's lower left corner, and where it drops, from a cream layer.
const Vec2 kDipFromBowl{185, 219.25f};
const Vec2 kDropFromCream{-155, -138};
const Vec2 kDropSpoonOffset{182.21f, 259.64f};
constexpr float kDropRotation = -15.75f;

// Move actions work in the space of the node's parent, so a world point has to be converted first.
// A node without a parent gets the point back unchanged.
Vec2 inParentOf(Node* node, Vec2 world) {
    return node->getParent() ? node->getParent()->convertToNodeSpace(world) : world;
}

// The count of creams already put in serves as n, so the layers are "cream0", "cream1" and
// "cream2".
std::string creamName(int n) {
    return "cream" + std::to_string(n);
}
} // namespace

// ---- set-up -----------------------------------------------------------------

bool HotchocolatePutCream::init() {
    if (!BaseStepLayer::init()) return false;
    if (!loadStudio(kFile)) return false;
    _btnNames.clear();
    const std::vector<int>& chosen = HotchocolateFoodData::getRainbowFlavorIndexs();
    // Both lists grow together, so index k means bowl k in each. The name is asked for by its
    // place in the chosen list, not by the colour's own index.
    for (std::size_t k = 0; k < chosen.size(); ++k) {
        _colours.push_back(chosen[k]);
        _colourNames.push_back(HotchocolateFoodData::getRainbowNames(static_cast<int>(k)));
    }
    // Three bowls need three colours: a short list is made up with the first colours not chosen.
    const std::vector<std::string>& names = HotchocolateFoodData::rainbowNames;
    // With colours 3 and 0 chosen, colour 0 is skipped as already present, colour 1 is added, and
    // the size check then stops colour 2 and those after it.
    for (std::size_t colour = 0; colour < names.size(); ++colour)
        if (_colourNames.size() < kBowls &&
            std::find(_colourNames.begin(), _colourNames.end(), names[colour]) == _colourNames.end()) {
            _colours.push_back(static_cast<int>(colour));
            _colourNames.push_back(names[colour]);
        }
    // Needs the filled-up colour names, since each bowl takes the name and picture of its colour
    // here.
    prepareBowls();
    _spoon = sceneNode("spoon");
    _spoonful = sceneNode("spoonInner");
    for (const char* name : {"spoon", "spoonInner", "stick"})
        if (Node* n = sceneNode(name)) n->setVisible(false);
    if (_spoonful) {
        _spoonful->setOpacity(0);
        _spoonful->setScale(0);
    }
    // One place serves all three drops. It is measured now in world coordinates, so it would not
    // follow the container if that moved later.
    if (Node* container = sceneNode("creamcontainer"))
        _places.emplace_back(ZoRect::create(NodeHelper::getNodeRectInWorld(container)));
    _strokeMinDegrees = kScoopMinDegrees;
    _strokeMaxDegrees = kScoopMaxDegrees;
    _digFromSource = kDipFromBowl;
    _scoopSound = kScrapeSound;
    setCommonSizes({"btn_home", "btn_more", "btn_next", "btn_pre", "btn_camer", "eat_again", "title"});
    return true;
}

// All three bowls are found by their scene names before any is renamed: a colour name may be
// another bowl's scene name ("red" chosen first would otherwise find bowl 0 again). A bowl's target
// is its rectangle shrunk by (100, 80) about its centre, where the spoon's end meets the cream.
void HotchocolatePutCream::prepareBowls() {
    // A bowl missing from the scene still gets an entry, a null one, so that index k stays the
    // same bowl in _sourceNodes, _sources and _colourNames.
    for (const char* name : kBowlSceneNames)
        _sourceNodes.emplace_back(sceneNode(name));
    for (int k = 0; k < kBowls; ++k) {
        Node* bowl = _sourceNodes[k].get();
        if (!bowl) {
            // The ZERO target keeps the lists in step and is the same mark that scooping gives to
            // an emptied bowl.
            _sources.emplace_back(ZoPolygon::ZERO);
            continue;
        }
        bowl->setName(_colourNames[k]);
        bowl->setVisible(false);
        // A bowl of 300 x 200 at (10, 20) gets a target of 200 x 120 at (60, 60): half of each
        // reduction goes to the origin, which keeps the centre.
        Rect area = NodeHelper::getNodeRectInWorld(bowl);
        area.origin += Vec2{50, 40};
        area.size = Size{area.size.width - 100, area.size.height - 80};
        _sources.emplace_back(ZoRect::create(area));
        if (auto* cream = dynamic_cast<Sprite*>(bowl->getChildByName("bowlInner")))
            cream->setTexture("Toast/PNG/toast_4/bowl_mix_" + _colourNames[k] + "2.png");
    }
}

// ---- entry ------------------------------------------------------------------

void HotchocolatePutCream::onEnterTransitionDidFinish() {
    BaseStepLayer::onEnterTransitionDidFinish();
    // The bowls start at 0, 0.35 and 0.7 s.
    for (int k = 0; k < kBowls; ++k)
        ActionHelper::delayFunc(k * 0.35f, this, [this, k] { bringInBowl(k); });
}

void HotchocolatePutCream::bringInBowl(int k) {
    SoundPlayer::getInstance()->playEffect(kFlyInSound);
    Node* bowl = _sourceNodes[k].get();
    const bool last = k == kBowls - 1;
    // The spoon's entry hangs on the last bowl, so a missing last bowl calls it directly;
    // otherwise the scooping would not begin.
    if (!bowl) {
        if (last) bringInSpoon();
        return;
    }
    ActionHelper::showBezier(bowl, bowl->getPosition(),
                             k == 0 ? ActionHelper::SHOW_LEFT : ActionHelper::SHOW_RIGHT,
                             last ? ActionHelper::Callback([this] { bringInSpoon(); }) : nullptr, 1.25f);
    bowl->setVisible(true);
}

void HotchocolatePutCream::bringInSpoon() {
    if (!_spoon) return;
    ActionHelper::showBackInOut(
        _spoon, _spoon->getPosition(), ActionHelper::SHOW_RIGHT, [this] { startScooping(true); }, 1.1f);
    _spoon->setVisible(true);
}

// ---- scooping, carrying and dropping ----------------------------------------

void HotchocolatePutCream::scooping(int k) {
    _studioLayer->changeNode("spoonInner", "Toast/PNG/toast_5/spoon_" + _colourNames[k] + ".png");
    Node* cream = _sourceNodes[k]->getChildByName("bowlInner");
    if (!cream) return;
    // Two spoonfuls take a full bowl's cream below 0.7 of its size: then the bowl is empty.
    cream->runAction(Sequence::create(DelayTime::create(0.6), ScaleTo::create(0.4, cream->getScale() - 0.25f),
                                      CallFunc::create([this, k, cream] {
                                          // From scale 1 the first scoop leaves 0.75 and nothing
                                          // more happens; the second leaves 0.5, so the cream is
                                          // hidden and the bowl loses its target.
                                          if (cream->getScale() >= 0.7f) return;
                                          cream->setVisible(false);
                                          _sources[k] = ZoPolygon::ZERO;
                                      })));
    // Runs beside the shrinking with the same wait and length, so the cream sinks 20 while it gets
    // smaller.
    cream->runAction(Sequence::create(DelayTime::create(0.6), MoveBy::create(0.4, {0, -20})));
}

void HotchocolatePutCream::moveToDrop(int) {
    // Takes away a bowl emptied by this scoop. The bowl is marked empty only 1 s after its scoop
    // began; one not yet marked stays until a later call.
    sendBowlsAway(false);
    Node* container = sceneNode("creamcontainer");
    Node* cream = _studioLayer->getNodeByName(creamName(_creamsPut));
    if (!container || !cream) return;
    if (_spoon->getParent()) _spoon->getParent()->reorderChild(_spoon, 2);
    // The first offset is added in the container's space and the second in that of the spoon's
    // parent. Where the two spaces have the same scale and rotation, they add up to (27.21,
    // 121.64) from the cream layer.
    const Vec2 q = inParentOf(_spoon, container->convertToWorldSpace(cream->getPosition() + kDropFromCream)) +
                   kDropSpoonOffset;
    _spoon->runAction(MoveTo::create(0.5, q));
    _spoon->runAction(RotateTo::create(0.5, kDropRotation));
}

void HotchocolatePutCream::dropped(int) {
    Node* cream = _studioLayer->getNodeByName(creamName(_creamsPut));
    if (!cream) return;
    // With a negative _currentSource there is no bowl to take a colour from: the layer keeps its
    // scene picture and no colour is recorded.
    if (auto* picture = dynamic_cast<Sprite*>(cream); picture && _currentSource >= 0)
        picture->setTexture("Hotchocolate/PNG/chocolate_5/cup_" + _colourNames[_currentSource] + ".png");
    // The drink shows from now on the creams as they went in, bottom first.
    if (_currentSource >= 0) {
        // The list is saved before any stirring starts because RainbowPictures reads it to choose
        // the streaks. Bowls coloured 3, 0 and 1, scooped in the order 0, 0, 1, give 3, 3, 0.
        _cupCreams.push_back(_colours[_currentSource]);
        HotchocolateFoodData::saveCupCreamIndex(_cupCreams);
    }
    // The layer grows in where it lies.
    SpoonScoop::land(cream, cream->getPosition(), [this, cream] { creamPlaced(cream); });
}

void HotchocolatePutCream::creamPlaced(Node* cream) {
    // The layer fades out later, while the stick stirs: its time runs only then.
    cream->stopAllActions();
    // Wait and fade make 3 s, the time the first stirring picture needs to fade in, so the layers
    // are gone just as that picture is full.
    cream->runAction(Sequence::create(DelayTime::create(2.3), FadeOut::create(0.7)));
    cream->pause();
    _creamPictures.push_back(cream);
    bool creamLeft = false;
    for (int k = 0; k < kBowls; ++k)
        creamLeft = creamLeft || !isEmpty(k);
    // Undoes the slant of the drop, -15.75 degrees, while there is still cream to scoop.
    if (creamLeft) _spoon->runAction(RotateTo::create(0.5, 0));
    if (Node* cup = sceneNode("cup")) {
        const float s = cup->getScale();
        cup->runAction(Sequence::create(ScaleTo::create(0.5, s * 1.07f), ScaleTo::create(0.5, s)));
        const Size size = cup->getContentSize();
        addParticleAt(kSparkle, cup->convertToWorldSpace({size.width / 2, size.height / 2}));
    }
    SoundPlayer::getInstance()->playEffect(kSuccessSound);
    ActionHelper::delayFunc(1.0f, this, [this] {
        // The count rises only here, 1 s after the layer landed, so until then
        // creamName(_creamsPut) still means the layer just placed. Counts 1 and 2 lead to another
        // scoop, 3 to the stirring.
        if (++_creamsPut >= kCreams) {
            gotoNext();
            return;
        }
        scoopAgain(false);
    });
}

void HotchocolatePutCream::sendBowlsAway(bool all) {
    Node* cup = sceneNode("cup");
    for (int k = 0; k < kBowls; ++k) {
        Node* bowl = _sourceNodes[k].get();
        // Passes over bowls that were not found or no longer have a parent, and, unless all are to
        // go, those that still hold cream.
        if (!bowl || !bowl->getParent() || (!all && !isEmpty(k))) continue;
        bowl->getParent()->reorderChild(bowl, 10);
        // A bowl at x 200 beside a cup at x 500 leaves to the left; without a cup they go to the
        // right.
        const bool left = cup && bowl->getPositionX() < cup->getPositionX();
        ActionHelper::hide(bowl, left ? ActionHelper::SHOW_LEFT : ActionHelper::SHOW_RIGHT, nullptr, true,
                           0.8f);
    }
}

// ---- stirring ---------------------------------------------------------------

void HotchocolatePutCream::gotoNext() {
    _studioLayer->setIsChange(true);
    stopPrompt();
    if (Node* spoon = sceneNode("spoon"))
        ActionHelper::hide(spoon, ActionHelper::SHOW_RIGHT, nullptr, true, 0.8f);
    if (Node* stick = sceneNode("stick")) {
        ActionHelper::showBackOut(stick, stick->getPosition(), ActionHelper::SHOW_RIGHT, nullptr, 0.9f);
        stick->setVisible(true);
    }
    if (particleLayer* party = particleLayer::create()) addChild(party);
    sendBowlsAway(true);
    // The stick gets its drag component only after this delay, so it cannot be moved the moment it
    // appears.
    ActionHelper::delayFunc(0.5f, this, [this] { startStirring(); });
}

void HotchocolatePutCream::startStirring() {
    Node* stick = sceneNode("stick");
    Node* container = sceneNode("creamcontainer");
    if (!stick || !container) return;
    TouchMoveComponent* drag = TouchMoveComponent::create();
    drag->setMoveType(MOVE_FREE);
    drag->setBrintTop(true);
    drag->setCheckPoint({kStickCheck, kStickCheck});
    // Measured afresh for the stirring, in world coordinates like the drop place.
    drag->setTarget(ZoRect::create(NodeHelper::getNodeRectInWorld(container)));
    const Size size = container->getContentSize();
    for (int i = 0; i < 3; ++i) {
        Sprite* mix = Sprite::create(RainbowPictures::stirringPath(i));
        if (!mix) continue;
        // Streaked with the creams that went in, not with colours the player never chose.
        if (Texture* streaked = RainbowPictures::stirring(i)) mix->setTexture(streaked);
        mix->setPosition({size.width / 2, size.height / 2});
        mix->setOpacity(0);
        container->addChild(mix);
        // Counted in stirring time, picture 0 fades in over 0 to 3 s and out by 6, picture 1 fades
        // in over 3 to 6 and out by 9, and picture 2 fades in over 6 to 9. Each picture goes out
        // during the last 0.7 s of the next one's fade-in, so the cup is not left bare between
        // them.
        std::vector<FiniteTimeAction*> steps{DelayTime::create(3.0 * i), FadeIn::create(3)};
        if (i < 2) {
            steps.push_back(DelayTime::create(2.3));
            steps.push_back(FadeOut::create(0.7));
        } else {
            // Only the last picture carries the call that ends the step, after 9 s of stirring in
            // all.
            steps.push_back(CallFunc::create([this] { stirringComplete(); }));
        }
        mix->runAction(Sequence::create(steps));
        // Paused from the start so that the delays, too, count only while the stick stirs.
        mix->pause();
        _creamPictures.push_back(mix);
    }
    // showStirringStick sets the stick's opacity to 0 while its child picture shows; with
    // cascading on, the child would vanish with it.
    stick->setCascadeOpacityEnabled(false);
    stick->addComponent(drag);
    Stirring::listen(drag, {.progress = [this](bool on) { setCreamsRunning(on); },
                            .ripple = {},
                            .pose = [this](bool stirring) { showStirringStick(stirring); },
                            .stirred = [this] { stopPrompt(); }});
    showHint([this, container] {
        if (!_prompt) return;
        // The hand starts 50 to the right of the container's anchor point, and the loop below
        // swings it to that point and back once a second.
        _prompt->setPosition(promptPlace(container->convertToWorldSpaceAR({0, 0}) + Vec2{50, 0}));
        _prompt->runAction(RepeatForever::create(
            Sequence::create(MoveBy::create(0.5, {-50, 0}), MoveBy::create(0.5, {50, 0}))));
        _prompt->setVisible(true);
    });
}

// While the stick stirs inside the cup its stirring picture shows instead of the stick.
void HotchocolatePutCream::showStirringStick(bool stirring) {
    Node* stick = sceneNode("stick");
    if (!stick) return;
    // Works by opacity because making the stick invisible would hide this child as well.
    if (Node* stirringPose = stick->getChildByName("opreating")) stirringPose->setOpacity(stirring ? 255 : 0);
    stick->setOpacity(stirring ? 0 : 255);
}

// Every fade of the cream layers and the stirring pictures runs only while the stick stirs.
void HotchocolatePutCream::setCreamsRunning(bool running) {
    // The list does not own its nodes, so they must stay in the scene for as long as the stick can
    // stir.
    for (Node* picture : _creamPictures)
        running ? picture->resume() : picture->pause();
}

void HotchocolatePutCream::stirringComplete() {
    forgetHint();
    Node* stick = sceneNode("stick");
    // The drag is switched off before the stick leaves, so that the player cannot go on stirring
    // while it slides out.
    if (auto* drag = stick ? dynamic_cast<TouchMoveComponent*>(stick->getComponent(kDragName)) : nullptr) {
        drag->setEnabled(false);
        drag->stopSound();
    }
    if (stick) ActionHelper::hide(stick, ActionHelper::SHOW_RIGHT, nullptr, true, 0.8f);
    Node* cup = sceneNode("cup");
    if (!cup) return;
    // Growing takes 1 s and the celebration 1.8 s, so the next step follows 2.8 s after the
    // stirring ends.
    cup->runAction(Sequence::create(ScaleTo::create(1.0, 1.2f), CallFunc::create([this] {
                                        if (particleLayer* party = particleLayer::create()) addChild(party);
                                    }),
                                    DelayTime::create(1.8),
                                    CallFunc::create([this] { StepFlow::goNext(*this); })));
    const Size parent = cup->getParent() ? cup->getParent()->getContentSize() : getContentSize();
    // Runs together with the growing: in a parent of 960 x 640 the cup lands at (550, 320) after
    // one jump 200 high.
    cup->runAction(JumpTo::create(1.0, Vec2{parent.width / 2, parent.height / 2} + Vec2{70, 0}, 200, 1));
}
