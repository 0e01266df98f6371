/*
 * Puts a drink and a toast on the nodes of one scene document and wires touches and measurements
 * to them. init() builds both; once the enter transition is over, the checker's callback is set
 * and drives the text and, past kEatenShare, brings in the eat_again button. That button leads
 * through touchEnd() to startAgain(), which resets both foods and sets the callback that
 * showEaten() had cleared.
 */
#include "demos/EatingDemo.h"

#include "common/album/AblumLayer.h"
#include "common/components/TouchNodeComponent.h"
#include "common/eating/CheckEatPercent.h"
#include "common/eating/EatSprite.h"
#include "common/eating/ShadeSprite.h"
#include "common/frame/BaseStepLayer.h"
#include "common/motion/ActionHelper.h"
#include "demos/DemoScenes.h"

#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/ui/TextWidget.h"

#include <algorithm>
#include <cmath>

namespace EatingDemo {
namespace {

class EatingDemoLayer : public BaseStepLayer {
public:
    static EatingDemoLayer* create() { return dynFinishCreate(new (std::nothrow) EatingDemoLayer()); }

    bool init() override {
        if (!BaseStepLayer::init()) return false;
        StudioLayer* studio = loadStudio(kDocument);
        if (!studio || !studio->getRoot()) return false;
        makeDrink();
        makeToast();
        return true;
    }

    // The button's place is noted before showEaten() can animate it: startAgain() may stop that
    // animation halfway, so each entrance is given this position rather than the current one.
    void onEnterTransitionDidFinish() override {
        BaseStepLayer::onEnterTransitionDidFinish();
        if (eng::Node* again = _studioLayer->getNodeByName("eat_again"))
            _againPosition = again->getPosition();
        watchEating();
    }

    void touchEnd(eng::ui::Widget* widget) override {
        const std::string& name = widget->getName();
        if (name == "btn_camer")
            AblumLayer::openWithPhotoOf(this, _studioLayer->getNodeByName("uiLayer"));
        else if (name == "eat_again")
            startAgain();
    }

protected:
    EatingDemoLayer() { _btnNames = {"btn_camer"}; }

private:
    // The drink sinks while a finger holds the mug and stops when it lifts.
    void makeDrink() {
        eng::Node* place = _studioLayer->getNodeByName("drinkPlace");
        eng::Node* sipArea = _studioLayer->getNodeByName("sipArea");
        _drink = Mip::ShadeSprite::create(kDrinkPicture, kDrinkPicture, {0, 0}, {0, 0}, 1, 1.0f);
        if (!place || !sipArea || !_drink) return;
        _drink->setName("drinkShade");
        _drink->getSrcSprite()->setName("drink");
        _drink->setSpeed(kDrinkSpeed);
        place->addChild(_drink);
        _sip = TouchNodeComponent::create();
        sipArea->addComponent(_sip);
        _sip->addListners(ComponentTouchBegan, [this](ZoComponent*, OperateListner*) {
            _sip->playSound();
            _drink->resumAction();
        });
        // Both ways a touch can finish are handled alike; with the end event alone, a cancelled
        // touch would leave the sound playing and the drink sinking.
        for (const std::string& key : {ComponentTouchCancle, ComponentTouchEnd})
            _sip->addListners(key, [this](ZoComponent*, OperateListner*) {
                _sip->stopSound();
                _drink->pasuAction();
            });
        // Hides the finished drink and disables its touch component until startAgain() undoes
        // both. The sound is stopped here because the finger may still be down.
        _drink->endCallback = [this](Mip::ShadeSprite* drink) {
            drink->getSrcSprite()->setVisible(false);
            _sip->stopSound();
            _sip->setEnabled(false);
        };
    }

    // The toast with its spread over the plain bread, bitten by taps and measured together.
    void makeToast() {
        eng::Node* container = _studioLayer->getNodeByName("toastContainer");
        // On this return _toast and _checker stay null, which is why watchEating() and
        // startAgain() test them.
        if (!container) return;
        _toast = EatSprite::create();
        _toast->setCheckEnable(false); // the checker below measures it
        _toast->bitePicture = kBitePicture;
        _toast->particleFile = kBiteParticles;
        _toast->biteSound = kBiteSound;
        container->addChild(_toast);
        // Both pictures share this centre, so the plain bread lies right under the spread; a
        // container of 300 by 200 gives (150, 100).
        const eng::Vec2 centre{container->getContentSize().width / 2, container->getContentSize().height / 2};
        if (eng::Sprite* food = eng::Sprite::create(kToastPicture)) {
            food->setPosition(centre);
            _toast->addSprite(food);
        }
        if (eng::Sprite* bread = eng::Sprite::create(kPlainToastPicture)) {
            bread->setPosition(centre);
            _toast->addDownSprite(bread);
            bread->setColor({255, 255, 255}); // the plain bread at full colour around each bite
        }
        _checker = CheckEatPercent::create();
        _checker->setCheckPercent(kCheckInterval);
        _checker->setRenderSize(container->getContentSize());
        _checker->addCheckNode(_toast);
        addComponent(_checker);
    }

    void watchEating() {
        if (_checker) _checker->percentCallback = [this](float eaten) { showEaten(eaten); };
    }

    void showEaten(float eaten) {
        // Clamping and rounding serve the text only, while the test below takes the raw share:
        // 0.858 shows 86 % yet does not pass 0.86, so the button stays away.
        const int percent = static_cast<int>(std::lround(std::clamp(eaten, 0.0f, 1.0f) * 100));
        if (auto* text = _studioLayer->getNodeByName<eng::ui::Text>("eatenText"))
            text->setString(std::to_string(percent) + " %");
        if (eaten <= kEatenShare) return;
        _checker->percentCallback = nullptr;
        if (eng::Node* again = _studioLayer->getNodeByName("eat_again")) {
            ActionHelper::showBackInOut(again, _againPosition, ActionHelper::SHOW_TOP, nullptr, 1.1f);
            again->setVisible(true);
        }
    }

    void startAgain() {
        if (eng::Node* again = _studioLayer->getNodeByName("eat_again")) {
            // An entrance still under way would otherwise go on moving the hidden button.
            again->stopAllActions();
            again->setVisible(false);
        }
        if (auto* text = _studioLayer->getNodeByName<eng::ui::Text>("eatenText")) text->setString("0 %");
        if (_toast) _toast->reset();
        if (_checker) _checker->reset();
        // Without this the text would stay at 0 % and the button would not return.
        watchEating();
        if (_drink) {
            _drink->resetScrSprite();
            _drink->getSrcSprite()->setVisible(true);
            _sip->setEnabled(true);
        }
    }

    Mip::ShadeSprite* _drink = nullptr; // parts of the tree, or the layer's component
    TouchNodeComponent* _sip = nullptr;
    EatSprite* _toast = nullptr;
    CheckEatPercent* _checker = nullptr;
    eng::Vec2 _againPosition;
};

// add() returns nothing, so the comma expression supplies the bool that lets the registration run
// as a static initialiser.
const bool registered = (DemoScenes::add("eating-demo", createStepScene<EatingDemoLayer>), true);
} // namespace
} // namespace EatingDemo
