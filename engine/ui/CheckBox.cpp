// The selected-background picture stands in for the background while pressed
// or selected when it exists; the cross shows only while selected.
#include "engine/ui/CheckBox.h"

namespace eng::ui {

CheckBox* CheckBox::create() {
    auto* w = new CheckBox();
    if (!w->init()) {
        delete w;
        return nullptr;
    }
    w->autorelease();
    return w;
}

CheckBox* CheckBox::create(const std::string& background, const std::string& cross, TextureResType type) {
    CheckBox* c = create();
    if (c) c->loadTextures(background, "", cross, "", "", type);
    return c;
}

// The five sprites stay attached from here on. showState hides the ones that do not apply, so it
// has to run once before the first draw.
bool CheckBox::init() {
    _ignoreSize = true;
    for (PictureBox* p : {&_background, &_backgroundSelected, &_backgroundDisabled})
        addProtectedChild(p->sprite());
    for (PictureBox* p : {&_cross, &_crossDisabled})
        addProtectedChild(p->sprite(), 0);
    setTouchEnabled(true);
    showState();
    return true;
}

// The five loads share one type, and their results are not checked. The size and visibility are
// worked out once, after the last load, so they see the complete set.
void CheckBox::loadTextures(const std::string& background, const std::string& backgroundSelected,
                            const std::string& cross, const std::string& backgroundDisabled,
                            const std::string& crossDisabled, TextureResType type) {
    _background.load(background, type);
    _backgroundSelected.load(backgroundSelected, type);
    _cross.load(cross, type);
    _backgroundDisabled.load(backgroundDisabled, type);
    _crossDisabled.load(crossDisabled, type);
    onSizeChanged();
}

void CheckBox::setSelected(bool selected) {
    if (selected == _selected) return;
    _selected = selected;
    showState();
}

// The new state is stored before the callback runs, so isSelected already agrees with the reported
// event.
void CheckBox::onTapped() {
    setSelected(!_selected);
    if (_callback) {
        // Calls a copy, so a listener that replaces itself through addEventListener does not
        // destroy the function that is running.
        auto callback = _callback;
        callback(this, _selected ? EventType::SELECTED : EventType::UNSELECTED);
    }
}

// Takes the size from the plain background alone, then fits all five pictures to it: a 32 by 32
// background gives every picture a 32 by 32 area, whatever its own size.
void CheckBox::onSizeChanged() {
    if (_ignoreSize && _background.isLoaded()) Node::setContentSize(_background.getPictureSize());
    for (PictureBox* p : {&_background, &_backgroundSelected, &_cross, &_backgroundDisabled, &_crossDisabled})
        p->fit(_contentSize, _contentSize);
    showState();
}

void CheckBox::onPressStateChanged() {
    showState();
}

// Background and cross are chosen separately. The disabled background wins over the pressed one,
// and the plain one is left for the remaining cases. _selected gates only the crosses: a selected,
// disabled box without a disabled cross still shows the normal cross.
void CheckBox::showState() {
    const bool disabled = !isEnabled();
    const bool pressedLook = isHighlighted() && _backgroundSelected.isLoaded();
    const bool disabledBg = disabled && _backgroundDisabled.isLoaded();
    _backgroundDisabled.sprite()->setVisible(disabledBg);
    _backgroundSelected.sprite()->setVisible(!disabledBg && pressedLook);
    _background.sprite()->setVisible(_background.isLoaded() && !disabledBg && !pressedLook);
    const bool disabledCross = disabled && _crossDisabled.isLoaded();
    _crossDisabled.sprite()->setVisible(_selected && disabledCross);
    _cross.sprite()->setVisible(_selected && _cross.isLoaded() && !disabledCross);
}

void CheckBox::copySpecialProperties(const Widget* model) {
    auto* m = dynamic_cast<const CheckBox*>(model);
    if (!m) return;
    // Must be set before loadTextures, whose onSizeChanged reads it. The model's size follows
    // afterwards, once the pictures are in place.
    _ignoreSize = m->_ignoreSize;
    loadTextures(m->_background.getName(), m->_backgroundSelected.getName(), m->_cross.getName(),
                 m->_backgroundDisabled.getName(), m->_crossDisabled.getName(), m->_background.getType());
    setContentSize(m->getContentSize());
    setSelected(m->_selected);
}

} // namespace eng::ui
