// Document node types backed by sprites and widgets: each creator applies the
// type's own properties; the reader applies the common ones afterwards. A picture
// that cannot be found leaves that picture empty; the node is still made.
#include "engine/documents/BuiltinTypes.h"

#include "engine/documents/NodePicture.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextWidget.h"

namespace eng::doc {
namespace {

using ui::Widget;

// Kinds other than Frame map to LOCAL, so the name is then looked up as a file rather than as a
// sprite frame.
Widget::TextureResType resType(const PictureRef& p) {
    return p.kind == PictureRef::Kind::Frame ? Widget::TextureResType::PLIST : Widget::TextureResType::LOCAL;
}

// LEFT is the fallback for whatever is neither Center nor Right.
TextHAlignment hAlign(HAlign a) {
    return a == HAlign::Center  ? TextHAlignment::CENTER
           : a == HAlign::Right ? TextHAlignment::RIGHT
                                : TextHAlignment::LEFT;
}

// TOP is the fallback here, matching the left fallback of hAlign().
TextVAlignment vAlign(VAlign a) {
    return a == VAlign::Center   ? TextVAlignment::CENTER
           : a == VAlign::Bottom ? TextVAlignment::BOTTOM
                                 : TextVAlignment::TOP;
}

// Looks the picture up before touching the sprite, so on false the sprite still shows what it had.
// Frames come from the frame cache by name; other kinds go through the texture cache as an image.
bool showOnSprite(Sprite* sprite, const PictureRef& p) {
    if (p.kind == PictureRef::Kind::Frame) {
        SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(p.name);
        if (!frame) return false;
        sprite->setSpriteFrame(frame);
        return true;
    }
    Texture* texture = TextureCache::getInstance()->addImage(p.name);
    if (!texture) return false;
    sprite->setTexture(texture);
    return true;
}

Node* sprite(const NodeData& d) {
    Sprite* s = Sprite::create();
    // The result is ignored on purpose: a missing picture must not cost the document its node, nor
    // the children that may hang from it.
    if (!d.picture.empty()) showOnSprite(s, d.picture);
    // The flips are optional values: an absent one leaves the sprite as created, while an explicit
    // false is still applied.
    if (d.flipX) s->setFlippedX(*d.flipX);
    if (d.flipY) s->setFlippedY(*d.flipY);
    return s;
}

Node* image(const NodeData& d) {
    ui::ImageView* w = ui::ImageView::create();
    if (d.capInsets) w->setCapInsets(*d.capInsets);
    if (d.scale9) w->setScale9Enabled(true);
    // Each picture carries its own kind, so the name and the resource type must come from the same
    // reference.
    if (!d.picture.empty()) w->loadTexture(d.picture.name, resType(d.picture));
    return w;
}

Node* button(const NodeData& d) {
    ui::Button* b = ui::Button::create();
    if (d.capInsets) b->setCapInsets(*d.capInsets);
    if (d.scale9) b->setScale9Enabled(true);
    b->loadTextureNormal(d.normal.name, resType(d.normal));
    // Pressed and disabled pictures are optional, and each passes its own kind, so one button may
    // mix files and frames.
    if (!d.pressed.empty()) b->loadTexturePressed(d.pressed.name, resType(d.pressed));
    if (!d.disabled.empty()) b->loadTextureDisabled(d.disabled.name, resType(d.disabled));
    if (d.title) {
        // An empty font name or a size of zero or less means the document gave none, and the
        // button's own setting stays. The text is set even when it is empty, as long as a title
        // exists.
        if (!d.title->font.empty()) b->setTitleFontName(d.title->font);
        if (d.title->fontSize > 0) b->setTitleFontSize(d.title->fontSize);
        if (d.title->color) b->setTitleColor(*d.title->color);
        b->setTitleText(d.title->text);
    }
    if (d.enabled) b->setEnabled(*d.enabled);
    return b;
}

Node* checkbox(const NodeData& d) {
    ui::CheckBox* c = ui::CheckBox::create();
    // All pictures of a box come from one place: files or frames, as its background.
    c->loadTextures(d.background.name, d.backgroundSelected.name, d.cross.name, d.backgroundDisabled.name,
                    d.crossDisabled.name, resType(d.background));
    // The state is applied once the pictures have been handed over; an absent value leaves the box
    // as it was created.
    if (d.selected) c->setSelected(*d.selected);
    if (d.enabled) c->setEnabled(*d.enabled);
    return c;
}

// Shared by text() and bmtext() through their common base. Alignment and string are applied in
// every case, whereas the area is set only when given. Callers choose the font first, so the
// string arrives on a fully configured widget.
void textCommon(ui::TextWidget* t, const NodeData& d) {
    t->setTextHorizontalAlignment(hAlign(d.hAlign));
    t->setTextVerticalAlignment(vAlign(d.vAlign));
    if (d.area) t->setTextAreaSize(*d.area);
    t->setString(d.text);
}

Node* text(const NodeData& d) {
    ui::Text* t = ui::Text::create();
    if (!d.font.empty()) t->setFontName(d.font);
    // Zero or less stands for "not given" and keeps the widget's own size.
    if (d.fontSize > 0) t->setFontSize(d.fontSize);
    textCommon(t, d);
    return t;
}

Node* bmtext(const NodeData& d) {
    ui::TextBMFont* t = ui::TextBMFont::create();
    // Here the font field names a bitmap font description and not a typeface; a font size in the
    // data is not used for this type.
    t->setFntFile(d.font);
    textCommon(t, d);
    return t;
}

Node* loadingbar(const NodeData& d) {
    ui::LoadingBar* b = ui::LoadingBar::create();
    if (d.capInsets) b->setCapInsets(*d.capInsets);
    if (d.scale9) b->setScale9Enabled(true);
    if (!d.picture.empty()) b->loadTexture(d.picture.name, resType(d.picture));
    // Only the exact string "right" changes the direction; other values, an empty one included,
    // keep the one the bar was created with.
    if (d.direction == "right") b->setDirection(ui::LoadingBar::Direction::RIGHT);
    // A bar without a percent is shown full. This differs from slider(), which leaves its value
    // alone when none is given.
    b->setPercent(d.percent.value_or(100));
    return b;
}

Node* slider(const NodeData& d) {
    ui::Slider* s = ui::Slider::create();
    if (d.capInsets) s->setCapInsets(*d.capInsets);
    if (d.scale9) s->setScale9Enabled(true);
    s->loadBarTexture(d.bar.name, resType(d.bar));
    if (!d.progress.empty()) s->loadProgressBarTexture(d.progress.name, resType(d.progress));
    // One resource type covers all three ball pictures and is taken from the normal one. If ball
    // is a frame, the pressed and disabled names are looked up as frames too, so the three must be
    // of one kind.
    s->loadSlidBallTextures(d.ball.name, d.ballPressed.name, d.ballDisabled.name, resType(d.ball));
    // The cast drops the fraction: 49.9 becomes 49.
    if (d.percent) s->setPercent(static_cast<int>(*d.percent));
    if (d.enabled) s->setEnabled(*d.enabled);
    return s;
}

// Applies background and clipping for both panel() and scrollview(), which can share it because a
// scroll view is passed here as a Layout.
void panelCommon(ui::Layout* p, const NodeData& d) {
    // Either value alone turns the solid fill on, and the other gets a default. An opacity of 128
    // without a colour gives a half-transparent white; a colour without opacity is fully opaque.
    // With neither, the colour type is not touched.
    if (d.backgroundColor || d.backgroundOpacity) {
        p->setBackGroundColorType(ui::Layout::BackGroundColorType::SOLID);
        p->setBackGroundColor(d.backgroundColor.value_or(Color3B::WHITE));
        p->setBackGroundColorOpacity(d.backgroundOpacity.value_or(255));
    }
    if (d.capInsets) p->setBackGroundImageCapInsets(*d.capInsets);
    if (d.scale9) p->setBackGroundImageScale9Enabled(true);
    if (!d.picture.empty()) p->setBackGroundImage(d.picture.name, resType(d.picture));
    if (d.clipping) p->setClippingEnabled(*d.clipping);
}

Node* panel(const NodeData& d) {
    ui::Layout* p = ui::Layout::create();
    panelCommon(p, d);
    return p;
}

Node* scrollview(const NodeData& d) {
    ui::ScrollView* s = ui::ScrollView::create();
    panelCommon(s, d);
    // The view's own size comes with the common properties; the container is sized after it.
    if (d.size) s->setContentSize(*d.size);
    if (d.innerSize) s->setInnerContainerSize(*d.innerSize);
    // Vertical is the fallback, so a missing or unknown direction still scrolls, and the direction
    // is set explicitly in each case.
    if (d.direction == "horizontal")
        s->setDirection(ui::ScrollDirection::HORIZONTAL);
    else if (d.direction == "both")
        s->setDirection(ui::ScrollDirection::BOTH);
    else
        s->setDirection(ui::ScrollDirection::VERTICAL);
    if (d.bounce) s->setBounceEnabled(*d.bounce);
    if (d.scrollBarOpacity) s->setScrollBarOpacity(*d.scrollBarOpacity);
    return s;
}

// A description that cannot be read (its own loader logs why) leaves a plain node in its place.
Node* particle(const NodeData& d) {
    if (Node* p = ParticleSystem::create(d.file)) return p;
    return Node::create();
}

} // namespace

// Assignment replaces a creator already registered under one of these names and leaves the other
// entries of the map alone, so whichever registration runs last wins.
void addBuiltinWidgetTypes(std::map<std::string, NodeCreator>& types) {
    types["sprite"] = sprite;
    types["image"] = image;
    types["button"] = button;
    types["checkbox"] = checkbox;
    types["text"] = text;
    types["bmtext"] = bmtext;
    types["loadingbar"] = loadingbar;
    types["slider"] = slider;
    types["panel"] = panel;
    types["scrollview"] = scrollview;
    types["particle"] = particle;
}

// Swaps the picture of an existing node, choosing the loader by its runtime type. Returns false
// for a null node, an empty reference, a type without a picture of this sort, or a picture that
// failed to load.
bool setNodePicture(Node* node, const PictureRef& picture) {
    if (!node || picture.empty()) return false;
    if (auto* b = dynamic_cast<ui::Button*>(node)) {
        // A button shows the new picture both at rest and pressed.
        if (!b->loadTextureNormal(picture.name, resType(picture))) return false;
        // Reached only after the normal picture loaded, so a failed lookup does not change the
        // pressed one alone. The result reports the normal picture only.
        b->loadTexturePressed(picture.name, resType(picture));
        return true;
    }
    if (auto* i = dynamic_cast<ui::ImageView*>(node)) return i->loadTexture(picture.name, resType(picture));
    if (auto* s = dynamic_cast<Sprite*>(node)) return showOnSprite(s, picture);
    return false;
}

} // namespace eng::doc
