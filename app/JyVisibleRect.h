// Fits the 640 x 960 design area into the device frame without cropping: the
// view's design resolution becomes the frame divided by the fit scale, so the
// whole design area is visible and centred, and the visible world is wider or
// taller by twice the design offset on frames of another aspect ratio.
#pragma once

#include "engine/base/Math.h"

class JyVisibleRect {
public:
    JyVisibleRect() = delete;

    static void setupVisibleRect(float designWidth, float designHeight);

    static eng::Size getDesignSize() { return s_designSize; }
    static eng::Size getRealDesignSize() { return s_realDesignSize; }
    static eng::Vec2 getDesignOffset() { return s_designOffset; }
    static float getRealDesignScale() { return s_realDesignScale; }
    static eng::Vec2 getDesignCenter() { return {s_designSize.width / 2, s_designSize.height / 2}; }

private:
    static eng::Size s_designSize;
    static eng::Size s_realDesignSize;
    static eng::Vec2 s_designOffset;
    static float s_realDesignScale;
};
