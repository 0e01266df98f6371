// The label sits at the widget's centre; without an area the widget takes the
// label's size, with one the label is laid out inside it.
#include "engine/ui/TextWidget.h"

#include "engine/render/Label.h"

namespace eng::ui {

// Wraps one label as a widget and keeps the widget's size and the label's position in step.
// Changes of text, font, area or size end in refit, which takes over the label's size when
// _ignoreSize is set and then centres the label. The two concrete classes differ in what they add:
// Text passes a font name and size to the label, while TextBMFont only stores a file name.
bool TextWidget::init() {
    _ignoreSize = true;
    _label = Label::create();
    _label->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    addProtectedChild(_label.get());
    refit();
    return true;
}

void TextWidget::setString(const std::string& text) {
    _label->setString(text);
    refit();
}

const std::string& TextWidget::getString() const {
    return _label->getString();
}

void TextWidget::setTextAreaSize(const Size& size) {
    _label->setDimensions(size.width, size.height);
    // One positive side is enough to count as an area; only when neither is positive does the
    // widget go back to following the text.
    _ignoreSize = size.width <= 0 && size.height <= 0;
    if (!_ignoreSize) Node::setContentSize(size);
    refit();
}

Size TextWidget::getTextAreaSize() const {
    return _label->getDimensions();
}

void TextWidget::setTextHorizontalAlignment(TextHAlignment a) {
    _label->setHorizontalAlignment(a);
}
void TextWidget::setTextVerticalAlignment(TextVAlignment a) {
    _label->setVerticalAlignment(a);
}
TextHAlignment TextWidget::getTextHorizontalAlignment() const {
    return _label->getHorizontalAlignment();
}
TextVAlignment TextWidget::getTextVerticalAlignment() const {
    return _label->getVerticalAlignment();
}
void TextWidget::setTextColor(const Color4B& color) {
    _label->setTextColor(color);
}

// While _ignoreSize is set, a size given from outside does not last: refit replaces it with the
// label's.
void TextWidget::onSizeChanged() {
    // A size set from outside becomes the area the text is laid out in.
    if (!_ignoreSize && _label && !(_label->getDimensions() == _contentSize))
        _label->setDimensions(_contentSize.width, _contentSize.height);
    refit();
}

void TextWidget::refit() {
    // The size can be set before init has made the label.
    if (!_label) return;
    // The Node version is used because Widget::setContentSize would lead back here through
    // onSizeChanged.
    if (_ignoreSize) Node::setContentSize(_label->getContentSize());
    // The label's anchor is its middle, so a widget of 120 by 30 puts it at 60, 15.
    _label->setPosition(_contentSize.width / 2, _contentSize.height / 2);
}

void TextWidget::copySpecialProperties(const Widget* model) {
    auto* m = dynamic_cast<const TextWidget*>(model);
    if (!m) return;
    _label->setSystemFontName(m->_label->getSystemFontName());
    _label->setSystemFontSize(m->_label->getSystemFontSize());
    _label->setTextColor(m->_label->getTextColor());
    _label->setHorizontalAlignment(m->getTextHorizontalAlignment());
    _label->setVerticalAlignment(m->getTextVerticalAlignment());
    _label->setString(m->getString());
    // Comes last because it ends in refit, which then measures the label with its final font and
    // text. It also restores _ignoreSize from the model's area.
    setTextAreaSize(m->getTextAreaSize());
}

Text* Text::create() {
    auto* w = new Text();
    if (!w->init()) {
        // Not yet autoreleased at this point, so a failed widget is deleted directly.
        delete w;
        return nullptr;
    }
    w->autorelease();
    return w;
}

// An empty font name or a size of zero or less leaves the label's own default in place.
Text* Text::create(const std::string& text, const std::string& font, float fontSize) {
    Text* t = create();
    if (!t) return nullptr;
    if (!font.empty()) t->setFontName(font);
    if (fontSize > 0) t->setFontSize(fontSize);
    t->setString(text);
    return t;
}

void Text::setFontName(const std::string& font) {
    _label->setSystemFontName(font);
    refit();
}
const std::string& Text::getFontName() const {
    return _label->getSystemFontName();
}
void Text::setFontSize(float size) {
    _label->setSystemFontSize(size);
    refit();
}
float Text::getFontSize() const {
    return _label->getSystemFontSize();
}

TextBMFont* TextBMFont::create() {
    auto* w = new TextBMFont();
    if (!w->init()) {
        delete w;
        return nullptr;
    }
    w->autorelease();
    return w;
}

TextBMFont* TextBMFont::create(const std::string& text, const std::string& fntFile) {
    TextBMFont* t = create();
    if (!t) return nullptr;
    t->setFntFile(fntFile);
    t->setString(text);
    return t;
}

void TextBMFont::setFntFile(const std::string& file) {
    // The label does not use the name, so no refit is needed.
    _fntFile = file;
}

void TextBMFont::copySpecialProperties(const Widget* model) {
    TextWidget::copySpecialProperties(model);
    if (auto* m = dynamic_cast<const TextBMFont*>(model)) _fntFile = m->_fntFile;
}

} // namespace eng::ui
