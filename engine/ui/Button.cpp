// Shows the pressed picture while highlighted and the disabled one while
// disabled; a state without its own picture shows the normal one.
#include "engine/ui/Button.h"

#include "engine/render/Label.h"

namespace eng::ui {

// The button is deleted by hand while init can still fail. After that autorelease takes over, so a
// caller that wants to keep it must retain it or add it to a parent.
Button* Button::create() {
    auto* w = new Button();
    if (!w->init()) {
        delete w;
        return nullptr;
    }
    w->autorelease();
    return w;
}

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       TextureResType type) {
    Button* b = create();
    if (b) b->loadTextures(normal, pressed, disabled, type);
    return b;
}

// All three sprites are attached once here, and later state changes only switch which one is
// visible.
bool Button::init() {
    _ignoreSize = true;
    addProtectedChild(_normal.sprite());
    addProtectedChild(_pressed.sprite());
    addProtectedChild(_disabled.sprite());
    setTouchEnabled(true);
    onPressStateChanged();
    return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type) {
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

// A failed load returns before onSizeChanged, so size and visibility are not worked out again.
bool Button::loadTextureNormal(const std::string& name, TextureResType type) {
    if (!_normal.load(name, type)) return false;
    onSizeChanged();
    return true;
}

bool Button::loadTexturePressed(const std::string& name, TextureResType type) {
    if (!_pressed.load(name, type)) return false;
    onSizeChanged();
    return true;
}

bool Button::loadTextureDisabled(const std::string& name, TextureResType type) {
    if (!_disabled.load(name, type)) return false;
    onSizeChanged();
    return true;
}

// Turning nine-slice on also stops the button from following its normal picture's size. Turning it
// off leaves _ignoreSize as it was.
void Button::setScale9Enabled(bool on) {
    _scale9 = on;
    for (PictureBox* p : {&_normal, &_pressed, &_disabled})
        p->setScale9Enabled(on);
    if (on) _ignoreSize = false;
    onSizeChanged();
}

void Button::setCapInsets(const Rect& insets) {
    for (PictureBox* p : {&_normal, &_pressed, &_disabled})
        p->setCapInsets(insets);
}

// The size must be settled first, because the fits and the title position read _contentSize. With
// _ignoreSize on and a normal picture of 120 by 40, all three pictures are fitted to 120 by 40 and
// the title goes to (60, 20).
void Button::onSizeChanged() {
    if (_ignoreSize && _normal.isLoaded()) Node::setContentSize(_normal.getPictureSize());
    for (PictureBox* p : {&_normal, &_pressed, &_disabled})
        p->fit(_contentSize, _contentSize);
    if (_title) _title->setPosition(_contentSize.width / 2, _contentSize.height / 2);
    onPressStateChanged();
}

// At most one picture shows: disabled needs the button off, pressed needs it on, and normal needs
// both to be false.
void Button::onPressStateChanged() {
    const bool disabled = !isEnabled() && _disabled.isLoaded();
    const bool pressed = isEnabled() && isHighlighted() && _pressed.isLoaded();
    _disabled.sprite()->setVisible(disabled);
    _pressed.sprite()->setVisible(pressed && !disabled);
    _normal.sprite()->setVisible(_normal.isLoaded() && !disabled && !pressed);
}

// Makes the label on first use and centres it at once, since the last onSizeChanged may have run
// before it existed.
Label* Button::title() {
    if (!_title) {
        _title = Label::create();
        _title->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        _title->setPosition(_contentSize.width / 2, _contentSize.height / 2);
        addProtectedChild(_title.get(), 1);
    }
    return _title.get();
}

void Button::setTitleText(const std::string& text) {
    title()->setString(text);
}

std::string Button::getTitleText() const {
    return _title ? _title->getString() : std::string{};
}

void Button::setTitleFontName(const std::string& font) {
    title()->setSystemFontName(font);
}

void Button::setTitleFontSize(float size) {
    title()->setSystemFontSize(size);
}

// Color3B has no alpha, so the title becomes fully opaque.
void Button::setTitleColor(const Color3B& color) {
    title()->setTextColor(Color4B(color, 255));
}

void Button::copySpecialProperties(const Widget* model) {
    auto* m = dynamic_cast<const Button*>(model);
    if (!m) return;
    // This comes before _ignoreSize is copied, because switching nine-slice on clears that flag.
    setScale9Enabled(m->_scale9);
    setCapInsets(m->getCapInsetsNormalRenderer());
    _ignoreSize = m->_ignoreSize;
    loadTextures(m->getNormalFile(), m->getPressedFile(), m->getDisabledFile(), m->getNormalTextureType());
    setContentSize(m->getContentSize());
    if (m->_title) {
        setTitleText(m->_title->getString());
        setTitleFontName(m->_title->getSystemFontName());
        setTitleFontSize(m->_title->getSystemFontSize());
        // Copies the four-part colour directly, as setTitleColor would lose the model's alpha.
        title()->setTextColor(m->_title->getTextColor());
    }
}

} // namespace eng::ui
