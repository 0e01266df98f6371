/*
 * Computes the design fit once per call and keeps it in static members for the getters, then
 * passes the enlarged design size to the view.
 */
#include "app/JyVisibleRect.h"

#include "engine/scene/Director.h"

#include <algorithm>

eng::Size JyVisibleRect::s_designSize;
eng::Size JyVisibleRect::s_realDesignSize;
eng::Vec2 JyVisibleRect::s_designOffset;
float JyVisibleRect::s_realDesignScale = 0;

void JyVisibleRect::setupVisibleRect(float designWidth, float designHeight) {
    s_designSize = {designWidth, designHeight};
    eng::View& view = eng::Director::getInstance()->getOpenGLView();
    const eng::Size frame = view.getFrameSize();
    // The smaller ratio wins: a 1280 x 960 frame gives min(2, 1) = 1, a visible world of 1280 x
    // 960 and an offset of (320, 0).
    const float s = std::min(frame.width / designWidth, frame.height / designHeight);
    s_realDesignScale = 1.0f / s;
    s_realDesignSize = {frame.width / s, frame.height / s};
    s_designOffset = {(s_realDesignSize.width - designWidth) * 0.5f,
                      (s_realDesignSize.height - designHeight) * 0.5f};
    view.setDesignResolutionSize(s_realDesignSize.width, s_realDesignSize.height,
                                 eng::ResolutionPolicy::NoBorder);
}
