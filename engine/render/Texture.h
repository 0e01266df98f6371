// A picture ready to draw: a cairo ARGB32 image surface (premultiplied alpha)
// in pixels, one pixel per point. Render targets keep their rows bottom-up, as
// the layout code expects of them: a sprite shows such a texture upside down
// unless it is flipped vertically. A picture decoded from a file that the game
// never writes may let its pixels go while nothing draws it (the texture cache
// decides) and decodes them again when something does.
#pragma once

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/render/CairoHandle.h"
#include "engine/render/PageMapping.h"

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class Image;

class Texture : public Ref {
public:
    // Under automatic release; nullptr for no image.
    static Texture* createWithImage(const Image* image);
    // The picture of a PNG or JPEG file found through FileUtils, decoded straight into the
    // texture when it is of the kind PngDecoder reads; nullptr (one error line) if it cannot be.
    static Texture* createWithImageFile(const std::string& path);
    // Takes a reference to an existing ARGB32 surface.
    static Texture* createWithSurface(cairo_surface_t* surface);
    // A transparent picture to draw into (a render target's), its pixels mapped of their own;
    // nullptr if it cannot be made.
    static Texture* createBlank(int width, int height);
    ~Texture() override;

    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    Size getContentSize() const { return {float(_width), float(_height)}; }
    // The pixels (decoded again if they were let go); counts as a use of the picture.
    cairo_surface_t* getSurface() const;
    // True when every pixel is opaque; the renderer copies such pictures without blending.
    bool isOpaque() const;
    // The opacity of the pixel at (x, y), counted from the top-left as stored; 0 outside.
    std::uint8_t alphaAt(int x, int y) const;

    // Rows stored bottom-up (render targets).
    bool isUpsideDown() const { return _upsideDown; }
    void setUpsideDown(bool u) { _upsideDown = u; }

    // A number unique to this texture, and a counter bumped whenever its pixels change;
    // the renderer keys the pictures it derives (scaled, tinted) by both.
    std::uint64_t getId() const { return _id; }
    std::uint64_t getVersion() const { return _version; }
    // Tells the texture its surface was drawn into.
    void markChanged();
    // Sets every pixel to the colour (straight alpha, 0..1 each).
    void fill(float r, float g, float b, float a);
    // How many pixels have an alpha above `alpha`, as the surface holds them now; coloured only,
    // of those only the ones whose colour is not black (read from the premultiplied pixels: a
    // colour is black there exactly when it is black in newImage()'s straight copy).
    std::uint64_t countAlphaAbove(std::uint8_t alpha, bool colouredOnly = false) const;
    // Which cells of `cell` x `cell` pixels of the region (x, y, width, height: pixels from the
    // top-left as stored, cut to the picture) hold a pixel with an alpha above `alpha`: one flag a
    // cell, row by row from the region's top-left, ceil(width / cell) cells to a row; the last cells
    // of a row or a column are cut short by the region.
    std::vector<bool> cellsAbove(int x, int y, int width, int height, int cell, std::uint8_t alpha) const;

    // The path it was loaded from, for the texture cache and messages.
    const std::string& getPath() const { return _path; }
    void setPath(const std::string& p) { _path = p; }

    // Whether the pixels may be let go and decoded again from the file at getPath() (a file that
    // no one rewrites: the game's own resources). The texture cache says so when it loads one.
    void setReloadable(bool reloadable) { _reloadable = reloadable; }
    // Lets the pixels go, if the texture is reloadable and nothing was drawn into it; true if it
    // did. Whatever holds them already (a picture being drawn) keeps them until it is done.
    bool releasePixels();
    bool hasPixels() const { return _surface != nullptr; }
    std::size_t getPixelBytes() const { return std::size_t(_width) * std::size_t(_height) * 4; }
    // When the picture was last used (made, asked for again, drawn): later uses, higher numbers.
    std::uint64_t getLastUse() const { return _lastUse; }
    void noteUse() const;
    // Whether the picture was used since the last frame was drawn (a picture made since counts
    // as used: it may not have had a frame to be drawn in yet).
    bool isUsedSinceLastFrame() const;
    // Called when a frame has been drawn.
    static void frameDrawn();

    // Straight-alpha RGBA copy of the pixels (top row first, as stored).
    Image* newImage() const;

protected:
    Texture() = default;

private:
    void scanOpaque() const;
    void reload() const;

    mutable CairoSurface _surface;
    int _width = 0, _height = 0;
    mutable bool _opaque = false;
    mutable bool _opaqueKnown = false;
    bool _upsideDown = false;
    bool _reloadable = false;
    mutable std::uint64_t _lastUse = 0;
    std::uint64_t _id = 0, _version = 0;
    std::string _path;
};

// The pixels of a picture file's bytes in a new surface when PngDecoder reads them, else
// nothing. Safe on any thread, so that pictures can be decoded side by side.
CairoSurface decodePngSurface(const unsigned char* data, std::size_t size,
                              PageMapping pages = PageMapping::AtOnce);

// Conversions between straight RGBA bytes and cairo's premultiplied native-endian ARGB32 words.
void rgbaToArgb32(const unsigned char* rgba, std::uint32_t* argb, std::size_t pixels);
void argb32ToRgba(const std::uint32_t* argb, unsigned char* rgba, std::size_t pixels);
// Premultiplied ARGB32 pixels of a frame to opaque RGBA as a screen shows them: a screen has
// nothing behind the frame, so each pixel shows its colour channels as they are (a share of the
// frame left transparent, as some blend functions leave it, shows as black) and alpha is 255.
void frameToRgba(const std::uint32_t* argb, unsigned char* rgba, std::size_t pixels);

} // namespace eng
