// The root of a node tree that the director runs, and the plain layer that
// screens derive from. Both fill the visible world by default.
#pragma once

#include "engine/scene/Node.h"

namespace eng {

class Scene : public Node {
public:
    static Scene* create();

protected:
    Scene();
};

class Layer : public Node {
public:
    static Layer* create();

protected:
    Layer();
};

// A layer filled with one colour.
class LayerColor : public Layer {
public:
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    void draw(Renderer& renderer, const DrawState& state) override;

protected:
    LayerColor() = default;
};

} // namespace eng
