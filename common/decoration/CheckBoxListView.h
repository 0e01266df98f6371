// Drives a row of category check boxes (normally the children of a UI scroll view):
// one of them is the selection; a tap on another makes it the selection, a tap on the
// selection turns it off only when someone listens for that; pages the row back and
// forward. A plain object held by value by its step.
#pragma once

#include <functional>

namespace eng {
class Node;
namespace ui {
class CheckBox;
class ScrollView;
} // namespace ui
} // namespace eng

class CheckBoxListView {
public:
    using Callback = std::function<void(eng::ui::CheckBox* box, int index)>;

    // Remembers the node and takes the taps of every check box under it; the paging step is
    // the x distance of its first two children, read once.
    void setContainer(eng::Node* node);
    eng::Node* getContainer() const { return _container; }
    // The container as a UI scroll view, or nothing.
    eng::ui::ScrollView* getListView() const;
    // Makes child `index` the selection without telling anyone.
    void chooseIndex(int index);
    // No selection any more.
    void resetState();
    // While disabled, taps are undone.
    void setEnable(bool enable) { _enabled = enable; }
    bool isEnable() const { return _enabled; }
    // Tint the selection grey.
    void setUserGary(bool grey) { _userGrey = grey; }
    // A page of the row back or forward, in 0.2 s.
    void preScolll();
    void nextScoll();

    eng::ui::CheckBox* getSelected() const { return _selected; }
    int getStep() const { return _step; }

    // Told when a check box becomes the selection.
    Callback selectCallback;
    // Told when the selected check box is tapped again.
    Callback unselectCallback;

private:
    void tapped(eng::ui::CheckBox* box);
    void attach(eng::Node* node);
    // The index of the node among the container's children, -1 if it is not one of them.
    int indexOf(const eng::Node* node) const;
    // The page shown now and how far the row can scroll; false while disabled or without a list.
    bool pageOf(int& page, float& range) const;
    void scrollToPercent(float percent);

    eng::Node* _container = nullptr;
    eng::ui::CheckBox* _selected = nullptr;
    bool _enabled = true;
    int _step = -1;
    bool _userGrey = false;
};
