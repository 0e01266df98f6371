// The page turn's fold, drawn by our own raster: a page whose bottom-right corner folds over
// towards the top-left along a straight line. Over what lies beneath it draws the page's soft
// shadow where the page has turned away, the part of the page still lying flat, the flap's
// shadow on it, the back of the flap (warm paper with the page showing through faintly,
// mirrored, and a shading for the curl) and the flap's outline. Each pixel is worked out from
// its own place alone, so any cut of the frame into bands or boxes draws the same bytes.
#pragma once

#include "engine/base/Math.h"
#include "engine/render/Blit.h"
#include "engine/render/PixelBox.h"

#include <cstdint>
#include <vector>

namespace eng {

class Damage;

class PageFold {
public:
    // A w x h page (device pixels, y down) turned `fold` of the way (0: lying flat, 1: turned
    // away); `scale` is the frame's pixels per design point, at least 1.
    PageFold(float fold, int w, int h, float scale);

    // The device pixels where the page has turned away, a pixel to spare: what lies beneath shows
    // there, and only there while the page is opaque.
    PixelBox turnedAway() const;

    // Draws the fold over the target's box (device pixel (x, y) is target pixel (x + offsetX,
    // y + offsetY)) with what lies beneath already there; `page` holds the page's w x h pixels
    // (premultiplied ARGB32, `pageStride` bytes a row), in device pixels.
    void draw(const PixelTarget& target, int offsetX, int offsetY, const std::uint32_t* page,
              int pageStride) const;

    // Adds to `out` (within `limit`) the device pixels where a page turned `from` and one turned
    // `to` may look different with the same page and the same scene beneath, in bands of rows:
    // a fold of 0 or less is the page lying flat, 1 or more the page turned away. With
    // `pageChanged`, the flaps too, where the page shows through (the page's own changes show
    // where they are on the flat page, added apart).
    static void addChange(float from, float to, int w, int h, float scale, bool pageChanged,
                          const PixelBox& limit, Damage& out);

private:
    struct Row;
    // The polygons whose pixels this fold draws otherwise than the page lying flat or the scene
    // beneath: the shadow's strip by the fold line, the flap with its outline, the flap's shadow.
    std::vector<std::vector<Vec2>> active() const;
    std::vector<Vec2> flapShadow() const;
    // A row's linear functions of x (the distances to the fold and to the flap's edges, where the
    // page shows through it, the shading).
    Row rowAt(int y) const;
    void drawRow(std::uint32_t* out, int x0, int x1, int y, const std::uint32_t* pageRow,
                 const std::uint32_t* page, int pageStride) const;

    float _fold;
    int _w, _h;
    float _scale;
    Vec2 _c, _u;             // the corner that folds, the direction the fold moves in (unit)
    float _dist;             // how far the fold line has moved from the corner along u
    Vec2 _onFold;            // a point of the fold line
    float _span;             // the flap's width across the fold, for its shading
    AffineTransform _mirror; // reflection across the fold line
    std::vector<Vec2> _flat, _folded, _flap;
    // The flap's edges other than the fold: points on them and their normals into the flap.
    Vec2 _edgePoint[4], _edgeNormal[4];
    std::uint32_t _shading[256]; // the curl's shading across the flap, premultiplied
};

} // namespace eng
