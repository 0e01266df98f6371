// Clipping to a node's own rectangle while it draws its subtree, shared by
// panels and scroll views: a filled rectangle is the stencil.
#pragma once

#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace eng::ui {

class RectClip {
public:
    RectClip() : _stencil(LayerColor::create(Color4B::WHITE)) { _stencil->setAnchorPoint({0, 0}); }
    // Everything drawn between begin and end shows only inside (origin, size) of the node's space.
    void begin(Renderer& renderer, const DrawState& self, const Vec2& origin, const Size& size) {
        _stencil->setPosition(origin);
        _stencil->setContentSize(size);
        const DrawState own{self.transform, 1.0f, Color3B::WHITE};
        renderer.pushClip([this, &own](Renderer& r) { _stencil->visit(r, own); }, 1.0f, false, {});
    }
    void end(Renderer& renderer) { renderer.popClip(); }

private:
    RefPtr<LayerColor> _stencil;
};

} // namespace eng::ui
