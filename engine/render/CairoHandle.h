// Owning handles of cairo's objects at the library's edge: each holds one reference, taken the
// moment the object is made, and gives it back when the handle goes, so no path through a
// function leaks one or gives it back twice. cairo's own header stays out of the headers that
// hold them.
#pragma once

#include <memory>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo_pattern cairo_pattern_t;

namespace eng {

struct CairoRelease {
    void operator()(cairo_t* cr) const noexcept;
    void operator()(cairo_surface_t* surface) const noexcept;
    void operator()(cairo_pattern_t* pattern) const noexcept;
};

using CairoContext = std::unique_ptr<cairo_t, CairoRelease>;
using CairoSurface = std::unique_ptr<cairo_surface_t, CairoRelease>;
using CairoPattern = std::unique_ptr<cairo_pattern_t, CairoRelease>;

} // namespace eng
