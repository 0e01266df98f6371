/*
 * Draws nodes into a texture's cairo surface, then shows, copies, counts or saves the pixels. The
 * size check, the texture and the child sprite that displays it are all set up in initWithSize(),
 * so the other methods rely on its success. begin() points the renderer at the surface, nodes
 * visit that renderer, and end() closes it and tells the texture that its pixels changed. Work
 * waiting in the raster queues is flushed before the surface is cleared, drawn into or counted.
 */
#include "engine/render/RenderTexture.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/CairoRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/RasterQueue.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace eng {

RenderTexture::RenderTexture() : _renderer(std::make_unique<CairoRenderer>()) {}

// A drawing still open is ended here because the members, among them the texture being drawn into,
// are destroyed only after this body.
RenderTexture::~RenderTexture() {
    if (_renderer->isDrawing()) _renderer->end();
}

RenderTexture* RenderTexture::create(int width, int height, PixelFormat, DepthStencilFormat) {
    auto* rt = new RenderTexture();
    // Handing the object to the release pool before it is initialised means that a refused size
    // needs no delete here.
    rt->autorelease();
    return rt->initWithSize(width, height) ? rt : nullptr;
}

bool RenderTexture::initWithSize(int width, int height) {
    if (!Image::isSizeAllowed(width, height)) {
        logError("render texture of " + std::to_string(width) + " x " + std::to_string(height) +
                 " pixels refused: empty or too large");
        return false;
    }
    _width = width, _height = height;
    _texture = Texture::createBlank(width, height);
    if (!_texture) return false;
    // This mark and the sprite's flip below cancel out in Sprite::drawnFlippedY(), so hit tests
    // read the rows as stored, top row first.
    _texture->setUpsideDown(true);
    _sprite = Sprite::createWithTexture(_texture.get());
    _sprite->setFlippedY(true);
    // Sprites start with a middle anchor; the corner anchor makes the picture cover this node
    // exactly.
    _sprite->setAnchorPoint({0, 0});
    setContentSize({float(width), float(height)});
    addChild(_sprite.get());
    return true;
}

void RenderTexture::clear(float r, float g, float b, float a) {
    RasterQueue::flushAll(); // drawing kept back may still read the old pixels
    _texture->fill(r, g, b, a);
}

// The matrix sends point (x, y) to pixel (x, height - y): in a picture 100 high, a point at y = 30
// lands 70 pixels down from the top.
void RenderTexture::begin() {
    RasterQueue::flushAll(); // drawing kept back may still read the old pixels
    // Points (y up) to the surface's pixels (y down).
    _renderer->begin(_texture->getSurface(), {1, 0, 0, -1, 0, float(_height)});
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    clear(r, g, b, a);
    begin();
}

void RenderTexture::end() {
    _renderer->end();
    _texture->markChanged();
}

Renderer& RenderTexture::getRenderer() {
    return *_renderer;
}

void RenderTexture::drawNode(Node* node) {
    if (!node) return;
    // Inside a caller's begin() and end() the node joins that drawing; otherwise this call opens
    // and closes its own.
    const bool alone = !_renderer->isDrawing();
    if (alone) begin();
    // The reference keeps the node alive through the visit, even if something there drops the last
    // other one.
    RefPtr<Node> keep(node);
    node->visit(*_renderer, DrawState{});
    if (alone) end();
}

Image* RenderTexture::newImage(bool flipped) const {
    Image* img = _texture->newImage();
    // The surface holds the top row first; "not flipped" is the bottom-up order of render targets.
    if (img && !flipped) img->flipRows();
    return img;
}

std::uint64_t RenderTexture::countVisiblePixels(std::uint8_t alphaAbove, bool colouredOnly) const {
    RasterQueue::flushAll(); // counts what was drawn so far
    return _texture->countAlphaAbove(alphaAbove, colouredOnly);
}

bool RenderTexture::saveToFile(const std::string& filename, bool isRGBA) const {
    const Image::Format f = Image::formatForPath(filename);
    // Every name that is not a JPEG one counts as PNG, so "shot" is saved as "shot.png" by the
    // overload below.
    return saveToFile(filename, f == Image::Format::JPEG ? Format::JPEG : Format::PNG, isRGBA);
}

bool RenderTexture::saveToFile(const std::string& filename, Format format, bool isRGBA) const {
    // Testing for an empty name first keeps front() valid. Two dots are refused anywhere, so
    // "a..b.png" fails as well.
    if (filename.empty() || filename.find("..") != std::string::npos || filename.front() == '/') {
        logError("render texture: refusing to save to \"" + filename + "\" outside the writable folder");
        return false;
    }
    std::string name = filename;
    if (Image::formatForPath(name) == Image::Format::Unknown)
        name += format == Format::JPEG ? ".jpg" : ".png";
    // Flipped gives the top row first, the order picture files use. Alpha is asked for only with
    // PNG.
    RefPtr<Image> img = newImage(true);
    if (!img) return false;
    return img->saveToFile(FileUtils::getInstance().getWritablePath() + name,
                           isRGBA && format == Format::PNG);
}

} // namespace eng
