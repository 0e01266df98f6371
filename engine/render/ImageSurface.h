// Image surfaces for large pictures that come and go: the pictures derived from textures, render
// textures, a renderer's frame and a page turn's page. A large one has pixels of its own mapped
// from the system and given back the moment the surface goes, instead of pages the heap keeps
// for good once the largest of them has passed through it. (Textures decoded from files stay on
// the heap: every screen decodes its own again, and mapping their pixels anew each time costs a
// tenth of the game's logic speed.)
#pragma once

#include <cairo.h>

namespace eng {

// A cleared image surface (check cairo_surface_status: a failed one is an error surface).
cairo_surface_t* createImageSurface(cairo_format_t format, int width, int height);

} // namespace eng
