/*
 * Draws a node's children through a mask made from a stencil node. The stencil is held apart from
 * the children, so each lifecycle hook here forwards to it by hand. visit() puts the ordinary
 * drawing between pushClip() and popClip(), which must stay paired.
 */
#include "engine/render/ClippingNode.h"

#include "engine/render/Renderer.h"

namespace eng {

ClippingNode::ClippingNode() = default;

ClippingNode::~ClippingNode() = default;

ClippingNode* ClippingNode::create() {
    auto* c = new ClippingNode();
    c->autorelease();
    return c;
}

ClippingNode* ClippingNode::create(Node* stencil) {
    ClippingNode* c = create();
    c->setStencil(stencil);
    return c;
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == _stencil.get()) return;
    // Holds the old stencil past the assignment, which could otherwise free it before its exit
    // hooks run.
    RefPtr<Node> old = _stencil;
    _stencil = stencil;
    if (_running) {
        if (old) old->onExitTransitionDidStart(), old->onExit();
        if (_stencil) {
            _stencil->onEnter();
            // Mid-transition this is left to onEnterTransitionDidFinish(), so the new stencil
            // hears it once.
            if (_transitionFinished) _stencil->onEnterTransitionDidFinish();
        }
    }
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (_stencil) _stencil->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (_stencil) _stencil->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart() {
    if (_stencil) _stencil->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    // Exit mirrors entry: the stencil leaves before the node.
    if (_stencil) _stencil->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (_stencil) _stencil->cleanup();
    Node::cleanup();
}

void ClippingNode::visit(Renderer& renderer, const DrawState& parent) {
    if (!_visible) return;
    if (!_stencil || !_stencil->isVisible()) {
        if (_inverted) Node::visit(renderer, parent);
        return;
    }
    RefPtr<Node> keepSelf(this), keepStencil(_stencil);
    // The threshold judges the stencil's own alpha: what its ancestors fade or tint does not
    // reach it, so a clipped shape keeps its outline while a parent fades out.
    const DrawState own{childState(parent).transform, 1.0f, Color3B::WHITE};
    // The content goes in as a callback too, so the renderer can examine it before it is drawn
    // below; Node::visit() may therefore run more than once per frame.
    renderer.pushClip([this, &own](Renderer& r) { _stencil->visit(r, own); }, _alphaThreshold, _inverted,
                      [this, &parent](Renderer& r) { Node::visit(r, parent); });
    Node::visit(renderer, parent);
    renderer.popClip();
}

} // namespace eng
