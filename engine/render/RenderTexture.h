// An offscreen picture to draw nodes into: its size is in points (one pixel
// each), origin bottom-left. Nodes are drawn with their own transform relative
// to their parent, so a node at (50, 50) with anchor (0, 0) lands 50 pixels from
// the left and the bottom. Its texture keeps rows bottom-up like any render
// target: getSprite() shows it upright, a new sprite of it must be flipped.
// Drawing happens at once (there is no deferred command queue to flush).
#pragma once

#include "engine/scene/Node.h"

#include <cstdint>
#include <memory>
#include <string>

namespace eng {

class CairoRenderer;
class Image;
class Sprite;
class Texture;

class RenderTexture : public Node {
public:
    // Pixel formats and depth buffers are accepted for the callers' sake; the picture is
    // always 8-bit RGBA and needs no depth buffer.
    enum class PixelFormat { RGBA8888 };
    enum class DepthStencilFormat { None, Depth24Stencil8 };
    enum class Format { PNG, JPEG };

    // Under automatic release; nullptr for an empty or too large size.
    static RenderTexture* create(int width, int height, PixelFormat format = PixelFormat::RGBA8888,
                                 DepthStencilFormat depth = DepthStencilFormat::None);
    ~RenderTexture() override;

    // Clears to transparent (or to a colour) and starts drawing; end() finishes.
    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void end();
    void clear(float r, float g, float b, float a);
    // Valid between begin() and end(): nodes visit it with DrawState{} to draw relative to their parent.
    Renderer& getRenderer();
    // Draws one node (and its subtree) with its transform relative to its parent; between
    // begin() and end(), or alone (then it begins and ends by itself, without clearing).
    void drawNode(Node* node);

    Texture* getTexture() const { return _texture.get(); }
    // The picture shown upright, positioned as this node's child.
    Sprite* getSprite() const { return _sprite.get(); }
    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }

    // Straight RGBA copy, under automatic release. Flipped (the default) puts the top row
    // first like any picture file; not flipped gives the bottom row first.
    Image* newImage(bool flipped = true) const;
    // Pixels whose alpha is above `alphaAbove`; coloured only, of those only the ones whose colour
    // is not black (read from the premultiplied pixels: a colour is black there exactly when it
    // is black in newImage()'s straight copy).
    std::uint64_t countVisiblePixels(std::uint8_t alphaAbove = 0, bool colouredOnly = false) const;
    // Saves to the writable folder (atomic write); format from the name's extension, or given.
    bool saveToFile(const std::string& filename, bool isRGBA = true) const;
    bool saveToFile(const std::string& filename, Format format, bool isRGBA = true) const;

protected:
    RenderTexture();
    bool initWithSize(int width, int height);

private:
    int _width = 0, _height = 0;
    RefPtr<Texture> _texture;
    RefPtr<Sprite> _sprite;
    std::unique_ptr<CairoRenderer> _renderer;
    bool _autoBegun = false;
};

} // namespace eng
