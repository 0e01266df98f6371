// Shows its children only where its stencil (any node tree, drawn with this
// node's transform) leaves pixels with alpha above the threshold (its own alpha:
// a fading parent does not count); inverted, only where it does not. With a
// threshold of 1 (the default) every picture of the stencil counts by its whole
// rectangle. No stencil (or a hidden one) shows nothing, or everything when inverted.
#pragma once

#include "engine/scene/Node.h"

namespace eng {

class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    ~ClippingNode() override;

    Node* getStencil() const { return _stencil.get(); }
    void setStencil(Node* stencil);
    float getAlphaThreshold() const { return _alphaThreshold; }
    void setAlphaThreshold(float t) { _alphaThreshold = t; }
    bool isInverted() const { return _inverted; }
    void setInverted(bool inverted) { _inverted = inverted; }

    // The stencil lives through the same hooks as the children, so its actions run.
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;

    void visit(Renderer& renderer, const DrawState& parent) override;
    // The stencil's pictures too.
    void addPictures(std::vector<Texture*>& out) const override {
        if (_stencil) _stencil->collectPictures(out);
    }

protected:
    ClippingNode();

private:
    RefPtr<Node> _stencil;
    float _alphaThreshold = 1.0f;
    bool _inverted = false;
};

} // namespace eng
