// Image surfaces for large pictures that come and go: textures decoded from the game's picture
// files, the pictures derived from textures, render textures, a renderer's frame and a page
// turn's page. A large one has pixels mapped from the system and given back as it goes (a few
// megabytes of them kept for the next picture of about their size), instead of pages the heap
// keeps for good once pictures have come and gone through it: over a long session the heap's
// free pages grew by half again what it held.
#pragma once

#include "engine/render/CairoHandle.h"
#include "engine/render/PageMapping.h"

#include <cairo.h>

#include <cstddef>

namespace eng {

// A cleared image surface (check cairo_surface_status: a failed one is an error surface). One
// whose pixels are mapped of their own has at least `spare` bytes of room after its rows.
CairoSurface createImageSurface(cairo_format_t format, int width, int height, std::size_t spare = 0,
                                PageMapping pages = PageMapping::AtOnce);
// The bytes of the pixels mapped of their own: those pictures hold, those kept for the next
// pictures, and the most pictures have held at once (in use and kept never add up to more).
struct MappedPixels {
    std::size_t inUse, kept, most;
};
MappedPixels mappedPixels();

// The bytes that may be written from an image surface's first pixel on: its rows, and the room
// after them that createImageSurface() gave it (a decoder inflates a picture there).
std::size_t imageRoom(cairo_surface_t* surface);

} // namespace eng
