/*
 * Fills a strip with the pictures of one category, slides it into view and passes the chosen item
 * on to the subclass. creatIcon picks the category and parks the strip's container away from its
 * place by hiddenShift; showCatagore later moves it by the exact reverse, so a fill has to come
 * before the show. A tap on an item arrives through the adapter's click handler at catagoreClick
 * and ends in freeClick. The studio layer and the strip may be null, and the code that uses them
 * checks first.
 */
#include "common/decoration/BaseDecorationLayer.h"

#include "common/frame/MyDialog.h"
#include "common/motion/ActionHelper.h"
#include "common/motion/SoundPlayer.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"

using namespace eng;

// ---- the strip ----------------------------------------------------------------------

std::vector<std::string> BaseDecorationLayer::getIconPath(const std::string&) {
    return {};
}

Mip::MyBaseAdapter* BaseDecorationLayer::createAdapter(const std::string& category) {
    return Mip::MyBaseAdapter::create(getIconPath(category));
}

Vec2 BaseDecorationLayer::hiddenShift() const {
    // A vertical strip is put 400 up, another one 400 to the left, so that it leaves across its
    // scrolling direction or along it as the layout needs.
    if (_scrollView && _scrollView->isVertical()) return {0, kHiddenShift};
    return {-kHiddenShift, 0};
}

void BaseDecorationLayer::creatIcon(int index) {
    // The marker must not stay on an item of the old category; the RefPtr keeps it alive without a
    // parent until the next catagoreClick.
    if (_selectionMarker) _selectionMarker->removeFromParent();
    // at() throws for an index outside the list, and a negative one becomes a huge size_t and
    // throws too.
    _currentCategory = _categories.at(static_cast<std::size_t>(index));
    if (!_scrollView) return;
    Mip::MyBaseAdapter* adapter = createAdapter(_currentCategory);
    _scrollView->changeAdapter(adapter);
    Node* container = _scrollView->getContainer();
    container->setPosition(container->getPosition() + hiddenShift());
    if (adapter)
        adapter->setItemClick([this](Mip::EventSprite* item, int i, Mip::MyScollView* strip) {
            catagoreClick(item, i, strip);
        });
}

void BaseDecorationLayer::showCatagore() {
    if (!_studioLayer) return;
    _studioLayer->playAction(_showActionName, [this] {
        if (_scrollView) {
            Mip::MyScollView* strip = _scrollView;
            auto* popItems = CallFunc::create([strip] {
                for (auto& item : strip->getItems())
                    item->runAction(ActionHelper::getScaleBtnAction());
            });
            // The move is relative: a container parked at x - 400 gains 400 and is back at x after
            // half a second, and only then do the items pop.
            strip->getContainer()->runAction(
                Sequence::create(MoveBy::create(kSlideSeconds, Vec2{} - hiddenShift()), popItems));
        }
        // Called as soon as the slide has been started, so the items are still moving when showEnd
        // runs.
        showEnd();
    });
}

void BaseDecorationLayer::hideCatagore() {
    if (_studioLayer) _studioLayer->playAction(_hideActionName, [this] { hideEnd(); });
}

void BaseDecorationLayer::catagoreClick(Mip::EventSprite* item, int index, Mip::MyScollView* strip) {
    if (_selectionMarker && item) {
        // A node can have one parent, so the marker leaves the former item before it joins this
        // one.
        _selectionMarker->removeFromParent();
        const Size& size = item->getContentSize();
        _selectionMarker->setPosition(size.width / 2, size.height / 2);
        item->addChild(_selectionMarker.get(), -1); // behind the picture
    }
    SoundPlayer::getInstance()->playEffect(kSelectSound);
    freeClick(item, index, strip);
}

// ---- buttons and prompt ----------------------------------------------------------------

void BaseDecorationLayer::touchEnd(ui::Widget* widget) {
    if (!widget || widget->getName() != _resetName) return;
    Scene* scene = Director::getInstance()->getRunningScene();
    MyDialog* dialog = MyDialog::create(_resetQuestion, MyDialog::twoBtnPath);
    if (!scene || !dialog) return;
    // The layer may be gone when the answer comes: the dialog sits on the scene, not on it.
    RefPtr<BaseDecorationLayer> self(this);
    dialog->setCallback([self](MyDialog*, int result) {
        if (result == 0) self->reset();
    });
    scene->addChild(dialog);
}

void BaseDecorationLayer::stopPrompt() {
    BaseStepLayer::stopPrompt();
    if (Node* down = _studioLayer ? _studioLayer->findNode("down") : nullptr) {
        down->stopAllActions();
        down->setVisible(false);
    }
}

void BaseDecorationLayer::onEnterTransitionDidFinish() {
    BaseStepLayer::onEnterTransitionDidFinish();
    // Comes after the base's handler, so that actions already running on the button by then are
    // stopped as well.
    if (Node* next = _studioLayer ? _studioLayer->findNode("btn_next") : nullptr) next->stopAllActions();
}
