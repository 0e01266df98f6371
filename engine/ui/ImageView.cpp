// The picture follows the widget: the widget's size is the picture's while the
// size adapts to content, otherwise the picture is fitted to the size set.
#include "engine/ui/ImageView.h"

namespace eng::ui {

// Keeps a widget and its one picture at a common size. A successful load, a change of slicing and
// a resize lead to onSizeChanged, where _ignoreSize decides which side gives way. While it is set,
// the loaded picture sizes the widget; otherwise the picture is stretched or sliced to the widget.
ImageView* ImageView::create() {
    auto* w = new ImageView();
    if (!w->init()) {
        delete w;
        return nullptr;
    }
    w->autorelease();
    return w;
}

ImageView* ImageView::create(const std::string& name, TextureResType type) {
    ImageView* w = create();
    if (w) w->loadTexture(name, type);
    return w;
}

bool ImageView::init() {
    _ignoreSize = true;
    addProtectedChild(_picture.sprite());
    return true;
}

bool ImageView::loadTexture(const std::string& name, TextureResType type) {
    if (!_picture.load(name, type)) return false;
    onSizeChanged();
    return true;
}

void ImageView::setScale9Enabled(bool on) {
    _scale9 = on;
    _picture.setScale9Enabled(on);
    if (on) _ignoreSize = false;
    onSizeChanged();
}

void ImageView::setCapInsets(const Rect& insets) {
    _picture.setCapInsets(insets);
}

void ImageView::onSizeChanged() {
    // Must come before fit, which reads _contentSize: a 64x32 picture first makes the widget
    // 64x32.
    if (_ignoreSize && _picture.isLoaded()) Node::setContentSize(_picture.getPictureSize());
    _picture.fit(_contentSize, _contentSize);
}

void ImageView::copySpecialProperties(const Widget* model) {
    auto* m = dynamic_cast<const ImageView*>(model);
    if (!m) return;
    // Goes before _ignoreSize is copied, because turning slicing on clears that flag.
    setScale9Enabled(m->_scale9);
    setCapInsets(m->getCapInsets());
    _ignoreSize = m->_ignoreSize;
    loadTexture(m->getTextureFile(), m->getTextureType());
    setContentSize(m->getContentSize());
}

} // namespace eng::ui
