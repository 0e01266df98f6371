#include "toast/ToastPutCream.h"

#include "common/components/ZoPolygon.h"
#include "common/frame/HandOverPicture.h"
#include "common/frame/StepFlow.h"
#include "common/frame/particleLayer.h"
#include "common/motion/ActionHelper.h"
#include "common/motion/NodeHelper.h"
#include "common/motion/SoundPlayer.h"
#include "common/spoon/SpoonScoop.h"

#include "engine/actions/Actions.h"
#include "engine/render/Sprite.h"

#include <algorithm>

using namespace eng;

DYN_IMPLEMENT_STEP(ToastPutCream)

namespace {
// Where the spoon's tip lands, from the bowl's corner, and where the spread drops, from the tip.
const Vec2 kDipFromBowl{170, 190};
const Vec2 kDropTip{20, 20};
// The drop point keeps this far from the container's edges.
constexpr float kMarginX = 90, kMarginBottom = 75, kMarginTop = 100;
} // namespace

// ---- set-up ------------------------------------------------------------------------------------

bool ToastPutCream::init() {
    if (!BaseStepLayer::init()) return false;
    _creamsPut = 0;
    if (!loadStudio(kFile)) return false;
    _colourNames = {"blue", "green", "purple", "red", "yellow"};
    for (const std::string& colour : _colourNames) {
        Node* bowl = _studioLayer->getNodeByName(colour);
        if (bowl) bowl->setVisible(false);
        _sourceNodes.emplace_back(bowl);
        _sources.emplace_back(ZoRect::create(NodeHelper::getNodeRectInWorld(bowl)));
    }
    _digFromSource = kDipFromBowl;
    _spoon = _studioLayer->getNodeByName("spoon");
    _spoonful = _studioLayer->getNodeByName("spoonInner");
    _container = _studioLayer->getNodeByName("creamcontainer");
    Node* toast = _studioLayer->getNodeByName("toast");
    if (toast) _places.emplace_back(ZoRect::create(NodeHelper::getNodeRectInWorld(toast)));
    for (Node* node : {_spoon.get(), _spoonful.get(), toast, _studioLayer->getNodeByName("btn_next")})
        if (node) node->setVisible(false);
    if (_spoonful) {
        _spoonful->setOpacity(0);
        _spoonful->setScale(0);
    }
    setCommonSizes({"btn_home", "btn_more", "btn_next"});
    if (Node* next = _studioLayer->getNodeByName("btn_next"))
        next->setPosition(next->getPosition() + Vec2{0, 15});
    return true;
}

// ---- entry ---------------------------------------------------------------------------------------

void ToastPutCream::onEnterTransitionDidFinish() {
    BaseStepLayer::onEnterTransitionDidFinish();
    if (Node* toast = _studioLayer->getNodeByName("toast")) {
        ActionHelper::showBackOut(toast, toast->getPosition(), ActionHelper::SHOW_LEFT, nullptr, 0.9f);
        toast->setVisible(true);
    }
    SoundPlayer::getInstance()->playEffect(kFlyInSound);
    bringBowls();
}

void ToastPutCream::bringBowls() {
    for (std::size_t k = 0; k < _sourceNodes.size(); ++k) {
        ActionHelper::delayFunc(k * 0.35f + 0.5f, this, [this, k] {
            SoundPlayer::getInstance()->playEffect(kFlyInSound);
            Node* bowl = _sourceNodes[k].get();
            const bool last = k + 1 == _sourceNodes.size();
            ActionHelper::Callback arrived;
            if (last)
                arrived = [this] {
                    if (!_spoon) return;
                    ActionHelper::showBackInOut(
                        _spoon, _spoon->getPosition(), ActionHelper::SHOW_RIGHT,
                        [this] { startScooping(true); }, 1.1f);
                    _spoon->setVisible(true);
                };
            if (!bowl) {
                if (arrived) arrived();
                return;
            }
            const int side = (k == 0 || k == 3) ? ActionHelper::SHOW_LEFT : ActionHelper::SHOW_RIGHT;
            ActionHelper::showBezier(bowl, bowl->getPosition(), side, arrived, 1.25f);
            bowl->setVisible(true);
        });
    }
}

// ---- scooping, carrying and dropping ----------------------------------------------------------------

bool ToastPutCream::allBowlsEmpty() const {
    for (std::size_t k = 0; k < _sources.size(); ++k)
        if (!isSourceEmpty(k)) return false;
    return true;
}

void ToastPutCream::scooping(int k) {
    if (_spoonful) _studioLayer->changeNode(_spoonful->getName(), kSpoonPicture + _colourNames[k] + ".png");
    Node* spread = _sourceNodes[k] ? _sourceNodes[k]->getChildByName("bowlInner") : nullptr;
    if (!spread) return;
    const float s = spread->getScale();
    spread->runAction(Sequence::create(DelayTime::create(0.6), ScaleTo::create(0.4, s - kScoopShrink),
                                       CallFunc::create([this, k, spread] {
                                           if (spread->getScale() >= kEmptyBelow) return;
                                           spread->setVisible(false);
                                           _sources[k] = ZoPolygon::ZERO; // the bowl is empty
                                       })));
}

void ToastPutCream::moveToDrop(int) {
    sendEmptyBowlsAway();
    if (!_container) return;
    _spoon->setLocalZOrder(2);

    const Size size = _container->getContentSize();
    Vec2 q = _container->convertToNodeSpace(_spoon->convertToWorldSpace(kDropTip));
    if (q.x < kMarginX)
        q.x = kMarginX;
    else if (q.x > size.width - kMarginX)
        q.x = size.width - kMarginX;
    if (q.y < kMarginBottom)
        q.y = kMarginBottom;
    else if (q.y > size.height - kMarginTop)
        q.y = size.height - kMarginTop;
    _dropPlace = q;

    const Vec2 target =
        _spoon->getParent()->convertToNodeSpace(_container->convertToWorldSpace(q - Vec2{155, 138})) +
        Vec2{162.21f, 205};
    _spoon->runAction(MoveTo::create(0.5, target));
    _spoon->runAction(RotateTo::create(0.5, -15.75f));
}

void ToastPutCream::sendEmptyBowlsAway() {
    Node* toast = _studioLayer->getNodeByName("toast");
    for (std::size_t k = 0; k < _sourceNodes.size(); ++k) {
        Node* bowl = _sourceNodes[k].get();
        if (!isSourceEmpty(k) || !bowl || !bowl->getParent()) continue;
        bowl->setLocalZOrder(10);
        const bool left = toast && bowl->getPositionX() < toast->getPositionX();
        ActionHelper::hide(bowl, left ? ActionHelper::SHOW_LEFT : ActionHelper::SHOW_RIGHT, nullptr, true,
                           0.8f);
    }
}

void ToastPutCream::dropped(int) {
    if (!_container) return;
    const std::string& colour = _colourNames[std::max(_currentSource, 0)];
    Sprite* patch = Sprite::create(kPatchPicture + colour + ".png");
    if (!patch) {
        spreadPlaced();
        return;
    }
    patch->setPosition(_dropPlace);
    _container->addChild(patch); // above the earlier patches
    SpoonScoop::land(patch, _dropPlace, [this] { spreadPlaced(); });
}

void ToastPutCream::spreadPlaced() {
    if (++_creamsPut == kSpoonfulsForNext)
        if (Node* next = _studioLayer->getNodeByName("btn_next")) {
            next->stopAllActions();
            next->setVisible(true);
        }
    const bool empty = allBowlsEmpty();
    if (!empty && _spoon) _spoon->runAction(RotateTo::create(0.5, 0));
    if (Node* toast = _studioLayer->getNodeByName("toast")) {
        const float s = toast->getScale();
        toast->runAction(Sequence::create(ScaleTo::create(0.5, s * 1.07f), ScaleTo::create(0.5, s)));
        addParticleAt(kSparkle, toast->convertToWorldSpace(
                                    {toast->getContentSize().width / 2, toast->getContentSize().height / 2}));
    }
    SoundPlayer::getInstance()->playEffect(kSuccessSound);
    ActionHelper::delayFunc(1.0f, this, [this, empty] {
        if (empty) {
            gotoNext();
            return;
        }
        scoopAgain(false); // nothing once the next button has been tapped meanwhile
    });
}

// ---- the ending ----------------------------------------------------------------------------------------

void ToastPutCream::touchEnd(ui::Widget* widget) {
    if (widget->getName() == "btn_next") gotoNext();
}

void ToastPutCream::gotoNext() {
    if (_spoonGone) return;
    _spoonGone = true;
    _studioLayer->setIsChange(true);
    stopPrompt();
    if (_spoon) {
        _spoon->removeAllComponents();
        ActionHelper::hide(_spoon, ActionHelper::SHOW_RIGHT, nullptr, true, 0.8f);
        _spoon->runAction(RotateTo::create(0.4, 0));
    }
    if (particleLayer* party = particleLayer::create()) addChild(party);
    ActionHelper::delayFunc(1.8f, this, [this] { saveAndLeave(); });
}

void ToastPutCream::saveAndLeave() {
    HandOverPicture::save(_container);
    if (Node* options = _studioLayer->getNodeByName("optionlayer")) {
        options->runAction(ScaleTo::create(2, 1.3888888f));
        options->runAction(MoveBy::create(2, {0, 170}));
    }
    StepFlow::goNext(*this);
}
