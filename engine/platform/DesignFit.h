// Fits a design size to the device frame without cropping or stretching: the
// design resolution becomes the frame's own aspect ratio at the scale where the
// whole design area just fits, and the design area sits centred in it.
#pragma once

#include "engine/base/Math.h"

namespace eng {

class View;

struct DesignFit {
    Size designSize;           // the size the game was laid out for
    Size realDesignSize;       // the design resolution set on the view: frame / scale
    Vec2 designOffset;         // where the design area's origin lies: (real - design) / 2
    float scale = 1;           // frame pixels per design point: min of the two axis ratios
    float realDesignScale = 1; // design points per frame pixel: 1 / scale
};

// Computes the fit for the view's frame and sets the view's design resolution to the
// real design size with the no-border policy. A design size or frame that is not
// positive leaves the view untouched and returns an identity fit of the design size.
DesignFit fitDesignResolution(View& view, Size design);

} // namespace eng
