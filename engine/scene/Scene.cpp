/*
 * Builds the window-sized containers of the tree, and a coloured variant that fills its content
 * rectangle when visited.
 */
#include "engine/scene/Scene.h"

#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace eng {

Scene* Scene::create() {
    auto* s = new Scene();
    s->autorelease();
    return s;
}

Scene::Scene() {
    // The position places the corner, while scale and rotation still pivot on the centre given by
    // the anchor.
    _ignoreAnchor = true;
    _anchorPoint = Vec2::ANCHOR_MIDDLE;
    if (Director::hasInstance()) _contentSize = Director::getInstance()->getWinSize();
}

Layer* Layer::create() {
    auto* l = new Layer();
    l->autorelease();
    return l;
}

Layer::Layer() {
    _ignoreAnchor = true;
    _anchorPoint = Vec2::ANCHOR_MIDDLE;
    if (Director::hasInstance()) _contentSize = Director::getInstance()->getWinSize();
}

LayerColor* LayerColor::create(const Color4B& color) {
    auto* l = new LayerColor();
    l->setColor({color.r, color.g, color.b});
    l->setOpacity(color.a);
    l->autorelease();
    return l;
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    // Starts at the window size if there is a Director; the next line replaces it.
    LayerColor* l = create(color);
    l->setContentSize({width, height});
    return l;
}

void LayerColor::draw(Renderer& renderer, const DrawState& state) {
    // The rectangle is in local coordinates; `state` supplies the transform and colour.
    renderer.fillRect({0, 0, _contentSize.width, _contentSize.height}, state);
}

} // namespace eng
