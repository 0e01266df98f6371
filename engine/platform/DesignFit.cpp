/*
 * Computes the largest scale at which the whole design area fits the frame, then widens the view's
 * design resolution to fill the rest.
 */
#include "engine/platform/DesignFit.h"

#include "engine/platform/View.h"

#include <algorithm>

namespace eng {

DesignFit fitDesignResolution(View& view, Size design) {
    DesignFit fit;
    fit.designSize = design;
    fit.realDesignSize = design;
    const Size frame = view.getFrameSize();
    if (design.width <= 0 || design.height <= 0 || frame.width <= 0 || frame.height <= 0) return fit;
    // The tighter axis wins: 640x960 in a 1080x2340 frame gives min(1.6875, 2.4375) = 1.6875, a
    // real size of about 640x1386.7 and an offset of (0, 213.3).
    fit.scale = std::min(frame.width / design.width, frame.height / design.height);
    fit.realDesignScale = 1.0f / fit.scale;
    fit.realDesignSize = {frame.width / fit.scale, frame.height / fit.scale};
    fit.designOffset = {(fit.realDesignSize.width - design.width) * 0.5f,
                        (fit.realDesignSize.height - design.height) * 0.5f};
    view.setDesignResolutionSize(fit.realDesignSize.width, fit.realDesignSize.height,
                                 ResolutionPolicy::NoBorder);
    return fit;
}

} // namespace eng
