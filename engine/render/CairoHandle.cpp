/*
 * Gives back the one reference a cairo handle holds, through the destroy call that matches the
 * type of object.
 */
#include "engine/render/CairoHandle.h"

#include <cairo.h>

namespace eng {

void CairoRelease::operator()(cairo_t* cr) const noexcept {
    cairo_destroy(cr);
}

void CairoRelease::operator()(cairo_surface_t* surface) const noexcept {
    cairo_surface_destroy(surface);
}

void CairoRelease::operator()(cairo_pattern_t* pattern) const noexcept {
    cairo_pattern_destroy(pattern);
}

} // namespace eng
