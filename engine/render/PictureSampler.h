// How a piece of a texture is sampled at the pixel size it is shown at, flipped as asked:
// one 16.16 fixed-point transform for the whole derived picture, made as cairo makes it, so the
// bytes are those cairo paints in one go. Every pixel is computed from its own place alone, so
// any part of the picture (rows, columns) sampled on its own gives the bytes of the whole: the
// cache builds pictures in bands, and the raster samples large ones straight into the frame.
#pragma once

#include "engine/render/PictureCache.h"

#include <cstdint>

typedef struct _cairo_surface cairo_surface_t;

namespace eng::picture {

// More than 2x smaller in either direction: the piece is halved first (reduce()), as a whole.
bool isStrongReduction(const PictureKey& k);

// The derived picture's pixels x0..x1 × y0..y1 (in its own pixel places) sampled from the
// texture's piece, edges padded, written to `out` (the place of pixel (x0, y0); `outStride`
// bytes a row) as they are, alpha included. Not for strong reductions.
void sample(cairo_surface_t* texture, const PictureKey& k, std::uint32_t* out, int outStride, int x0, int y0,
            int x1, int y1);

// A strong reduction of the piece drawn into `out` (the derived picture's size): the piece halved,
// each pixel the mean of two side by side or one above the other, until it is at most twice the
// size shown, then sampled as a picture at most halved is. About a third of the piece's pixels
// are read again, so a picture shrinking to nothing costs little at every size it passes.
void reduce(cairo_surface_t* texture, const PictureKey& k, cairo_surface_t* out);

} // namespace eng::picture
