/*
 * Keeps at most one check box of a row selected and scrolls the row by pages. setContainer hooks a
 * listener to the check boxes below the node, and their taps meet in tapped, which corrects the
 * engine's own toggle, moves the selection and calls the callbacks. chooseIndex and resetState
 * change the same selection silently. Paging works out the current page from the scroll position
 * each time, so it also follows a row dragged by hand.
 */
#include "common/decoration/CheckBoxListView.h"

#include "engine/actions/Actions.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ScrollView.h"

#include <algorithm>

namespace {

const eng::Color3B kGrey{166, 166, 166};

// The children the check boxes are: a UI scroll view keeps them in its inner container.
const std::vector<eng::Node*>& rowOf(const eng::Node* container) {
    if (auto* list = dynamic_cast<const eng::ui::ScrollView*>(container)) return list->getChildren();
    return container->getChildren();
}

// Takes 0.58 s in all. The scales are absolute and the last is 1, so a box ends at scale 1
// whatever it had before.
eng::ActionInterval* squash() {
    return eng::Sequence::create(
        eng::ScaleTo::create(0.13, 1.0f, 0.8f), eng::ScaleTo::create(0.11, 0.82f, 1.0f),
        eng::ScaleTo::create(0.1, 1.0f, 0.86f), eng::ScaleTo::create(0.09, 0.88f, 1.0f),
        eng::ScaleTo::create(0.08, 1.0f, 0.89f), eng::ScaleTo::create(0.07, 1.0f, 1.0f));
}

void flip(eng::ui::CheckBox* box) {
    box->setSelected(!box->isSelected());
}

} // namespace

void CheckBoxListView::setContainer(eng::Node* node) {
    _container = node;
    // A null node only clears the container; the selection and the step stay as they were.
    if (!node) return;
    attach(node);
    const auto& row = rowOf(node);
    if (_step == -1 && row.size() >= 2)
        _step = static_cast<int>(row[1]->getPositionX() - row[0]->getPositionX());
}

void CheckBoxListView::attach(eng::Node* node) {
    // The listener holds this object's address, so the object must stay in place for as long as
    // the boxes can be tapped.
    if (auto* box = dynamic_cast<eng::ui::CheckBox*>(node))
        box->addEventListener([this, box](eng::Ref*, eng::ui::CheckBox::EventType) { tapped(box); });
    // Boxes nested deeper are hooked too, but indexOf looks at direct children only and reports -1
    // for them.
    for (eng::Node* child : rowOf(node))
        attach(child);
}

eng::ui::ScrollView* CheckBoxListView::getListView() const {
    return dynamic_cast<eng::ui::ScrollView*>(_container);
}

int CheckBoxListView::indexOf(const eng::Node* node) const {
    if (!_container) return -1;
    const auto& row = rowOf(_container);
    const auto it = std::find(row.begin(), row.end(), node);
    return it == row.end() ? -1 : static_cast<int>(it - row.begin());
}

// The engine has already toggled the box when this runs.
void CheckBoxListView::tapped(eng::ui::CheckBox* box) {
    if (!_enabled) {
        flip(box);
        return;
    }
    box->setColor(eng::Color3B::WHITE);
    box->runAction(squash());
    if (box == _selected) {
        if (!unselectCallback) {
            flip(box); // it stays on
            if (_userGrey) box->setColor(kGrey);
            return;
        }
        _selected = nullptr;
        box->setColor(eng::Color3B::WHITE);
        // The copy lets the callback replace unselectCallback while it runs; the selection is
        // already cleared when it is told.
        Callback callback = unselectCallback;
        callback(box, indexOf(box));
        return;
    }
    if (_selected) {
        _selected->setSelected(false);
        _selected->setColor(eng::Color3B::WHITE);
    }
    _selected = box;
    if (_userGrey) box->setColor(kGrey);
    if (selectCallback) {
        Callback callback = selectCallback;
        callback(box, indexOf(box));
    }
}

void CheckBoxListView::chooseIndex(int index) {
    if (!_container || index < 0) return;
    const auto& row = rowOf(_container);
    if (static_cast<std::size_t>(index) >= row.size()) return;
    auto* box = dynamic_cast<eng::ui::CheckBox*>(row[static_cast<std::size_t>(index)]);
    // Choosing the present selection again changes nothing, and a child that is not a check box is
    // ignored.
    if (!box || box == _selected) return;
    if (_selected) _selected->setSelected(false);
    _selected = box;
    box->setSelected(true);
}

void CheckBoxListView::resetState() {
    if (_selected) {
        _selected->setSelected(false);
        _selected->setColor(eng::Color3B::WHITE);
    }
    _selected = nullptr;
}

void CheckBoxListView::scrollToPercent(float percent) {
    // The list is not checked here: callers come only after pageOf has returned true, which
    // requires one.
    getListView()->scrollToPercentHorizontal(std::clamp(percent, 0.0f, 100.0f), 0.2f, true);
}

bool CheckBoxListView::pageOf(int& page, float& range) const {
    eng::ui::ScrollView* list = getListView();
    if (!_enabled || !list) return false;
    const float x = list->getInnerContainerPosition().x; // negative when scrolled
    // Half a step is added to round to the nearest page: with step 120 and x = -170, (170 + 60) /
    // 120 gives page 1. A step that is not positive gives page 0.
    page = _step > 0 ? static_cast<int>(-x + _step / 2) / _step : 0;
    range = list->getInnerContainerSize().width - list->getContentSize().width;
    return true;
}

void CheckBoxListView::preScolll() {
    int k = 0;
    float range = 0;
    // On page 0 the target is negative and the clamp turns it into the row's start; a row that
    // fits its view has no range and also goes to 0.
    if (pageOf(k, range)) scrollToPercent(range > 0 ? _step * (k - 1) / range * 100 : 0);
}

void CheckBoxListView::nextScoll() {
    int k = 0;
    float range = 0;
    // With step 120, page 1 and range 400 this is 240 / 400, or 60 percent; beyond the end it is
    // clamped to 100.
    if (pageOf(k, range)) scrollToPercent(range > 0 ? (_step + k * _step) / range * 100 : 0);
}
